// The SDL2 window and its GL ES 3.0 context. Offscreen, SDL's "offscreen" video driver
// gives an EGL context with no X server (Mesa's llvmpipe here); the pixels are read back
// for screenshots. In a window v-sync is on.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace burrow {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool offscreen = false;
  bool vsync = true;
  std::string title = "Burrow";
};

class Window {
 public:
  // A window with a current GL ES 3.0 context; nullptr with `error` set when none can be made.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The drawable size in pixels (may differ from the window size on high-density screens).
  int width() const;
  int height() const;
  bool offscreen() const { return offscreen_; }
  void Swap();
  // The GL renderer and version, for the start-up log line.
  std::string Description() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
};

}  // namespace burrow
