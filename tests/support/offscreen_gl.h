// What the tests that draw share: the renderer installed offscreen (a machine with no offscreen
// GL ES 3.0 context, no driver at all, skips them), a frame read back as a picture, its pixels.
#pragma once

#include "platform/engine/module_context.h"
#include "platform/render/image_io.h"
#include "platform/render/render_module.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace burrow {
class Engine;
}

namespace burrow::testing {

// Makes `options` offscreen at `width` x `height` and runs `install` with them (the render
// module alone unless told). Gives the reason to skip when there is no offscreen GL ES 3.0
// context here, nothing when all is in:
//   if (const auto skip = InstallOffscreen(engine_, options_, 320, 180)) GTEST_SKIP() << *skip;
std::optional<std::string> InstallOffscreen(Engine& engine, ModuleOptions& options, int width, int height,
                                            const std::function<void(ModuleContext&)>& install = InstallRender);

// The next frame, written to `file` as a PNG and read back. An empty picture (and a failed
// expectation) when the screenshot could not be taken.
Bitmap TakeShot(Engine& engine, const std::filesystem::path& file);

struct Rgb {
  int r, g, b;
};
// The pixel of `image` at screen coordinates (origin bottom-left, y up).
Rgb PixelAt(const Bitmap& image, int x, int y);

}  // namespace burrow::testing
