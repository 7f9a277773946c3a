/*
 * Builds a mono 16-bit PCM WAV image in memory and writes files through a temporary file beside
 * the target. WavBytes writes the RIFF header fields and the samples in little-endian order;
 * WriteFileAtomically renames the finished temporary into place.
 */
#include "sfx_wav.h"

#include <cstdio>
#include <fstream>

namespace sfx {
namespace {

// Appends the low `bytes` bytes of value, least significant first.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WavBytes(const std::vector<std::int16_t>& samples, int rate) {
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + data);
  out += "RIFF";
  // The RIFF size counts everything after this field: the remaining 36 header bytes plus the data.
  Put(out, 36 + data, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);  // the fmt chunk's size
  Put(out, 1, 2);   // PCM
  Put(out, 1, 2);   // mono
  Put(out, static_cast<std::uint32_t>(rate), 4);
  Put(out, static_cast<std::uint32_t>(rate) * 2, 4);  // bytes a second
  Put(out, 2, 2);                                      // bytes a frame
  Put(out, 16, 2);                                     // bits a sample
  out += "data";
  Put(out, data, 4);
  // The cast through uint16_t keeps the two's-complement bits of negative samples.
  for (std::int16_t s : samples) Put(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check flushes the buffer, so a late write failure is still reported and
    // the temporary removed.
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace sfx
