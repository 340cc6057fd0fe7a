/*
 * Checks how queued pointer and key events turn into per-frame input state, and how SDL events are
 * translated into that queue. Events gather between frames and BeginFrame applies them, so the
 * tests push first, begin a frame and then read. A press and its release are never merged into one
 * frame, even when both were queued together.
 */
#include "platform/input/input.h"
#include "platform/input/sdl_events.h"

#include "platform/engine/error.h"

#include <gtest/gtest.h>

namespace burrow {
namespace {

TEST(InputTest, AQuickTapStillBeginsAndEndsOnSeparateFrames) {
  Input input;
  input.PointerDown(0, {10, 20});
  input.PointerMove(0, {12, 20});
  input.PointerUp(0, {12, 20});
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // The move is folded into the first frame, so the touch begins at its latest position, not at
  // the (10,20) where it was pressed.
  EXPECT_EQ(input.GetTouch(0).position, Vec2(12, 20));
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.hasPendingEvents());
}

TEST(InputTest, PhasesMovementAndAxes) {
  Input input;
  input.PointerDown(0, {100, 100});
  input.PointerDown(3, {500, 500});
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 2);
  input.PointerMove(0, {110, 95});
  input.PointerMove(0, {120, 90});
  input.BeginFrame();
  const Touch* moved = input.FindTouch(0);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->phase, TouchPhase::Moved);
  // Both moves fall in one frame and add up: (10,-5) + (10,-5) = (20,-10).
  EXPECT_EQ(moved->deltaPosition, Vec2(20, -10));
  EXPECT_EQ(moved->pressPosition, Vec2(100, 100));
  EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Stationary);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 20);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -10);
  EXPECT_THROW(input.GetAxis("Wheel"), EngineError);
  // GetTouch takes an index, here 0 or 1, while FindTouch takes a finger id; finger 3 exists but
  // index 2 does not.
  EXPECT_THROW(input.GetTouch(2), EngineError);
  EXPECT_THROW(input.GetTouch(-1), EngineError);
  // A frame without events clears the movement, so deltas do not linger.
  input.BeginFrame();
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Stationary);
  EXPECT_EQ(input.pointerDelta(), Vec2(0));
}

TEST(InputTest, KeysDownHeldAndUp) {
  Input input;
  input.Push({InputEvent::Kind::KeyDown, 0, {}, "escape"});
  // Like the tap above, a key released before the frame begins is still seen as held for one
  // frame, and its release follows on the next.
  input.Push({InputEvent::Kind::KeyUp, 0, {}, "escape"});
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("escape"));
  EXPECT_TRUE(input.GetKey("escape"));
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp("escape"));
  EXPECT_FALSE(input.GetKey("escape"));
}

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so the coordinates must go into the member that belongs to the event's
  // type.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

TEST(SdlEventsTest, WindowCoordinatesBecomeYUpScreenPixels) {
  Input input;
  // The same state goes into each call because it outlives the event: after the finger arrives, it
  // is what lets the later mouse up be ignored.
  SdlTouchState feed;
  // SDL's top-left pixel is the screen's top row: y up puts it near 720.
  FeedSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0), input, feed, 1280, 720);
  FeedSdlEvent(Mouse(SDL_MOUSEMOTION, 10, 719), input, feed, 1280, 720);
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);  // the mouse is finger 0
  // Positions are pixel centres with y flipped: row 719 becomes 720 - 719 - 0.5 = 0.5, and row 0
  // becomes 719.5.
  EXPECT_EQ(input.GetTouch(0).position, Vec2(10.5f, 0.5f));
  EXPECT_EQ(input.GetTouch(0).pressPosition, Vec2(10.5f, 719.5f));
  EXPECT_GT(0.f, input.pointerDelta().y);  // moving down the window is negative y

  // Touch coordinates are normalised, y down; a real touch screen retires the mouse.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 123456789;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  FeedSdlEvent(finger, input, feed, 1280, 720);
  FeedSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 10, 719), input, feed, 1280, 720);
  // The mouse's touch still holds number 0 in this frame in order to report its end, so the
  // finger's Began appears one frame later.
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);  // the mouse's press ends
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);  // the mouse up was ignored
  const Touch& touch = input.GetTouch(0);
  EXPECT_EQ(touch.fingerId, 0);  // the lowest free number
  EXPECT_EQ(touch.phase, TouchPhase::Began);
  // 0.25 * 1280 = 320 across, and (1 - 0.25) * 720 = 540 up.
  EXPECT_EQ(touch.position, Vec2(320, 540));
}

}  // namespace
}  // namespace burrow
