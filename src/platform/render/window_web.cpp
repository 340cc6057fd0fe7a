// In the browser the window is the page: the canvas takes the page's size, at the device's
// pixel ratio (SDL's high-DPI window), and follows it when the window is resized or the phone
// turned. SDL follows only a canvas sized by CSS that differs from the size asked for, so the
// game sets the size itself.
#include "platform/render/window_platform.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace burrow {
namespace {

void FollowPage(SDL_Window* window, int width, int height) {
  if (width < 1 || height < 1) return;
  // SDL_SetWindowSize also takes up a changed pixel ratio (a zoom, another screen).
  SDL_SetWindowSize(window, width, height);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent* event, void* window) {
  FollowPage(static_cast<SDL_Window*>(window), event->windowInnerWidth, event->windowInnerHeight);
  return EM_FALSE;
}

}  // namespace

void AfterWindowCreated(SDL_Window* window) {
  FollowPage(window, EM_ASM_INT({ return innerWidth; }), EM_ASM_INT({ return innerHeight; }));
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, window, EM_FALSE, &OnResize);
}

}  // namespace burrow
