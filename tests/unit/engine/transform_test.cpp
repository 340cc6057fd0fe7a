/*
 * Checks the transform of scene nodes: rotation conventions, Euler angles read back from
 * quaternions, and poses composed through parents. Nodes come from the world that the fixture
 * supplies, and poses are set in one space and read in the other, so a wrong conversion shows up
 * as a wrong number. The later tests cover reparenting, sibling order and the quaternion helpers.
 * Angles are in degrees and floats are compared within a tolerance.
 */
#include "engine_fixture.h"

namespace burrow::testing {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, PositiveYawTurnsForwardTowardRightAndPitchLooksDown) {
  Transform& t = world().CreateNode("A").transform();
  // Unrotated forward is +z, and a yaw of 90 carries it to +x. The calls below replace the
  // rotation rather than add to it, so the three axes are tested apart.
  t.SetEulerAngles({0, 90, 0});
  ExpectNear(t.forward(), {1, 0, 0});
  t.SetEulerAngles({90, 0, 0});
  ExpectNear(t.forward(), {0, -1, 0});
  t.SetEulerAngles({0, 0, 90});
  ExpectNear(t.right(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},   {{-10, -90, 0}, {350, 270, 0}},
      {{0, 450, 0}, {0, 90, 0}},    {{45, 180, 270}, {45, 180, 270}}, {{0, -0.0001f, 0}, {0, 359.9999f, 0}},
      {{89, 30, 0}, {89, 30, 0}},   {{300, 10, 20}, {300, 10, 20}},
  };
  Transform& t = world().CreateNode("A").transform();
  for (const Case& c : cases) {
    t.SetLocalEulerAngles(c.in);
    const Vec3 e = t.localEulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
      // The range is checked separately because the tolerance below would accept 360.0 for
      // 359.9999.
      EXPECT_GE(e[axis], 0.0f);
      EXPECT_LT(e[axis], 360.0f);
    }
    ExpectNear(e, c.out, 2e-3f);
  }
}

// At a pitch of 90, yaw and roll turn about the same axis, so the angles read back may differ from
// 30 and 40. The rotations are compared instead, by absolute dot product, since q and -q are the
// same rotation.
TEST_F(TransformTest, GimbalLockStillReproducesTheRotation) {
  Transform& t = world().CreateNode("A").transform();
  t.SetLocalEulerAngles({90, 30, 40});
  const Quat before = t.localRotation();
  t.SetLocalEulerAngles(t.localEulerAngles());
  EXPECT_NEAR(std::abs(glm::dot(before, t.localRotation())), 1.0f, 1e-4f);
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  Node& parent = world().CreateNode("Parent");
  Node& child = world().CreateNode("Child", &parent);
  parent.transform().SetPosition({1, 2, 3});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});
  // Scale, then rotation, then translation: (0,0,1) doubles to (0,0,2), the yaw turns it to
  // (2,0,0), and adding (1,2,3) gives (3,2,3).
  ExpectNear(child.transform().position(), {3, 2, 3});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  // Moving the parent moves the child (cached poses are invalidated).
  parent.transform().SetPosition({0, 0, 0});
  ExpectNear(child.transform().position(), {2, 0, 0});
  child.transform().SetPosition({0, 5, 0});
  // Setting a world position divides out the parent's scale: 5 / 2 = 2.5.
  ExpectNear(child.transform().localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalPlacement) {
  Node& a = world().CreateNode("A");
  a.transform().SetPosition({10, 0, 0});
  a.transform().SetEulerAngles({0, 90, 0});
  Node& keepWorld = world().CreateNode("KeepWorld");
  keepWorld.transform().SetPosition({1, 1, 1});
  keepWorld.transform().SetEulerAngles({0, 45, 0});
  Node& keepLocal = world().CreateNode("KeepLocal");
  keepLocal.transform().SetPosition({1, 1, 1});

  keepWorld.SetParent(&a, true);
  ExpectNear(keepWorld.transform().position(), {1, 1, 1});
  ExpectNear(keepWorld.transform().eulerAngles(), {0, 45, 0}, 1e-3f);
  // Local yaw is world yaw less the parent's: 45 - 90 = -45, read back as 315.
  ExpectNear(keepWorld.transform().localEulerAngles(), {0, 315, 0}, 1e-3f);

  keepLocal.SetParent(&a, false);
  ExpectNear(keepLocal.transform().localPosition(), {1, 1, 1});
  // The parent's yaw turns local (1,1,1) into (1,1,-1), then its position adds 10 to x.
  ExpectNear(keepLocal.transform().position(), {11, 1, -1});

  keepWorld.SetParent(nullptr, true);
  ExpectNear(keepWorld.transform().position(), {1, 1, 1});
  EXPECT_EQ(keepWorld.parent(), nullptr);
  // keepLocal is already a child of a, so this would close a cycle.
  EXPECT_THROW(a.SetParent(&keepLocal), EngineError);
}

TEST_F(TransformTest, ChildrenKeepOrderAndSiblingIndexMoves) {
  Node& parent = world().CreateNode("P");
  Node& a = world().CreateNode("a", &parent);
  Node& b = world().CreateNode("b", &parent);
  Node& c = world().CreateNode("c", &parent);
  c.SetAsFirstSibling();
  EXPECT_EQ(parent.children(), (std::vector<Node*>{&c, &a, &b}));
  a.SetAsLastSibling();
  EXPECT_EQ(parent.children(), (std::vector<Node*>{&c, &b, &a}));
  EXPECT_EQ(b.siblingIndex(), 1u);
  EXPECT_THROW(parent.child(3), EngineError);
}

TEST_F(TransformTest, QuaternionLerpAndSlerpClampT) {
  const Quat a = EulerToQuat({0, 0, 0});
  const Quat b = EulerToQuat({0, 90, 0});
  EXPECT_NEAR(QuatToEuler(Lerp(a, b, 2.0f)).y, 90, 1e-3);
  EXPECT_NEAR(QuatToEuler(Slerp(a, b, -1.0f)).y, 0, 1e-3);
  EXPECT_NEAR(QuatToEuler(Slerp(a, b, 0.5f)).y, 45, 1e-3);
  EXPECT_TRUE(ApproxEqual({1, 2, 3}, {1, 2, 3.000001f}));
  EXPECT_FALSE(ApproxEqual({1, 2, 3}, {1, 2, 3.001f}));
}

}  // namespace
}  // namespace burrow::testing
