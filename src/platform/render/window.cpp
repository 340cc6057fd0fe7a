/*
 * Opens an SDL window with a GL ES 3.0 context and owns both until destruction. Create starts the
 * video subsystem, sets the context's attributes, makes the window and then the context, and picks
 * the swap interval last, since that setting applies to the current context. A failed step returns
 * null with SDL's message, and the destructor undoes what had been made.
 */
#include "platform/render/window.h"
#include "platform/render/window_platform.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <string>

namespace burrow {

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  // SDL picks its video driver during initialisation, so the hint has to come first.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  std::unique_ptr<Window> window(new Window());
  window->offscreen_ = options.offscreen;
  // These are requests SDL reads when it creates the window and context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (!options.offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (!window->window_) {
    // The destructor quits the subsystem only when a window exists, so this path has to do it
    // itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot open a window");
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) return fail("cannot make a GL ES 3.0 context");
  if (SDL_GL_MakeCurrent(window->window_, window->context_) != 0) return fail("cannot make the GL context current");
  AfterWindowCreated(window->window_);
  // Adaptive v-sync where the driver has it, plain v-sync otherwise.
  if (!options.offscreen && options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (options.offscreen || !options.vsync) SDL_GL_SetSwapInterval(0);
  return window;
}

Window::~Window() {
  // The context goes before the window it was made for.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

int Window::width() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::Swap() {
  // An offscreen surface is a pbuffer, whose swap does nothing: without a finish the driver
  // keeps queueing frames and its memory grows by the frame.
  if (offscreen_) glFinish();
  SDL_GL_SwapWindow(window_);
}

std::string Window::Description() const {
  const auto text = [](GLenum name) {
    // glGetString gives null when no context is current, and a std::string must not be built from
    // that.
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return std::string(value ? value : "?");
  };
  return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace burrow
