/*
 * Casts rays at colliders whose place and size are known and compares the hit with distances
 * worked out by hand. The two-box tests use one arrangement throughout: whatever takes the near
 * box out of play, be it mask, trigger flag, disabling or moving, must let the ray through to the
 * far one. The later tests cover how each shape follows its node's position, rotation and scale,
 * what meshes and convex shapes do with rays from behind or inside, and which field values are
 * refused. Moved nodes are followed by a frame or an explicit sync before the next ray.
 */
#include "physics_fixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace burrow::testing {
namespace {

using physics::TriggerHits;
constexpr float kTolerance = 1e-3f;

// Two unit boxes on the +z axis: "Near" at z 5 on layer 0, "Far" at z 10 on layer 3.
class TwoBoxes : public PhysicsTest {
 protected:
  TwoBoxes() {
    // Both boxes are 1 deep, so their front faces are at 4.5 and 9.5. Sharing one axis, the far
    // box is hit only when the near one is skipped.
    BoxAt("Near", {0, 0, 5}, Vec3(1), 0);
    BoxAt("Far", {0, 0, 10}, Vec3(1), 3);
  }
};

TEST_F(TwoBoxes, FirstHitHonoursLengthAndLayerMask) {
  struct Case {
    const char* label;
    Vec3 direction;
    float length;
    std::uint32_t mask;
    const char* expected;  // "" for no hit
    float distance;
  };
  // Lengths and distances are in world units whatever the direction's own length: {0, 0, 7} still
  // gives 4.5. Lengths 4.51 and 4.49 bracket the near face, and 9.0 ends short of the far face at
  // 9.5. Unusable directions and a zero length give no hit instead of an error.
  const Case cases[] = {
      {"nearest of the two", {0, 0, 1}, 100, physics::kAllLayers, "Near", 4.5f},
      {"direction need not be unit", {0, 0, 7}, 100, physics::kAllLayers, "Near", 4.5f},
      {"just long enough", {0, 0, 1}, 4.51f, physics::kAllLayers, "Near", 4.5f},
      {"too short", {0, 0, 1}, 4.49f, physics::kAllLayers, "", 0},
      {"mask skips the near layer", {0, 0, 1}, 100, 1u << 3, "Far", 9.5f},
      {"mask skips the far box too", {0, 0, 1}, 100, 1u << 5, "", 0},
      {"short ray on the far layer", {0, 0, 1}, 9.0f, 1u << 3, "", 0},
      {"pointing away", {0, 0, -1}, 100, physics::kAllLayers, "", 0},
      {"zero direction", {0, 0, 0}, 100, physics::kAllLayers, "", 0},
      {"not a number", {0, std::nanf(""), 1}, 100, physics::kAllLayers, "", 0},
      {"zero length", {0, 0, 1}, 0, physics::kAllLayers, "", 0},
      {"infinite length is capped", {0, 0, 1}, std::numeric_limits<float>::infinity(), physics::kAllLayers, "Near", 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto hit = Ray({0, 0, 0}, c.direction, c.length, c.mask);
    // An assertion, because the lines below read the hit: past this point it is empty only where
    // the case expects none.
    ASSERT_EQ(HitName(hit), c.expected);
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, kTolerance);
    // The ray starts at the origin and the cases that hit run straight along +z, so the point's z
    // equals the distance and the normal is -z, back towards the ray.
    EXPECT_NEAR(hit->point.z, c.distance, kTolerance);
    EXPECT_NEAR(hit->normal.z, -1.0f, kTolerance);
    EXPECT_EQ(&hit->collider->node(), &hit->node.Get());
  }
}

TEST_F(TwoBoxes, DefaultMaskSkipsTheIgnoreRaycastLayer) {
  // The new layer counts for the very next ray, with no frame in between.
  world().Find("Near")->GetComponent<physics::BoxCollider>()->SetLayer(physics::kIgnoreRaycastLayer);
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1})), "Far");
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers)), "Near");
}

TEST_F(TwoBoxes, TriggersAreSkippedUnlessAsked) {
  world().Find("Near")->GetComponent<physics::BoxCollider>()->SetTrigger(true);
  // The mask admits every layer, so only the trigger flag can be what hides the near box.
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers)), "Far");
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers, TriggerHits::Hit)), "Near");
}

TEST_F(TwoBoxes, DisabledDeactivatedAndDestroyedCollidersAreNotHit) {
  Node& near = world().Find("Near").Get();
  auto collider = near.GetComponent<physics::BoxCollider>();
  collider->SetEnabled(false);
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers)), "Far");
  // Switched back on and hit again, so that the next miss can only come from deactivating the
  // node. SetActive(true) below does the same before the destroy.
  collider->SetEnabled(true);
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers)), "Near");
  near.SetActive(false);
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers)), "Far");
  near.SetActive(true);
  world().Destroy(near);
  // Destroy takes effect at the end of a frame, so one has to run before the ray. The reference
  // near must not be used after it.
  Frames(1);
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers)), "Far");
}

TEST_F(TwoBoxes, AMovedColliderIsHitAtItsNewPlace) {
  Node& near = world().Find("Near").Get();
  near.transform().SetPosition({3, 0, 5});
  Frames(1);
  // The old place has to be empty as well, or the box would be hit in two spots.
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers)), "Far");
  const auto hit = Ray({3, 0, 0}, {0, 0, 1});
  ASSERT_EQ(HitName(hit), "Near");
  EXPECT_NEAR(hit->distance, 4.5f, kTolerance);

  // Without a frame, an explicit sync brings it up to date.
  near.transform().SetPosition({0, 0, 2});
  physics_.SyncTransforms();
  EXPECT_NEAR(Ray({0, 0, 0}, {0, 0, 1})->distance, 1.5f, kTolerance);
}

TEST_F(PhysicsTest, ACollidersFollowsItsParentAndScale) {
  Node& parent = world().CreateNode("Parent");
  Node& child = world().CreateNode("Child", &parent);
  child.transform().SetLocalPosition({0, 0, 5});
  auto& box = child.AddComponent<physics::BoxCollider>();
  box.SetCenter({0, 0, 1});  // the shape sits 1 further along local z
  // Child at 5, centre 1 further, half the depth back: 5 + 1 - 0.5 = 5.5.
  EXPECT_NEAR(Ray({0, 0, 0}, {0, 0, 1})->distance, 5.5f, kTolerance);

  parent.transform().SetPosition({0, 0, 10});
  Frames(1);
  EXPECT_NEAR(Ray({0, 0, 0}, {0, 0, 1})->distance, 15.5f, kTolerance);

  // Scale 2 on the parent: the child sits at 10 + 10, its center 2 further, its half size 1.
  parent.transform().SetLocalScale(Vec3(2));
  Frames(1);
  // 10 + 2 × 5 + 2 × 1 - 1 = 21: the parent's scale stretches the child's offset, the collider's
  // centre and its size alike.
  EXPECT_NEAR(Ray({0, 0, 0}, {0, 0, 1})->distance, 21.0f, kTolerance);
  // The doubled box reaches to x 1. At its unscaled half width of 0.5 this ray would miss; the one
  // at 1.1 must miss.
  EXPECT_EQ(HitName(Ray({0.9f, 0, 0}, {0, 0, 1})), "Child");
  EXPECT_EQ(HitName(Ray({1.1f, 0, 0}, {0, 0, 1})), "");
}

TEST_F(PhysicsTest, ARotatedDoorIsHitWhereItSwungTo) {
  // A door hinged at the origin: 1 wide along local x, 2 high, 0.1 thick; shut at Euler y 0.
  Node& door = world().CreateNode("Door1");
  door.SetTag("Door");
  auto& box = door.AddComponent<physics::BoxCollider>();
  // Moving the centre by half the width puts the door's edge on the node's origin, so turning the
  // node swings the door about its hinge.
  box.SetCenter({0.5f, 1, 0});
  box.SetSize({1, 2, 0.1f});
  const Vec3 facingShut(0.5f, 1, -2);
  EXPECT_NEAR(Ray(facingShut, {0, 0, 1})->distance, 1.95f, kTolerance);

  for (float yaw : {30.0f, 90.0f}) {
    SCOPED_TRACE(yaw);
    door.transform().SetEulerAngles({0, yaw, 0});
    Frames(1);
    // Aim at the door's middle along its own normal, from 2 away.
    const Vec3 middle = door.transform().TransformPoint(box.center());
    // Start and direction are taken from the door's own transform, so the same distance is
    // expected at each yaw: 2 away less half the thickness, 1.95.
    const Vec3 normal = door.transform().TransformDirection({0, 0, 1});
    const auto hit = Ray(middle - normal * 2.0f, normal);
    ASSERT_EQ(HitName(hit), "Door1");
    EXPECT_NEAR(hit->distance, 1.95f, kTolerance);
    EXPECT_NEAR(glm::dot(hit->normal, normal), -1.0f, kTolerance);
    EXPECT_TRUE(hit->node->CompareTag("Door"));
  }
  // Open at 90: the door's leaf lies along -z from the hinge, out of the shut ray's way.
  EXPECT_FALSE(Ray(facingShut, {0, 0, 1}, 3));
  // The leaf now covers z 0 to -1 at x 0, so a ray along x at z -0.5 meets its broad side.
  EXPECT_EQ(HitName(Ray({-2, 1, -0.5f}, {1, 0, 0})), "Door1");
}

TEST_F(PhysicsTest, SpheresAndCapsulesScaleByTheirOwnRules) {
  Node& ball = world().CreateNode("Ball");
  ball.transform().SetPosition({0, 0, 10});
  ball.transform().SetLocalScale({1, 3, 2});  // largest axis: radius 0.5 × 3
  ball.AddComponent<physics::SphereCollider>();
  EXPECT_NEAR(Ray({0, 0, 0}, {0, 0, 1})->distance, 8.5f, kTolerance);

  Node& pill = world().CreateNode("Pill");
  // Set 5 to the side, clear of the ball, whose scaled radius is 1.5.
  pill.transform().SetPosition({5, 0, 10});
  pill.transform().SetLocalScale({2, 1, 1});  // radius by the cross axes (2), height by y (1)
  auto& capsule = pill.AddComponent<physics::CapsuleCollider>();
  capsule.SetRadius(0.25f);
  capsule.SetHeight(2);
  EXPECT_NEAR(Ray({5, 0, 0}, {0, 0, 1})->distance, 9.5f, kTolerance);  // radius 0.5
  // The height of 2 keeps its size because y is unscaled: from y 5 down to 1 is 4. Had the x scale
  // stretched it too, the distance would be 3.
  EXPECT_NEAR(Ray({5, 5, 10}, {0, -1, 0})->distance, 4.0f, kTolerance);  // top at y 1
}

TEST_F(PhysicsTest, MeshesTakeTrianglesAndBoxesAndAreHitFromEitherSide) {
  Node& wall = world().CreateNode("Wall");
  auto& mesh = wall.AddComponent<physics::MeshCollider>();
  // One triangle in the plane z = 3.
  mesh.SetTriangles({{-1, -1, 3}, {1, -1, 3}, {0, 2, 3}}, {0, 1, 2});
  Frames(1);
  EXPECT_NEAR(Ray({0, 0, 0}, {0, 0, 1})->distance, 3.0f, kTolerance);
  // Cast from behind at z 6. The distance is again 3, but the normal turns to +z, so it depends on
  // the ray and not on the order of the corners.
  const auto back = Ray({0, 0, 6}, {0, 0, -1});
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->distance, 3.0f, kTolerance);
  EXPECT_NEAR(back->normal.z, 1.0f, kTolerance);  // faces the ray's side

  // AddBox adds to the mesh's geometry. The box spans z 2 to 4, hence 2 from outside and 1 from
  // its middle.
  mesh.AddBox({5, 0, 3}, {2, 2, 2});
  Frames(1);
  EXPECT_NEAR(Ray({5, 0, 0}, {0, 0, 1})->distance, 2.0f, kTolerance);
  // From inside the box's shell the far face is hit.
  EXPECT_NEAR(Ray({5, 0, 3}, {0, 0, 1})->distance, 1.0f, kTolerance);

  mesh.Clear();
  Frames(1);
  EXPECT_FALSE(Ray({0, 0, 0}, {0, 0, 1}));
  // Index 1 is out of range with a single vertex; in the next line two indices do not make up a
  // triangle.
  EXPECT_THROW(mesh.SetTriangles({{0, 0, 0}}, {0, 0, 1}), EngineError);
  EXPECT_THROW(mesh.SetTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1}), EngineError);
}

TEST_F(PhysicsTest, ARayFromInsideAConvexColliderPassesIt) {
  // This box encloses the ray's start. Unlike the mesh shell above, whose far face is hit from
  // inside, a convex collider is left out entirely.
  BoxAt("Around", {0, 0, 0}, Vec3(2));
  BoxAt("Ahead", {0, 0, 5});
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1})), "Ahead");
}

TEST_F(PhysicsTest, BadFieldsFailCleanly) {
  Node& node = world().CreateNode("Bad");
  auto& box = node.AddComponent<physics::BoxCollider>();
  // Layers run from 0 to 31, one for each bit of the 32-bit mask.
  EXPECT_THROW(box.SetLayer(32), EngineError);
  EXPECT_THROW(box.SetLayer(-1), EngineError);
  EXPECT_THROW(box.SetSize({1, -1, 1}), EngineError);
  EXPECT_THROW(box.SetCenter({0, std::nanf(""), 0}), EngineError);
  // A refused value changes nothing: the layer is still the default 0 after both throws.
  EXPECT_EQ(box.layer(), 0);
}

// A plain TEST, because the PhysicsTest fixture would install the very service whose absence is
// tested here.
TEST(PhysicsWithoutService, EnablingAColliderIsAnErrorLine) {
  log::SetConsoleEnabled(false);
  log::LogCapture capture;
  {
    // The inner scope destroys the engine before the console is switched back on and the captured
    // lines are read.
    Engine engine(EngineConfig{std::filesystem::temp_directory_path(), 1.0 / 60.0, 1});
    Node& node = engine.world().CreateNode("Lonely");
    auto& box = node.AddComponent<physics::BoxCollider>();
    EXPECT_FALSE(box.attached());
    // The collider stays on its node unattached, and a frame still runs with it there: the failure
    // costs one log line and no exception reaches the test.
    engine.Frame();
  }
  log::SetConsoleEnabled(true);
  EXPECT_THAT(capture.Lines(), ::testing::Contains(::testing::HasSubstr(
                                   "OnEnable of BoxCollider on 'Lonely' failed: no physics world")));
}

}  // namespace
}  // namespace burrow::testing
