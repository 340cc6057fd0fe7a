/*
 * Sets up offscreen rendering for drawing tests, turns one engine frame into a picture and looks
 * up its pixels.
 */
#include "support/offscreen_gl.h"

#include "platform/engine/engine.h"

#include <gtest/gtest.h>

namespace burrow::testing {

std::optional<std::string> InstallOffscreen(Engine& engine, ModuleOptions& options, int width, int height,
                                            const std::function<void(ModuleContext&)>& install) {
  options.offscreen = true;
  options.width = width;
  options.height = height;
  ModuleContext context{engine, options, nullptr};
  try {
    install(context);
  } catch (const EngineError& e) {
    // Only an EngineError becomes a reason to skip; any other exception reaches the test.
    return std::string("no offscreen GL ES 3.0 context here: ") + e.what();
  }
  return std::nullopt;
}

Bitmap TakeShot(Engine& engine, const std::filesystem::path& file) {
  auto& backend = engine.Service<RenderBackend>();
  // Requested before the frame runs, so that this frame is the one captured.
  backend.RequestScreenshot(file);
  engine.Frame();
  const auto result = backend.TakeScreenshotResult();
  // An empty string means success; otherwise the text is the error.
  EXPECT_TRUE(result && result->empty()) << (result ? *result : "no result");
  auto image = LoadImageRgba(file);
  EXPECT_TRUE(image.has_value()) << "no picture in " << file;
  return image.value_or(Bitmap{});
}

Rgb PixelAt(const Bitmap& image, int x, int y) {
  // Rows are stored top first: at height 180, y = 0 reads row 179.
  const std::size_t i = (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * image.channels;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

}  // namespace burrow::testing
