// PNG in and out (stb_image, stb_image_write), kept behind functions so one file owns the
// stb implementations.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace burrow {

struct Bitmap {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;  // rows from the top
};

// Decodes a PNG (or any stb format) to RGBA; nothing when it cannot be read. A header that
// claims a side beyond `maxSide` is refused before any decoding: a hostile file must not cost
// seconds of work or gigabytes of memory.
std::optional<Bitmap> LoadImageRgba(const std::filesystem::path& file, std::string* error = nullptr,
                                    int maxSide = 8192);
// Writes RGBA or RGB rows from the top; false with `error` set when it fails.
bool WritePng(const std::filesystem::path& file, const Bitmap& image, std::string* error = nullptr);

}  // namespace burrow
