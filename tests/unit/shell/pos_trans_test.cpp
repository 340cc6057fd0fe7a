// World, screen, viewport and UI conversions through a camera at z = -10 looking along +z.
#include "shell/panels/pos_trans_tool.h"

#include "../engine/engine_fixture.h"
#include "platform/render/render_components.h"
#include "platform/ui/rect_transform.h"

namespace burrow::shell {
namespace {

// Puts the camera ten units in front of the plane z = 0, so points on that plane have a depth of
// 10 in the results.
class PosTransTest : public burrow::testing::EngineTest {
 protected:
  PosTransTest() {
    Node& node = world().CreateNode("Camera");
    node.transform().SetPosition({0, 0, -10});
    camera_ = &node.AddComponent<Camera>();
  }
  // The tolerance absorbs float rounding from the projection and its inverse, for pixels and world
  // units alike.
  static void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.z, expected.z, 1e-2f);
  }
  Camera* camera_;
};

TEST_F(PosTransTest, WorldPlaneZeroRoundTripsThroughScreenAndViewport) {
  // The screen is the default 1280x720 without a UI service.
  ExpectNear(PosTransTool::WorldToScreen({0, 0, 0}, camera_), {640, 360, 10});
  // The centre in pixels divided by the screen size: 640 / 1280 and 360 / 720 are both 0.5, while
  // the depth stays in world units.
  ExpectNear(PosTransTool::WorldToViewport({0, 0, 0}, camera_), {0.5f, 0.5f, 10});
  for (const Vec3 world : {Vec3(1, 2, 0), Vec3(-3, 0.5f, 0), Vec3(4, -2, 0)}) {
    const Vec3 screen = PosTransTool::WorldToScreen(world, camera_);
    // The given z is ignored: the distance is the camera's −z.
    ExpectNear(PosTransTool::ScreenToWorld({screen.x, screen.y, 99}, camera_), world);
    const Vec3 viewport = PosTransTool::WorldToViewport(world, camera_);
    // A wrong z is passed here too, and the point must still land on the plane z = 0.
    ExpectNear(PosTransTool::ViewportToWorld({viewport.x, viewport.y, -5}, camera_), world);
    ExpectNear(PosTransTool::ViewportToScreen(PosTransTool::ScreenToViewport(screen, camera_), camera_), screen);
  }
}

TEST_F(PosTransTest, WithoutAnyCameraTheWorldConversionsFailCleanly) {
  // The camera argument is left out, and the fixture's own camera node is not picked up in its
  // place.
  EXPECT_THROW(PosTransTool::WorldToScreen({0, 0, 0}), EngineError);
}

TEST_F(PosTransTest, ScreenToUIGivesTheRectsLocalPoint) {
  Node& node = world().CreateNode("Pad");
  auto& rect = node.AddComponent<RectTransform>();
  node.transform().SetPosition({200, 100, 0});
  // The rect sits at (200, 100), so the local point is 230 - 200 = 30 across and 90 - 100 = -10
  // up.
  const Vec2 local = PosTransTool::ScreenToUI(rect, {230, 90, 0});
  EXPECT_NEAR(local.x, 30, 1e-3f);
  EXPECT_NEAR(local.y, -10, 1e-3f);
}

}  // namespace
}  // namespace burrow::shell
