#include "render_fixture.h"

#include "platform/render/frame_plan.h"
#include "platform/render/particles.h"
#include "platform/render/primitives.h"

#include <gtest/gtest.h>

namespace burrow::testing {
namespace {

class FramePlanTest : public RenderTest {
 protected:
  FramePlanTest() {
    WriteContent("Materials/Glass.json", R"({"shader": "transparent", "properties": {"_Color": [1, 1, 1, 0.5]}})");
    WriteContent("Materials/Wood.json", R"({"shader": "lit"})");
    WriteContent("Materials/Stone.json", R"({"shader": "lit", "properties": {"_Color": "#808080"}})");
    Node& eye = world().CreateNode("Eye");
    eye.SetTag("MainCamera");
    camera_ = &eye.AddComponent<Camera>();
  }

  FramePlan Plan() {
    batcher_.Update(scene_);
    const Transform& t = camera_->transform();
    FramePlan plan;
    BuildFramePlan(scene_, batcher_, FrameView{t.position(), t.forward(), camera_->ProjectionMatrix(16.0f / 9) * camera_->ViewMatrix()},
                   plan);
    return plan;
  }

  Camera* camera_ = nullptr;
  StaticBatcher batcher_;
};

TEST_F(FramePlanTest, TransparentDrawsFarthestFirstAndAfterTheCameraMoves) {
  MeshNode("Near", "primitive:sphere", "Materials/Glass", {0, 0, 2});
  MeshNode("Far", "primitive:sphere", "Materials/Glass", {0, 0, 9});
  MeshNode("Middle", "primitive:sphere", "Materials/Glass", {0.5f, 0, 5});
  MeshNode("Solid", "primitive:box", "Materials/Wood", {0, 0, 4});

  auto names = [](const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.material->shader() + "@" + std::to_string(int(item.depth)));
    return out;
  };
  FramePlan plan = Plan();
  ASSERT_EQ(plan.opaque.size(), 1u);
  EXPECT_EQ(names(plan.transparent), (std::vector<std::string>{"transparent@9", "transparent@5", "transparent@2"}));

  // From the far side, looking back toward -z, the order turns around.
  camera_->transform().SetPosition({0, 0, 12});
  camera_->transform().SetEulerAngles({0, 180, 0});
  plan = Plan();
  EXPECT_EQ(names(plan.transparent), (std::vector<std::string>{"transparent@10", "transparent@7", "transparent@3"}));
}

TEST_F(FramePlanTest, SeeThroughDrawsGoInTheirOwnListFarthestFirst) {
  WriteContent("Materials/Ghost.json", R"({"shader": "unlit", "queue": "see-through"})");
  MeshNode("Near", "primitive:sphere", "Materials/Ghost", {0, 0, 3});
  MeshNode("Far", "primitive:sphere", "Materials/Ghost", {0, 0, 8});
  MeshNode("Glass", "primitive:sphere", "Materials/Glass", {0, 0, 5});
  const FramePlan plan = Plan();
  EXPECT_TRUE(plan.opaque.empty());
  EXPECT_EQ(plan.transparent.size(), 1u);
  ASSERT_EQ(plan.seeThrough.size(), 2u);
  EXPECT_GT(plan.seeThrough[0].depth, plan.seeThrough[1].depth);
}

TEST_F(FramePlanTest, SortKeepsTheOrderOfEqualDepths) {
  std::vector<DrawItem> items(4);
  const float depths[4] = {1, 3, 1, 3};
  for (int i = 0; i < 4; ++i) {
    items[i].depth = depths[i];
    items[i].submesh = static_cast<std::uint32_t>(i);
  }
  SortBackToFront(items);
  EXPECT_EQ(items[0].submesh, 1u);
  EXPECT_EQ(items[1].submesh, 3u);
  EXPECT_EQ(items[2].submesh, 0u);
  EXPECT_EQ(items[3].submesh, 2u);
}

// Nearest first, so what they hide fails the depth test before it is shaded; equal depths
// by shader then mesh, so state changes stay few.
TEST_F(FramePlanTest, OpaqueDrawsGoNearestFirstTiesByShaderThenMesh) {
  Material lit("lit"), unlit("unlit");
  const auto meshA = std::make_shared<Mesh>(), meshB = std::make_shared<Mesh>();
  const Mesh* first = std::min(meshA.get(), meshB.get());
  const Mesh* second = std::max(meshA.get(), meshB.get());
  const struct {
    float depth;
    const Material* material;
    const Mesh* mesh;
  } given[] = {{9, &lit, first}, {2, &unlit, first}, {5, &unlit, second}, {5, &lit, second}, {5, &unlit, first}, {-1, &lit, first}};
  std::vector<DrawItem> items;
  for (const auto& g : given) {
    DrawItem item;
    item.depth = g.depth;
    item.material = g.material;
    item.mesh = g.mesh == meshA.get() ? meshA : meshB;  // held, so the two stay apart
    items.push_back(item);
  }
  SortFrontToBack(items);
  std::vector<std::string> order;
  for (const DrawItem& item : items)
    order.push_back(std::to_string(int(item.depth)) + item.material->shader() + (item.mesh.get() == first ? "1" : "2"));
  EXPECT_EQ(order, (std::vector<std::string>{"-1lit1", "2unlit1", "5lit2", "5unlit1", "5unlit2", "9lit1"}));
}

// One mesh may hold a whole storey: each of its submeshes is placed by its own bounds.
TEST_F(FramePlanTest, ASubmeshIsOrderedByItsOwnCentreNotItsMeshs) {
  const Mesh box = primitives::Box();
  auto mesh = std::make_shared<Mesh>();
  for (const float z : {8.0f, 2.0f}) {  // the far part first in the mesh
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    mesh->submeshes.push_back({static_cast<std::uint32_t>(mesh->indices.size()), static_cast<std::uint32_t>(box.indices.size())});
    for (MeshVertex v : box.vertices) {
      v.position.z += z;
      mesh->vertices.push_back(v);
    }
    for (const std::uint32_t i : box.indices) mesh->indices.push_back(base + i);
  }
  mesh->Finish();
  EXPECT_NEAR(mesh->SubmeshBounds(0).min.z, 7.5f, 1e-6f);
  EXPECT_NEAR(mesh->SubmeshBounds(1).max.z, 2.5f, 1e-6f);
  Node& node = MeshNode("Storey", "primitive:box", "Materials/Wood", {0, 1, 0});
  node.GetComponent<MeshFilter>()->SetMesh(std::shared_ptr<const Mesh>(mesh));
  node.GetComponent<MeshRenderer>()->SetMaterials({"Materials/Wood", "Materials/Stone"});
  MeshNode("Between", "primitive:box", "Materials/Wood", {0, 0, 5});

  const FramePlan plan = Plan();
  ASSERT_EQ(plan.opaque.size(), 3u);
  EXPECT_EQ(plan.opaque[0].submesh, 1u);
  EXPECT_NEAR(plan.opaque[0].depth, 2.0f, 1e-4f);
  EXPECT_NEAR(plan.opaque[1].depth, 5.0f, 1e-4f);
  EXPECT_EQ(plan.opaque[2].submesh, 0u);
  EXPECT_NEAR(plan.opaque[2].depth, 8.0f, 1e-4f);
}

TEST_F(FramePlanTest, WhatLiesBehindTheCameraIsSkipped) {
  MeshNode("Ahead", "primitive:box", "Materials/Wood", {0, 0, 5});
  MeshNode("Behind", "primitive:box", "Materials/Wood", {0, 0, -5});
  MeshNode("FarAside", "primitive:box", "Materials/Wood", {50, 0, 5});
  EXPECT_EQ(Plan().opaque.size(), 1u);
}

// A puppet: a body box on bone "Body" at the origin and an arm box on bone "Arm" beside it
// (x from 0.5 to 1.5), both bind poses at the origin; the arm bone is a child of the body's.
struct Puppet {
  Node* root = nullptr;
  Node* arm = nullptr;
  SkinnedMeshRenderer* skin = nullptr;
};

std::shared_ptr<const Mesh> PuppetMesh(float weight) {
  Mesh body = primitives::Box();
  auto mesh = std::make_shared<Mesh>(body);
  const auto armFirst = static_cast<std::uint32_t>(mesh->vertices.size());
  for (MeshVertex v : body.vertices) {
    v.position.x += 1;
    mesh->vertices.push_back(v);
  }
  for (const std::uint32_t i : body.indices) mesh->indices.push_back(armFirst + i);
  mesh->submeshes.clear();
  mesh->Finish();
  BoneWeights onBody;
  onBody.weights = {weight, 0, 0, 0};
  BoneWeights onArm = onBody;
  onArm.bones = {1, 0, 0, 0};
  mesh->skin.assign(armFirst, onBody);
  mesh->skin.resize(mesh->vertices.size(), onArm);
  mesh->boneNames = {"Body", "Arm"};
  mesh->inverseBindMatrices = {Mat4(1), Mat4(1)};
  return mesh;
}

TEST_F(FramePlanTest, SkinnedMeshesAreCulledByTheirBonesAsTheyStand) {
  WriteContent("Materials/Skin.json", R"({"shader": "lit"})");
  const auto puppet = [&](const std::string& name, float weight) {
    Puppet made;
    made.root = &world().CreateNode(name);
    Node& body = world().CreateNode("Body", made.root);
    made.arm = &world().CreateNode("Arm", &body);
    made.skin = &made.root->AddComponent<SkinnedMeshRenderer>();
    made.skin->SetMesh(PuppetMesh(weight));
    made.skin->SetMaterials({"Materials/Skin"});
    return made;
  };
  // The camera at the origin looks along +z; 5 m ahead the view is about 5.1 m to each side.
  const struct {
    const char* what;
    Vec3 at;
    Vec3 arm;  // the arm bone's local position
    float weight;
    bool drawn;
  } cases[] = {
      {"ahead", {0, 0, 5}, {0, 0, 0}, 1, true},
      {"behind", {0, 0, -5}, {0, 0, 0}, 1, false},
      {"aside", {8, 0, 5}, {0, 0, 0}, 1, false},
      // The body aside, the arm reaching back into view: the bind pose's box lies wholly
      // outside, the arm where its bone puts it does not.
      {"aside, arm in view", {8, 0, 5}, {-5, 0, 0}, 1, true},
      {"ahead, arm out of view", {0, 0, 5}, {9, 0, 0}, 1, true},
      {"aside, arm farther out", {8, 0, 5}, {5, 0, 0}, 1, false},
      // Weights summing to a half put vertices where no bone box holds them: never culled.
      {"behind, unbounded weights", {0, 0, -5}, {0, 0, 0}, 0.5f, true},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Puppet p = puppet("Puppet" + std::to_string(index++), c.weight);
    p.root->transform().SetPosition(c.at);
    p.arm->transform().SetLocalPosition(c.arm);
    const FramePlan plan = Plan();
    if (c.drawn) {
      ASSERT_EQ(plan.opaque.size(), 1u);
      EXPECT_EQ(plan.opaque[0].paletteFirst, 0u);
      EXPECT_EQ(plan.opaque[0].paletteCount, 2u);
      ASSERT_EQ(plan.palettes.size(), 2u);
      EXPECT_NEAR(plan.palettes[1][3].x, c.at.x + c.arm.x, 1e-5f);
    } else {
      EXPECT_TRUE(plan.opaque.empty());
      EXPECT_TRUE(plan.palettes.empty()) << "a culled renderer leaves no palette";
    }
    world().DestroyImmediate(*p.root);
  }

  // One culled before one drawn: the drawn one's palette is its own.
  Puppet hidden = puppet("Hidden", 1);
  hidden.root->transform().SetPosition({0, 0, -5});
  Puppet seen = puppet("Seen", 1);
  seen.root->transform().SetPosition({1, 2, 6});
  seen.arm->transform().SetLocalPosition({0, 0, 2});  // the posed box: z from 5.5 to 8.5
  const FramePlan plan = Plan();
  ASSERT_EQ(plan.opaque.size(), 1u);
  ASSERT_EQ(plan.palettes.size(), 2u);
  EXPECT_EQ(plan.opaque[0].paletteFirst, 0u);
  EXPECT_NEAR(plan.palettes[0][3].y, 2.0f, 1e-5f);
  EXPECT_NEAR(plan.opaque[0].depth, 7.0f, 1e-4f) << "the depth of the posed box's centre";
}

TEST_F(FramePlanTest, StaticRenderersShareABatchPerMaterialLook) {
  for (int i = 0; i < 5; ++i) MeshNode("Wall" + std::to_string(i), "primitive:box", "Materials/Wood", {float(i), 0, 5}, true);
  for (int i = 0; i < 3; ++i) MeshNode("Floor" + std::to_string(i), "primitive:plane", "Materials/Stone", {float(i), -1, 5}, true);
  Node& loose = MeshNode("Loose", "primitive:box", "Materials/Wood", {0, 1, 5});

  FramePlan plan = Plan();
  ASSERT_EQ(plan.staticBatches.size(), 2u);
  EXPECT_EQ(plan.staticBatches[0]->members + plan.staticBatches[1]->members, 8u);
  EXPECT_EQ(plan.staticBatches[0]->mesh->triangleCount() + plan.staticBatches[1]->mesh->triangleCount(), 5u * 12 + 3u * 2);
  ASSERT_EQ(plan.opaque.size(), 1u);  // the non-static one draws on its own

  // The batch holds world-space vertices: the first wall spans x in [-0.5, 0.5].
  const auto& woodBatch = plan.staticBatches[0]->material.GetColor("_Color") == Vec4(1) ? *plan.staticBatches[0] : *plan.staticBatches[1];
  EXPECT_NEAR(woodBatch.mesh->bounds.min.x, -0.5f, 1e-5f);
  EXPECT_NEAR(woodBatch.mesh->bounds.max.x, 4.5f, 1e-5f);

  // Changing one wall's material splits it off into a batch of its own; moving one rebuilds.
  Node* wall = world().Find("Wall2").TryGet();
  wall->GetComponent<MeshRenderer>()->material().SetFloat("_Flat", 1);
  EXPECT_TRUE(batcher_.Update(scene_));
  EXPECT_EQ(batcher_.batches().size(), 3u);
  EXPECT_FALSE(batcher_.Update(scene_));
  wall->transform().SetPosition({20, 0, 5});
  EXPECT_TRUE(batcher_.Update(scene_));

  // Removing a static renderer leaves the batch.
  world().DestroyImmediate(loose);
  world().DestroyImmediate(*wall);
  plan = Plan();
  EXPECT_EQ(plan.staticBatches[0]->members + plan.staticBatches[1]->members, 7u);
  EXPECT_TRUE(plan.opaque.empty());
}

TEST_F(FramePlanTest, ABatcherMovedToAnotherSceneForgetsTheOldOnesRenderers) {
  Node& wall = MeshNode("Wall", "primitive:box", "Materials/Wood", {0, 0, 5}, true);
  ASSERT_TRUE(batcher_.Update(scene_));
  // Another scene that happens to be at the same static version, and the old renderers gone.
  RenderScene other(&engine_.resources());
  while (other.staticVersion() < scene_.staticVersion()) other.TouchStatic();
  world().DestroyImmediate(wall);
  EXPECT_TRUE(batcher_.Update(other));
  EXPECT_TRUE(batcher_.batches().empty());
}

TEST_F(FramePlanTest, TransparentStaticRenderersAreSortedNotBatched) {
  MeshNode("Pane1", "primitive:plane", "Materials/Glass", {0, 0, 3}, true);
  MeshNode("Pane2", "primitive:plane", "Materials/Glass", {0, 0, 6}, true);
  const FramePlan plan = Plan();
  EXPECT_TRUE(plan.staticBatches.empty());
  EXPECT_EQ(plan.transparent.size(), 2u);
}

TEST_F(FramePlanTest, MainCameraIsTheTaggedOneThenTheFlaggedOne) {
  Node& other = world().CreateNode("Other");
  auto& flagged = other.AddComponent<Camera>();
  flagged.main = true;
  EXPECT_EQ(Camera::Main(), camera_);
  camera_->node().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), &flagged);
  other.SetActive(false);
  EXPECT_EQ(Camera::Main(), camera_);
}

TEST_F(FramePlanTest, WorldToScreenPointHasYUp) {
  camera_->transform().SetPosition({0, 0, 0});
  const Vec3 centre = camera_->WorldToScreenPoint({0, 0, 10}, 1280, 720);
  EXPECT_NEAR(centre.x, 640, 1e-3);
  EXPECT_NEAR(centre.y, 360, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  EXPECT_GT(camera_->WorldToScreenPoint({0, 1, 10}, 1280, 720).y, 360);
  EXPECT_GT(camera_->WorldToScreenPoint({1, 0, 10}, 1280, 720).x, 640);  // +x is right
  EXPECT_LT(camera_->WorldToScreenPoint({0, 0, -10}, 1280, 720).z, 0);
}

// A minimum across widens the vertical angle only on screens too narrow for it, up to a cap;
// landscape screens draw with the authored angle exactly.
TEST_F(FramePlanTest, AMinimumHorizontalAngleWidensOnlyNarrowScreens) {
  camera_->fieldOfView = 60;
  EXPECT_EQ(camera_->VerticalFov(390.f / 844.f), 60) << "no minimum: the authored angle";
  camera_->minimumHorizontalFov = 45;
  struct Case {
    float aspect;
    float vertical;
  };
  for (const Case& c : {Case{1280.f / 720.f, 60}, Case{844.f / 390.f, 60}, Case{1, 60}, Case{0.75f, 60}, Case{0.6f, 69.23f},
                        Case{390.f / 844.f, 2 * 41.87f}, Case{0.2f, Camera::kMaxWidenedFov}}) {
    SCOPED_TRACE(c.aspect);
    EXPECT_NEAR(camera_->VerticalFov(c.aspect), c.vertical, 0.1f);
    const float across = 2 * glm::degrees(std::atan(std::tan(glm::radians(camera_->VerticalFov(c.aspect)) / 2) * c.aspect));
    if (c.vertical < Camera::kMaxWidenedFov) {
      EXPECT_GE(across, 45 - 1e-3f);
    }
  }
  // What is drawn agrees with the angle: a point on the screen's side edge at 45 degrees across.
  camera_->transform().SetPosition({0, 0, 0});
  const float halfAcross = std::tan(glm::radians(22.5f));
  EXPECT_NEAR(camera_->WorldToScreenPoint({10 * halfAcross, 0, 10}, 390, 844).x, 390, 0.5f);
}

}  // namespace
}  // namespace burrow::testing
