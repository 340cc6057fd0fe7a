// Ogg Vorbis for the music and the long sounds: a tenth of their PCM size. Encoding is
// deterministic (fixed stream serial, no clock), so a clip's bytes are the same on every run.
#pragma once

#include <cstdint>
#include <vector>

#include "wav_file.h"

namespace burrow::audiogen {

// Variable bit rate at `quality` (libvorbis's -0.1 to 1; 0.4 is about 128 kbit/s in stereo).
std::vector<std::uint8_t> EncodeOgg(const Sound& sound, float quality = 0.4f);

}  // namespace burrow::audiogen
