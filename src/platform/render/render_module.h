// The render module's one entry point for the game binary, and the backend it installs.
// Every mode gets the render components, the RenderScene service and the "screenshot PATH"
// script command; with a window or offscreen the GL backend (RenderBackend service) draws
// each frame at FramePhase::Render: the scene, then the UI overlay's draw list of the frame.
// Call after InstallUi, so the UI's own Render step has built that list first. Headless
// there is no backend: nothing is drawn and a screenshot is an error line, not a failure.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace burrow {
struct ModuleContext;
}

namespace burrow {

class Engine;
class Window;
class GlRenderer;
class RenderScene;

// Raises EngineError when a window or GL ES context cannot be made.
void InstallRender(ModuleContext& context);

// The window loop's share of a frame: a quit asks the engine to stop, a size change reaches
// the renderer and the UI, and every event also goes to input (touches, mouse, keys).
void PumpWindowEvents(Engine& engine);

// The GL backend: the window, the renderer, and pending screenshots.
class RenderBackend {
 public:
  // `reportStats`: log the last frame's draw figures when the backend goes (--stats).
  RenderBackend(std::unique_ptr<Window> window, const class Resources* resources, bool reportStats = false);
  ~RenderBackend();

  Window& window() { return *window_; }
  GlRenderer& renderer() { return *renderer_; }

  // Draws the frame (scene, then the UI's list), takes a pending screenshot, swaps.
  void RenderFrame(Engine& engine);
  // Tells the UI the window's drawable size (after a resize).
  void SyncScreenSize(Engine& engine);

  // Asks for the next rendered frame as a PNG at `path`.
  void RequestScreenshot(std::filesystem::path path);
  // After the frame: nothing while pending, else "" on success or why it failed.
  std::optional<std::string> TakeScreenshotResult();

 private:
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::optional<std::filesystem::path> screenshotPath_;
  std::optional<std::string> screenshotResult_;
  bool reportStats_ = false;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

}  // namespace burrow
