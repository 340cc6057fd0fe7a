// What a platform does with the game's window once it exists: the desktop pins its GL driver;
// the browser makes the canvas follow the page.
#pragma once

struct SDL_Window;

namespace burrow {

void AfterWindowCreated(SDL_Window* window);

}  // namespace burrow
