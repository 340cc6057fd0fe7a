// The rabbit's doors in a Hide match on the real house: the ray's reach, the offer table, the
// buttons' renames and the swings they start, and a name carried from one door to the next.
#include "match_fixture.h"

#include "match/door_swing.h"
#include "panels/main_panel.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"

namespace burrow::player::testing {
namespace {

constexpr float kFacingSouth = 180;  // towards -z

class DoorsTest : public MatchTest {
 protected:
  DoorsTest() : mc_(EnterMatch()) {}

  panels::MainPanel& Hud() { return battle::BattleFacade::GetInstance(engine_).GetMainPanel(); }
  bool OpenOffered() { return Hud().OpenDoorBtn->node().activeSelf(); }
  bool CloseOffered() { return Hud().CloseDoorBtn->node().activeSelf(); }
  void PressOpen() { Hud().OpenDoorBtn->onClick().Invoke(); }
  void PressClose() { Hud().CloseDoorBtn->onClick().Invoke(); }

  // Stands the rabbit facing south so that its door ray starts `gap` short of the plane
  // z = `face` at x.
  void Before(float x, float face, float gap) {
    const Vec3 ray = mc_.RayPoint->transform().localPosition();
    Stand(mc_, Vec3(x, 0, face + gap + ray.z), kFacingSouth);
  }
  // Far from every door: the ray's latch lets go.
  void Away() { Stand(mc_, Vec3(0, 0, 18), kFacingSouth); }

  // A door that the ray meets at any angle: its collider is a block about its hinge axis.
  Node& BlockDoor(const std::string& name, const Vec3& at) {
    Node& door = engine_.world().CreateNode(name);
    door.SetTag("Door");
    door.transform().SetPosition(at);
    auto& box = door.AddComponent<physics::BoxCollider>();
    box.SetSize(Vec3(1, 2.4f, 1));
    box.SetCenter(Vec3(0, 1.2f, 0));
    return door;
  }
  float Y(Node& door) { return door.transform().eulerAngles().y; }

  IMainChar& mc_;
};

// The front door, Door1: hinged at (6.2, 0, 1), its 1.6 m leaf along +x, 8 cm thick.
constexpr float kFrontDoorFace = 1.04f;

TEST_F(DoorsTest, TheRayReachesADoor09AheadButNot11) {
  Before(7, kFrontDoorFace, 1.1f);
  EXPECT_FALSE(OpenOffered());
  EXPECT_FALSE(mc_.RayIsHit);
  Before(7, kFrontDoorFace, 0.9f);
  EXPECT_TRUE(OpenOffered());
  EXPECT_FALSE(CloseOffered());
  EXPECT_EQ(Hud().DoorName, "Door1");
  Before(7, kFrontDoorFace, 1.1f);
  EXPECT_FALSE(OpenOffered()) << "leaving the door takes the button away";
}

TEST_F(DoorsTest, EachRowOfTheOfferTable) {
  Node& door = BlockDoor("Block", Vec3(0, 0, 10));
  struct Row {
    const char* name;
    float y;
    bool open, close;
    float towards;  // -1: no swing
  };
  const Row rows[] = {
      {"Block", 0, true, false, -1},          {"Block", 45, true, false, -1},
      {"BlockOpen", 60, false, false, 90},    {"BlockOpen", 85, false, true, 90},
      {"BlockClose", 30, false, false, 0},    {"BlockClose", 5, true, false, 0},
      {"BlockClose", 359, false, false, 0},  // turned a little past shut: not shut yet
  };
  for (const Row& row : rows) {
    Away();
    door.SetName(row.name);
    door.transform().SetEulerAngles(Vec3(0, row.y, 0));
    Before(0, 10.5f, 0.5f);
    EXPECT_EQ(OpenOffered(), row.open) << row.name << " at " << row.y;
    EXPECT_EQ(CloseOffered(), row.close) << row.name << " at " << row.y;
    EXPECT_EQ(door.name(), row.name) << "the ray keeps the door's own name";
    if (row.towards < 0) {
      EXPECT_NEAR(Y(door), row.y, 1e-3) << row.name << " does not move";
    } else {
      Frames(160);  // more than a swing at the slowest speed
      EXPECT_NEAR(std::min(std::abs(Y(door) - row.towards), 360 - std::abs(Y(door) - row.towards)), 0, 1e-2)
          << row.name << " from " << row.y;
    }
  }
}

TEST_F(DoorsTest, OpenThenCloseTheFrontDoorWithTheButtons) {
  Node& door = *engine_.world().Find("Door1");
  Before(7, kFrontDoorFace, 0.6f);
  ASSERT_TRUE(OpenOffered());
  PressOpen();
  EXPECT_EQ(Hud().DoorName, "Door1Open");
  EXPECT_FALSE(OpenOffered()) << "the press hides the button";
  EXPECT_EQ(Machine().CurrentIndex, static_cast<int>(FsmState::OpenDoor));
  EXPECT_FALSE(log_.Contains("门的名字")) << "a base name only gains the suffix";
  // From the next frame the door carries the name and swings open; the swing ends after
  // 1 / 0.8 s, with the door at 90.
  Frames(1);
  EXPECT_EQ(door.name(), "Door1Open");
  int frames = 1;
  while (mc_.OpenDoorTime > 0 && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 75, 1);
  EXPECT_NEAR(Y(door), 90, 1e-3);

  // Beside the open leaf, facing it: the close button is offered.
  Stand(mc_, Vec3(7, 0, 0.2f), 270);
  ASSERT_TRUE(CloseOffered());
  PressClose();
  EXPECT_EQ(Hud().DoorName, "Door1Close");
  EXPECT_EQ(log_.Matching("门的名字Door1Close").size(), 1u);
  EXPECT_EQ(Machine().CurrentIndex, static_cast<int>(FsmState::CloseDoor));
  Frames(1);
  EXPECT_EQ(door.name(), "Door1Close");
  // The swing goes on once the ray has left the turning leaf, logging the angle each frame.
  frames = 1;
  while (mc_.CloseDoorTime > 0 && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 75, 1);
  EXPECT_NEAR(std::min(Y(door), 360 - Y(door)), 0, 1e-3);
  EXPECT_EQ(log_.Matching("去关门").size(), static_cast<std::size_t>(frames)) << "the angle every frame of the swing";
  EXPECT_TRUE(log_.Contains("去关门90"));
  Before(7, kFrontDoorFace, 0.6f);
  EXPECT_TRUE(OpenOffered()) << "shut again: open is offered";
}

TEST_F(DoorsTest, TheButtonsRenameTheRememberedName) {
  Node& door = BlockDoor("Block", Vec3(0, 0, 10));
  door.SetName("BlockClose");
  Before(0, 10.5f, 0.5f);
  ASSERT_TRUE(OpenOffered()) << "shut and named shut";
  PressOpen();
  EXPECT_EQ(Hud().DoorName, "BlockOpen");
  EXPECT_EQ(log_.Matching("门的名字BlockOpen").size(), 1u);
  Frames(1);
  EXPECT_EQ(door.name(), "BlockOpen");
  // A close press on a name without the open suffix leaves it (the button is not offered so).
  Hud().DoorName = "Block";
  PressClose();
  EXPECT_EQ(Hud().DoorName, "Block");
  EXPECT_EQ(log_.Matching("门的名字").size(), 1u);
}

TEST_F(DoorsTest, ADoorPassedStraightToAnotherTakesTheRememberedName) {
  Node& first = BlockDoor("Left", Vec3(-0.5f, 0, 10));
  Node& second = BlockDoor("Right", Vec3(0.5f, 0, 10));
  Before(-0.5f, 10.5f, 0.5f);
  PressOpen();
  EXPECT_EQ(Hud().DoorName, "LeftOpen");
  // Straight onto the next door, no frame without a door hit.
  mc_.Agent->Warp(Vec3(0.5f, 0, mc_.Node->transform().position().z));
  Frames(1);
  EXPECT_TRUE(mc_.RayIsHit);
  EXPECT_EQ(second.name(), "LeftOpen") << "the second door is given the first one's name";
  EXPECT_EQ(first.name(), "Left") << "the first never took the press";
  Frames(100);
  EXPECT_NEAR(Y(second), 90, 1e-2) << "and is treated by its suffix";
}

}  // namespace
}  // namespace burrow::player::testing
