// The door model both characters share: names carry the command, the ray's offer follows the
// name and the angle, and a swing arrives exactly when its progress reaches 1.
#include "match/door_swing.h"

#include "platform/engine/node.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace burrow::match {
namespace {

TEST(DoorNames, TheSuffixIsTheCommand) {
  EXPECT_EQ(CommandOf("Door3"), DoorCommand::None);
  EXPECT_EQ(CommandOf("Door3Open"), DoorCommand::Open);
  EXPECT_EQ(CommandOf("Door3Close"), DoorCommand::Close);
  EXPECT_EQ(CommandOf("OpenDoor3"), DoorCommand::None) << "only the end of the name counts";
}

TEST(DoorNames, OpenAndCloseCommands) {
  struct Case {
    const char* name;
    const char* opened;
    const char* closed;
  };
  const Case cases[] = {
      {"Door3", "Door3Open", "Door3"},                 // close leaves a base name alone
      {"Door3Close", "Door3Open", "Door3Close"},       // close of a closed door: unchanged
      {"Door3Open", "Door3OpenOpen", "Door3Close"},    // open only replaces a "Close" ending
      {"CloseDoorClose", "DoorOpen", "CloseDoorClose"},  // every "Close" goes
      {"OpenDoorOpen", "OpenDoorOpenOpen", "DoorClose"},  // every "Open" goes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameCommandedOpen(c.name), c.opened) << c.name;
    EXPECT_EQ(NameCommandedClose(c.name), c.closed) << c.name;
  }
}

TEST(DoorOffers, TheRayOffersByNameAndAngle) {
  struct Case {
    const char* name;
    float y;
    DoorOffer offer;
  };
  const Case cases[] = {
      {"Door1", 0, {DoorButton::Open, DoorCommand::None}},
      {"Door1", 135, {DoorButton::Open, DoorCommand::None}},
      {"Door1Open", 79.9f, {DoorButton::None, DoorCommand::Open}},
      {"Door1Open", 80, {DoorButton::Close, DoorCommand::Open}},
      {"Door1Open", 90, {DoorButton::Close, DoorCommand::Open}},
      {"Door1Close", 10.1f, {DoorButton::None, DoorCommand::Close}},
      {"Door1Close", 10, {DoorButton::Open, DoorCommand::Close}},
      {"Door1Close", 0, {DoorButton::Open, DoorCommand::Close}},
      {"Door1Close", 359.5f, {DoorButton::None, DoorCommand::Close}},  // just past shut
  };
  for (const Case& c : cases) EXPECT_EQ(OfferFor(c.name, c.y), c.offer) << c.name << " at " << c.y;
}

class DoorSwingTest : public ::testing::Test {
 protected:
  // Frames of 1/60 s until the swing reports its end; the angle after each is recorded.
  int SwingFrames(float targetY, float speed) {
    float progress = 0;
    for (int frame = 1; frame < 1000; ++frame) {
      const bool done = StepDoorSwing(door_.transform(), targetY, progress, 1.0f / 60, speed);
      angles_.push_back(door_.transform().eulerAngles().y);
      if (done) {
        EXPECT_EQ(progress, 0) << "progress restarts";
        return frame;
      }
    }
    return -1;
  }

  World world_;
  Node& door_ = world_.CreateDetachedNode("Door1");
  std::vector<float> angles_;
};

TEST_F(DoorSwingTest, OpensIn125SecondsAtSpeed08AndKeepsItsTilt) {
  door_.transform().SetEulerAngles(Vec3(0, 0, 2));  // a door hung slightly out of true
  const int frames = SwingFrames(kDoorOpenY, 0.8f);
  EXPECT_NEAR(frames, 75, 1) << "1 / 0.8 s";
  EXPECT_NEAR(angles_.back(), 90, 1e-3);
  EXPECT_NEAR(door_.transform().eulerAngles().z, 2, 1e-3);
  for (std::size_t i = 1; i < angles_.size(); ++i) EXPECT_GE(angles_[i], angles_[i - 1]) << "frame " << i;
}

TEST_F(DoorSwingTest, ClosesIn25SecondsAtSpeed04) {
  door_.transform().SetEulerAngles(Vec3(0, 90, 0));
  const int frames = SwingFrames(kDoorShutY, 0.4f);
  EXPECT_NEAR(frames, 150, 1) << "1 / 0.4 s";
  const float y = door_.transform().eulerAngles().y;
  EXPECT_NEAR(std::min(y, 360 - y), 0, 1e-3);
  // Each frame covers a growing share of what is left: slow at first, arriving exactly.
  EXPECT_GT(angles_[0], 89);
}

}  // namespace
}  // namespace burrow::match
