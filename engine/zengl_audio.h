// The engine library's sound: the audio device, opened by the first sound
// loaded, and its teardown when the main loop ends (zengl_audio).
#pragma once

namespace zengl {

// Stops the device, frees every loaded sound and shuts SDL's audio down; the
// next sound loaded tries the device again. Nothing when audio is not open.
void CloseAudio();

}  // namespace zengl
