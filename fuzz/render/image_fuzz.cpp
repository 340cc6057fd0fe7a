// Images from content or a bundle, through both of the game's loaders: textures (RGBA for
// the renderer) and UI sprites (packed into the atlas). Any bytes end in pixels or an error;
// a header that claims a huge picture must not make either loader decode it.
#include "../fuzz_support.h"
#include "platform/engine/log.h"
#include "platform/render/image_io.h"
#include "platform/ui/sprite_atlas.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  burrow::log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  const auto file = fuzzing::WriteScratch("UI/Fuzz.png", data, size);
  std::string error;
  if (const auto image = LoadImageRgba(file, &error)) {
    if (image->pixels.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4)
      std::abort();
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  SpriteAtlas atlas(256);
  if (const auto sprite = atlas.LoadFile("UI/Fuzz", file)) {
    if (!(sprite->uvMin.x >= 0 && sprite->uvMax.x <= 1 && sprite->uvMin.y >= 0 && sprite->uvMax.y <= 1)) std::abort();
  }
  return 0;
}
