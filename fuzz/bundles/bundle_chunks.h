// Inputs that hold several files: each a little-endian u32 length and that many bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace burrow::fuzzing {

inline std::vector<std::string> SplitChunks(const std::uint8_t* data, std::size_t size, std::size_t most) {
  std::vector<std::string> chunks;
  while (size >= 4 && chunks.size() < most) {
    std::uint32_t length;
    std::memcpy(&length, data, 4);
    data += 4;
    size -= 4;
    if (length > size) length = static_cast<std::uint32_t>(size);
    chunks.emplace_back(reinterpret_cast<const char*>(data), length);
    data += length;
    size -= length;
  }
  return chunks;
}

}  // namespace burrow::fuzzing
