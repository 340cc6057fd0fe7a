/*
 * Translates SDL events into entries on an Input queue. The one-argument FeedSdlEvent finds the
 * running engine's Input and SdlTouchState, measures the event's window, and hands all of it to
 * Feed, which switches on the event type; the overload with a given size goes straight to Feed at
 * scale 1. The touch state carries over from event to event: it maps SDL finger ids to small
 * numbers, records that a touch has arrived, which silences the mouse, and holds the open
 * controllers until their removal events close them.
 */
#include "platform/input/sdl_events.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace burrow {

namespace {

// Returns the number a finger already holds, or gives it the lowest one not in use. With numbers 0
// and 2 held, the loop finds 0 taken, then 1 free, and stores 1.
int NumberFor(SdlTouchState& touch, SDL_FingerID id) {
  auto& numbers = touch.fingerNumbers;
  if (const auto it = numbers.find(id); it != numbers.end()) return it->second;
  int number = 0;
  for (bool taken = true; taken; ++number) {
    taken = std::any_of(numbers.begin(), numbers.end(), [&](const auto& entry) { return entry.second == number; });
    if (!taken) break;
  }
  numbers[id] = number;
  return number;
}

// Key names reach the game in lower case, so SDL's "Left Shift" becomes "left shift". The cast to
// unsigned char is needed because tolower is undefined for negative values, which bytes of a
// non-ASCII name can be where char is signed.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// SDL gives window points, top-left origin, y down; the engine wants drawable pixels with
// the origin bottom-left, y up. Positions are pixel centres.
Vec2 FromWindow(float x, float y, int height, float scaleX, float scaleY) {
  // The half moves a point to its centre before scaling. In a window 200 pixels high at scale 2,
  // the point (10, 0) becomes (21, 199).
  return {(x + 0.5f) * scaleX, static_cast<float>(height) - (y + 0.5f) * scaleY};
}

// SDL's axes span -32768..32767.
float AxisValue(Sint16 raw) { return std::clamp(float(raw) / 32767.f, -1.f, 1.f); }

void PushPad(Input& input, InputEvent::Kind kind, const char* name, float value) {
  // SDL returns null for an axis or button it has no name for; such an event is dropped, since a
  // key can't be built from null.
  if (!name) return;
  InputEvent pad;
  pad.kind = kind;
  pad.key = name;
  pad.value = value;
  input.Push(std::move(pad));
}

// Keys, pads and the app's life cycle make sense without a window to measure.
bool NeedsNoWindow(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: return true;
    default: return false;
  }
}

// Queues a cancel for each press still held, then FocusLost, so the presses have ended by the time
// the game reads the loss of focus. Clearing the finger numbers lets the next touch start again
// from 0; touchSeen and the controllers are kept.
void LoseFocus(Input& input, SdlTouchState& touch) {
  for (const Touch& press : input.touches())
    input.Push({InputEvent::Kind::PointerCancel, press.fingerId, press.position, {}, 0});
  touch.fingerNumbers.clear();
  input.Push({InputEvent::Kind::FocusLost, 0, Vec2(0), {}, 0});
}

// Expects width and height in drawable pixels. The scales turn window points into those pixels and
// are used for the mouse alone, as touch positions are fractions of the window.
void Feed(const SDL_Event& event, Input& input, SdlTouchState& touch, int width, int height, float scaleX,
          float scaleY) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto& button = event.button;
      // SDL can also report a touch as a mouse event, marked SDL_TOUCH_MOUSEID. Letting it through
      // would press twice for one finger.
      if (button.which == SDL_TOUCH_MOUSEID || touch.touchSeen || button.button != SDL_BUTTON_LEFT) return;
      const Vec2 position = FromWindow(float(button.x), float(button.y), height, scaleX, scaleY);
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input.PointerDown(0, position);
      else
        input.PointerUp(0, position);
      return;
    }
    case SDL_MOUSEMOTION: {
      const auto& motion = event.motion;
      if (motion.which == SDL_TOUCH_MOUSEID || touch.touchSeen) return;
      input.PointerMove(0, FromWindow(float(motion.x), float(motion.y), height, scaleX, scaleY));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // This has to run before the finger gets its number: the first finger usually becomes 0 as
      // well, so the mouse's cancel must be queued ahead of that finger's own press.
      if (!touch.touchSeen) {
        touch.touchSeen = true;
        // The mouse stood in for finger 0 until now; its press, if any, ends here.
        if (const Touch* mouse = input.FindTouch(0))
          input.Push({InputEvent::Kind::PointerCancel, 0, mouse->position, {}, 0});
      }
      const auto& finger = event.tfinger;
      // Touch coordinates are normalised over the window, y down.
      const Vec2 position{std::clamp(finger.x, 0.f, 1.f) * float(width),
                          (1.f - std::clamp(finger.y, 0.f, 1.f)) * float(height)};
      // A touch at y 0.25 in a window 800 pixels high lands at 600 from the bottom.
      const int number = NumberFor(touch, finger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        input.PointerDown(number, position);
      } else if (event.type == SDL_FINGERMOTION) {
        input.PointerMove(number, position);
      } else {
        input.PointerUp(number, position);
        // The number is freed only after the release has used it. If fingers 0 and 1 are down and
        // 0 lifts, the next finger to land becomes 0 while the other stays 1.
        touch.fingerNumbers.erase(finger.fingerId);
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // SDL repeats the key-down while a key is held; dropping the repeats leaves one KeyDown per
      // press.
      if (event.key.repeat) return;
      InputEvent key;
      key.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      key.key = KeyName(event.key.keysym.sym);
      input.Push(std::move(key));
      return;
    }
    case SDL_WINDOWEVENT:
      // Focus lost mid-press: the release will never come, so the press is cancelled.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LoseFocus(input, touch);
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      LoseFocus(input, touch);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, "which" is a device index, while removal events carry the instance
      // id. The map is therefore keyed by the instance id asked from the opened pad.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL counts opens of the same controller, so closing here gives back just the extra one
        // and the stored pointer stays usable.
        if (!touch.controllers.emplace(id, pad).second) SDL_GameControllerClose(pad);  // already open
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto it = touch.controllers.find(event.cdevice.which); it != touch.controllers.end()) {
        SDL_GameControllerClose(it->second);
        touch.controllers.erase(it);
        // Unplugged mid-lean: the sticks and buttons let go.
        for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
          PushPad(input, InputEvent::Kind::PadAxis, SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(axis)), 0);
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
          PushPad(input, InputEvent::Kind::PadButton,
                  SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button)), 0);
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PushPad(input, InputEvent::Kind::PadButton,
              SDL_GameControllerGetStringForButton(SDL_GameControllerButton(event.cbutton.button)),
              event.type == SDL_CONTROLLERBUTTONDOWN ? 1.f : 0.f);
      return;
    case SDL_CONTROLLERAXISMOTION:
      PushPad(input, InputEvent::Kind::PadAxis,
              SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(event.caxis.axis)), AxisValue(event.caxis.value));
      return;
    default:
      return;
  }
}

// Gives the id of the window an event belongs to, or 0 for events without one. SDL never gives a
// window the id 0, so the lookup then fails and the caller falls back on the window under the
// mouse.
Uint32 WindowOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return event.tfinger.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_WINDOWEVENT: return event.window.windowID;
    default: return 0;
  }
}

}  // namespace

bool StartGameControllers() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::Error("game controllers unavailable: {}", SDL_GetError());
    return false;
  }
  return true;
}

void FeedSdlEvent(const SDL_Event& event, Input& input, SdlTouchState& touch, int windowWidth, int windowHeight) {
  Feed(event, input, touch, windowWidth, windowHeight, 1.f, 1.f);
}

void FeedSdlEvent(const SDL_Event& event) {
  if (!Engine::HasCurrent()) return;
  Input* input = Engine::Current().TryService<Input>();
  if (!input) return;
  SdlTouchState& touch = Engine::Current().State<SdlTouchState>();
  // Sizes stay 0 when no window is found, which sends the event down the windowless path below.
  int width = 0, height = 0, pixelsWide = 0, pixelsHigh = 0;
  SDL_Window* window = SDL_GetWindowFromID(WindowOf(event));
  if (!window) window = SDL_GetMouseFocus();
  if (window) {
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowSizeInPixels(window, &pixelsWide, &pixelsHigh);
  }
  // This also keeps the divisions below from dividing by zero.
  if (width <= 0 || height <= 0 || pixelsWide <= 0 || pixelsHigh <= 0) {
    // No window to measure: only keys make sense without one.
    if (NeedsNoWindow(event.type)) Feed(event, *input, touch, 0, 0, 1.f, 1.f);
    return;
  }
  // A window of 400 by 300 points with 800 by 600 pixels gives a scale of 2 both ways.
  const float scaleX = float(pixelsWide) / float(width);
  const float scaleY = float(pixelsHigh) / float(height);
  if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP)
    Feed(event, *input, touch, pixelsWide, pixelsHigh, 1.f, 1.f);
  else
    Feed(event, *input, touch, pixelsWide, pixelsHigh, scaleX, scaleY);
}

}  // namespace burrow
