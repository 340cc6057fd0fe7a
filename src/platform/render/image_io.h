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

// Decodes a PNG (or any stb format) to RGBA; nothing when it cannot be read.
std::optional<Bitmap> LoadImageRgba(const std::filesystem::path& file, std::string* error = nullptr);
// Writes RGBA or RGB rows from the top; false with `error` set when it fails.
bool WritePng(const std::filesystem::path& file, const Bitmap& image, std::string* error = nullptr);

}  // namespace burrow
