// Sprite images decoded ahead of use. A scene loading in the background decodes the PNGs its
// images name on the loading thread, so the frame that builds its panels only packs pixels
// into the atlas. Thread-safe: decodes come from the loading thread, takes from the main one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace burrow {

struct DecodedImage {
  struct Free {
    void operator()(std::uint8_t* pixels) const;
  };
  int width = 0;
  int height = 0;
  std::unique_ptr<std::uint8_t[], Free> rgba;  // rows from the top

  std::span<const std::uint8_t> pixels() const {
    return {rgba.get(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4};
  }
};

// Decodes a PNG file to RGBA, or says why it cannot (too large, unreadable). Bounds memory
// and time: a sprite is UI art, never a photograph, and a header that claims more is refused
// before a single row is decoded.
std::variant<DecodedImage, std::string> DecodeSpriteFile(const std::filesystem::path& file);

class SpriteDecodes {
 public:
  // Decodes `file` as the sprite `name` unless a decode of it is waiting already. The handle
  // keeps the decode waiting; it goes when taken or when every handle is dropped. A file
  // that does not decode gives no handle: the sprite's own load reports it.
  std::shared_ptr<const void> DecodeAhead(const std::string& name, const std::filesystem::path& file);
  // The waiting decode of `name`, handed over once; nullopt when there is none.
  std::optional<DecodedImage> Take(const std::string& name);

 private:
  struct Waiting {
    std::optional<DecodedImage> image;
  };
  std::shared_ptr<Waiting> Find(const std::string& name);

  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<Waiting>, std::less<>> waiting_;
};

}  // namespace burrow
