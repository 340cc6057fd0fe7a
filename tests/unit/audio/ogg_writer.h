// Encodes a mono float sound as Ogg Vorbis, so tests can check that OGG clips load.
#pragma once

#include <cstdint>
#include <vector>

namespace burrow::test {

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int rate);

}  // namespace burrow::test
