/*
 * Writes prefabs as JSON, instantiates them through the engine's resources and checks the
 * colliders that result, both by their fields and by casting rays at them. The rays matter because
 * they show that the values read reached the physics world, with node positions and child offsets
 * applied. The last test goes the other way: each faulty prefab must give an empty handle, log an
 * error that points at the offending field, and leave nothing behind that a ray could hit.
 */
#include "physics_fixture.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

using ::testing::HasSubstr;

constexpr float kTolerance = 1e-3f;

TEST_F(PhysicsTest, CollidersReadTheirFieldsFromContent) {
  WriteContent("Props/Door.json", R"({
    "name": "Door1", "tag": "Door", "position": [0, 0, 5],
    "components": [{"type": "BoxCollider", "center": [0.5, 1, 0], "size": [1, 2, 0.1], "layer": 4, "static": true}],
    "children": [
      {"name": "Sensor", "components": [{"type": "SphereCollider", "radius": 1.5, "isTrigger": true}]},
      {"name": "Post", "position": [3, 0, 0],
       "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 3, "direction": 2}]}
    ]})");
  // The resource path leaves out the ".json" under which the content was written.
  const Handle<Node> door = engine_.resources().Instantiate("Props/Door");
  ASSERT_TRUE(door);
  auto box = door->GetComponent<physics::BoxCollider>();
  EXPECT_EQ(box->layer(), 4);
  EXPECT_TRUE(box->isStatic());
  // The door's JSON has no "isTrigger", so this checks the default.
  EXPECT_FALSE(box->isTrigger());
  EXPECT_EQ(box->size(), Vec3(1, 2, 0.1f));
  EXPECT_TRUE(box->attached());
  auto sphere = door->FindChild("Sensor")->GetComponent<physics::SphereCollider>();
  EXPECT_TRUE(sphere->isTrigger());
  EXPECT_EQ(sphere->radius(), 1.5f);
  auto capsule = door->FindChild("Post")->GetComponent<physics::CapsuleCollider>();
  EXPECT_EQ(capsule->direction(), 2);

  const auto hit = physics_.Raycast({0.5f, 1, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->name(), "Door1");
  // The door is 0.1 thick around z 5, so its front face is at 4.95. The ray also crosses the
  // Sensor sphere, which it would enter at z 4, so this distance shows as well that triggers are
  // skipped by default.
  EXPECT_NEAR(hit->distance, 4.95f, kTolerance);
  // The capsule lies along z: 3 long, from z 3.5 to 6.5.
  EXPECT_NEAR(physics_.Raycast({3, 0, 0}, {0, 0, 1}, 10)->distance, 3.5f, kTolerance);
}

TEST_F(PhysicsTest, MeshCollidersReadTrianglesBoxesAndMeshFiles) {
  WriteContent("Level/Walls.json", R"({"boxes": [{"center": [0, 1, 10], "size": [4, 2, 0.2]}]})");
  WriteContent("Level/House.json", R"({
    "name": "House",
    "components": [{"type": "MeshCollider", "mesh": "Level/Walls",
                    "vertices": [-1, 0, 3,  1, 0, 3,  0, 2, 3], "indices": [0, 1, 2],
                    "boxes": [{"center": [5, 1, 0], "size": [2, 2, 2], "rotation": [0, 45, 0]}]}]})");
  const Handle<Node> house = engine_.resources().Instantiate("Level/House");
  ASSERT_TRUE(house);
  // The three sources add up: one triangle from "vertices", and two for each of the six faces of
  // the inline box and of the box in the mesh file.
  EXPECT_EQ(house->GetComponent<physics::MeshCollider>()->triangleCount(), 1u + 12u + 12u);
  EXPECT_NEAR(physics_.Raycast({0, 0.5f, 0}, {0, 0, 1}, 20)->distance, 3.0f, kTolerance);   // the triangle
  // At x 1.5 the ray passes beside the triangle, which ends at x 1, and meets the wall, which
  // reaches to x 2. Its front is at 10 - 0.1.
  EXPECT_NEAR(physics_.Raycast({1.5f, 1, 0}, {0, 0, 1}, 20)->distance, 9.9f, kTolerance);   // the file's wall
  // The turned box shows a corner: half its diagonal, sqrt(2), from its centre.
  EXPECT_NEAR(physics_.Raycast({0, 1, 0}, {1, 0, 0}, 20)->distance, 5.0f - std::sqrt(2.0f), kTolerance);
}

TEST_F(PhysicsTest, BadColliderContentNamesTheField) {
  struct Case {
    const char* component;
    const char* pointer;
  };
  // The pointers go as deep as the fault allows. Five numbers are no whole number of vertices, so
  // the array itself is named; with a single vertex, the index 1 is out of range and its own
  // place, "/indices/2", is named.
  const Case cases[] = {
      {R"({"type": "BoxCollider", "layer": 32})", "/components/0/layer"},
      {R"({"type": "BoxCollider", "size": [1, -2, 1]})", "/components/0/size"},
      {R"({"type": "SphereCollider", "radius": -1})", "/components/0/radius"},
      {R"({"type": "CapsuleCollider", "direction": 3})", "/components/0/direction"},
      {R"({"type": "MeshCollider", "vertices": [0, 0, 0, 1, 0], "indices": []})", "/components/0/vertices"},
      {R"({"type": "MeshCollider", "vertices": [0, 0, 0], "indices": [0, 0, 1]})", "/components/0/indices/2"},
      {R"({"type": "MeshCollider", "boxes": [{"size": [1, 1]}]})", "/components/0/boxes/0/size"},
      {R"({"type": "MeshCollider", "mesh": "Level/Missing"})", "/components/0/mesh"},
      {R"({"type": "MeshCollider", "mesh": "../outside"})", "/components/0/mesh"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Each case gets its own path (Bad/Prop0, Bad/Prop1 and so on), so no case can be answered
    // with content loaded for an earlier one.
    const std::string path = "Bad/Prop" + std::to_string(index++);
    WriteContent(path + ".json", std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
    // Emptied per case, so that an error line from the previous prefab cannot satisfy this one.
    log_.Clear();
    EXPECT_FALSE(engine_.resources().Instantiate(path));
    EXPECT_THAT(log_.Matching("[error]"), ::testing::Contains(HasSubstr(c.pointer)));
  }
  // The bad prefabs set no position, so a collider left over from one would sit at the origin, on
  // this ray's way. Layers and triggers are all let in so that none could hide.
  EXPECT_FALSE(physics_.Raycast({0, 0, -5}, {0, 0, 1}, 100, physics::kAllLayers, physics::TriggerHits::Hit));
}

}  // namespace
}  // namespace burrow::testing
