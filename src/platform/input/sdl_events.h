// The SDL side of input: the window loop hands every SDL event here. Mouse and touch
// positions are turned from SDL's top-left, y-down window pixels (normalised for touch) into
// the engine's bottom-left, y-up screen pixels, then queued on the engine's Input service.
// Only the window loop includes this header; game code uses platform/input/input.h.
#pragma once

#include <SDL.h>

namespace burrow {

class Input;

// Queues the event on the current engine's Input (ignored when there is none or the event
// is not an input event). Window size for the y flip and for touch coordinates is taken from
// the event's window.
void FeedSdlEvent(const SDL_Event& event);
// The same, into a given queue with a known window size in pixels (tests).
void FeedSdlEvent(const SDL_Event& event, Input& input, int windowWidth, int windowHeight);

}  // namespace burrow
