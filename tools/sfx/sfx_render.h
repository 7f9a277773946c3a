// Renders a sound into 16-bit samples at kSampleRate.
#pragma once

#include <cstdint>
#include <vector>

#include "sfx_params.h"

namespace sfx {

// The voices mixed and scaled so the loudest sample sits at the sound's
// peak. Throws ParamError for a sound that renders silent. The same sound
// always gives the same samples: noise comes from the sound's seed and the
// voice's place in it, so editing one voice leaves the others' noise alone.
std::vector<std::int16_t> RenderSound(const Sound& sound);

}  // namespace sfx
