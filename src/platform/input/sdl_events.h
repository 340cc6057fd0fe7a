// The SDL side of input: the window loop hands every SDL event here. Mouse and touch
// positions are turned from SDL's top-left, y-down window pixels (normalised for touch) into
// the engine's bottom-left, y-up screen pixels, then queued on the engine's Input service.
// Only the window loop includes this header; game code uses platform/input/input.h.
#pragma once

#include <SDL.h>

#include <map>

namespace burrow {

class Input;

// What the feed remembers between events: SDL numbers fingers with large device ids, the game
// wants 0, 1, 2... as phones give them (the lowest free number for each new finger); and once
// a real touch screen has spoken, the mouse no longer stands in for finger 0. The running
// engine holds one (Engine::State).
struct SdlTouchState {
  std::map<SDL_FingerID, int> fingerNumbers;
  bool touchSeen = false;
  // Game controllers open now, by joystick instance id (plugged in and out while running).
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
};

// Starts SDL's game-controller layer: controllers plugged in now or later arrive as device
// events, their buttons and sticks as pad events on Input. False (with the reason logged)
// when SDL cannot; the game runs on without pads.
bool StartGameControllers();

// Queues the event on the current engine's Input (ignored when there is none or the event
// is not an input event). Window size for the y flip and for touch coordinates is taken from
// the event's window.
void FeedSdlEvent(const SDL_Event& event);
// The same, into a given queue and touch state with a known window size in pixels (tests).
void FeedSdlEvent(const SDL_Event& event, Input& input, SdlTouchState& touch, int windowWidth, int windowHeight);

}  // namespace burrow
