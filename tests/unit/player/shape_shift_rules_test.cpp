// Which prop is offered to the player, and what each press of the shape-shift button does.
#include "player/shape_shift_rules.h"

#include "../engine/engine_fixture.h"
#include "platform/engine/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace burrow::player {
namespace {

class PropInRangeTest : public burrow::testing::EngineTest {
 protected:
  PropInRangeTest() : player_(world().CreateNode("Rabbit1")) {}

  // A prop at `local` in the player's frame: x to the right, y up, z ahead.
  Handle<Node> Prop(const std::string& name, const Vec3& local) {
    Node& prop = world().CreateNode(name);
    prop.transform().SetPosition(player_.transform().TransformPoint(local));
    return Handle<Node>(&prop);
  }
  std::string Offered(const std::vector<Handle<Node>>& props) {
    const Handle<Node> prop = FirstPropInRange(player_, props);
    return prop ? prop->name() : "";
  }

  Node& player_;
};

TEST_F(PropInRangeTest, PropJustAheadIsOfferedFartherAheadOrAsideOrBehindIsNot) {
  struct Case {
    Vec3 local;
    bool offered;
  };
  const std::vector<Case> cases = {
      {{0, 0, 1.5f}, true},   {{0, 0, 2.5f}, false}, {{1.2f, 0, 1}, false}, {{-1.2f, 0, 1}, false},
      {{0, 0, -0.5f}, false}, {{0, 0, 0}, false},    {{0.9f, 0, 1.9f}, true}, {{0, -1, 1}, true},  // a step below
      {{0, -1.2f, 1}, false}, {{0, 1.9f, 1}, true},  {{0, 2, 1}, false},
  };
  // Facing +z and turned: the box goes where the rabbit looks.
  for (const float yaw : {0.0f, 90.0f, 215.0f}) {
    player_.transform().SetPositionAndRotation({7, 4.75f, -3}, EulerToQuat({0, yaw, 0}));
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "yaw " << yaw << ", prop at " << c.local.x << ", " << c.local.y << ", " << c.local.z);
      EXPECT_EQ(Offered({Prop("FirFloorVase1", c.local)}), c.offered ? "FirFloorVase1" : "");
    }
  }
}

TEST_F(PropInRangeTest, FirstPropInTheArrayWinsAndAnEmptyArrayOffersNothing) {
  const Handle<Node> far = Prop("FirFloorCup1", {0, 0, 5});
  const Handle<Node> cup = Prop("FirFloorCup2", {0.3f, 0, 1.5f});
  const Handle<Node> pot = Prop("FirFloorTeaPot1", {-0.3f, 0, 0.8f});
  EXPECT_EQ(Offered({far, cup, pot}), "FirFloorCup2");
  EXPECT_EQ(Offered({pot, cup}), "FirFloorTeaPot1") << "array order, not distance";
  EXPECT_EQ(Offered({}), "");
}

TEST(ShiftPressTest, PressesAlternateAndFourLeaveTheOwnShapeWithTheCountAtFour) {
  int count = 0;
  std::vector<ShiftPress> presses;
  for (int i = 0; i < 4; ++i) presses.push_back(CountShiftPress(count));
  EXPECT_EQ(presses, (std::vector{ShiftPress::Become, ShiftPress::Recover, ShiftPress::Become, ShiftPress::Recover}));
  EXPECT_EQ(count, 4);
}

}  // namespace
}  // namespace burrow::player
