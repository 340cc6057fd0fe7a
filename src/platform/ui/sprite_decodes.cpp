#include "platform/ui/sprite_decodes.h"

// Static linkage: other modules may compile their own copy of stb_image.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <utility>

namespace burrow {

void DecodedImage::Free::operator()(std::uint8_t* pixels) const { stbi_image_free(pixels); }

std::variant<DecodedImage, std::string> DecodeSpriteFile(const std::filesystem::path& file) {
  constexpr int kMaxSide = 4096;
  int width = 0, height = 0, channels = 0;
  if (stbi_info(file.c_str(), &width, &height, &channels) && (width > kMaxSide || height > kMaxSide))
    return std::to_string(width) + "x" + std::to_string(height) + " is too large";
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    // stb_image leaves the reason empty for some damaged files.
    const char* reason = stbi_failure_reason();
    return "cannot read " + file.string() + ": " + (reason && *reason ? reason : "cannot be decoded");
  }
  return DecodedImage{width, height, std::unique_ptr<std::uint8_t[], DecodedImage::Free>(pixels)};
}

std::shared_ptr<SpriteDecodes::Waiting> SpriteDecodes::Find(const std::string& name) {
  const auto it = waiting_.find(name);
  if (it == waiting_.end()) return nullptr;
  auto waiting = it->second.lock();
  if (!waiting || !waiting->image) {
    waiting_.erase(it);
    return nullptr;
  }
  return waiting;
}

std::shared_ptr<const void> SpriteDecodes::DecodeAhead(const std::string& name, const std::filesystem::path& file) {
  {
    std::lock_guard lock(mutex_);
    if (auto waiting = Find(name)) return waiting;
  }
  // Outside the lock: the main thread's takes must not wait on a decode. Two loads racing
  // for one name both decode, and the later one waits.
  auto decoded = DecodeSpriteFile(file);
  auto* image = std::get_if<DecodedImage>(&decoded);
  if (!image) return nullptr;
  auto waiting = std::make_shared<Waiting>(Waiting{std::move(*image)});
  std::lock_guard lock(mutex_);
  waiting_[name] = waiting;
  return waiting;
}

std::optional<DecodedImage> SpriteDecodes::Take(const std::string& name) {
  std::lock_guard lock(mutex_);
  const auto waiting = Find(name);
  if (!waiting) return std::nullopt;
  waiting_.erase(name);
  return std::exchange(waiting->image, std::nullopt);
}

}  // namespace burrow
