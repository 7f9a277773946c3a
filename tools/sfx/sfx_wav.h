// 16-bit PCM mono WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

// The canonical 44-byte header and the samples, little-endian.
std::string WavBytes(const std::vector<std::int16_t>& samples, int rate);

// Writes through a temporary file beside `path`, so a failed write never
// leaves a half file under the real name. False when it could not.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace sfx
