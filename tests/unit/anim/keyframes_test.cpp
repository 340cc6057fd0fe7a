#include "platform/anim/animation_clip.h"
#include "platform/engine/error.h"

#include <cmath>

#include <gtest/gtest.h>

namespace burrow {
namespace {

float YawOf(const Quat& q) { return QuatToEuler(q).y; }

TEST(Keyframes, VectorsInterpolatePerMode) {
  struct Case {
    Interpolation mode;
    float time;
    Vec3 expected;
  };
  // Keys (0, 0, 0) at 1 s and (2, 4, 6) at 3 s; cubic with zero tangents eases (smoothstep).
  const Case cases[] = {
      {Interpolation::Linear, 0.0f, {0, 0, 0}},    // before the first key: held
      {Interpolation::Linear, 1.5f, {0.5f, 1, 1.5f}},
      {Interpolation::Linear, 2.0f, {1, 2, 3}},
      {Interpolation::Linear, 9.0f, {2, 4, 6}},    // after the last key: held
      {Interpolation::Step, 2.9f, {0, 0, 0}},
      {Interpolation::Step, 3.0f, {2, 4, 6}},
      {Interpolation::CubicSpline, 1.5f, {2 * 0.15625f, 4 * 0.15625f, 6 * 0.15625f}},
      {Interpolation::CubicSpline, 2.0f, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    Keyframes<Vec3> keys;
    keys.interpolation = c.mode;
    keys.times = {1, 3};
    if (c.mode == Interpolation::CubicSpline)
      keys.values = {Vec3(0), Vec3(0), Vec3(0), Vec3(0), Vec3(2, 4, 6), Vec3(0)};
    else
      keys.values = {Vec3(0), Vec3(2, 4, 6)};
    const Vec3 got = keys.Sample(c.time);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << "mode " << static_cast<int>(c.mode) << " at " << c.time;
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << "mode " << static_cast<int>(c.mode) << " at " << c.time;
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f) << "mode " << static_cast<int>(c.mode) << " at " << c.time;
  }
}

TEST(Keyframes, CubicTangentsShapeTheCurve) {
  // A unit slope out of the first key and into the second reproduces a straight line.
  Keyframes<Vec3> keys;
  keys.interpolation = Interpolation::CubicSpline;
  keys.times = {0, 2};
  keys.values = {Vec3(0), Vec3(0), Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(0)};
  EXPECT_NEAR(keys.Sample(0.5f).x, 0.5f, 1e-5f);
  EXPECT_NEAR(keys.Sample(1.5f).x, 1.5f, 1e-5f);
}

TEST(Keyframes, RotationsSlerpAlongTheShortArc) {
  Keyframes<Quat> keys;
  keys.times = {0, 1};
  keys.values = {EulerToQuat({0, 0, 0}), EulerToQuat({0, 90, 0})};
  // Spherical: a quarter of the way is 22.5 degrees (normalised lerp would give about 21.6).
  EXPECT_NEAR(YawOf(keys.Sample(0.25f)), 22.5f, 0.01f);
  EXPECT_NEAR(YawOf(keys.Sample(0.5f)), 45.0f, 0.01f);
  EXPECT_NEAR(glm::length(keys.Sample(0.3f)), 1.0f, 1e-5f);

  // 350 to 10 degrees goes through 0, not the long way through 180.
  keys.values = {EulerToQuat({0, 350, 0}), EulerToQuat({0, 10, 0})};
  const float mid = YawOf(keys.Sample(0.5f));
  EXPECT_TRUE(mid < 0.01f || mid > 359.99f) << mid;
  EXPECT_NEAR(YawOf(keys.Sample(0.25f)), 355.0f, 0.01f);
}

TEST(Keyframes, OneKeyAndNoKey) {
  Keyframes<Vec3> one;
  one.times = {0.5f};
  one.values = {Vec3(1, 2, 3)};
  EXPECT_EQ(one.Sample(0), Vec3(1, 2, 3));
  EXPECT_EQ(one.Sample(7), Vec3(1, 2, 3));
  const Keyframes<Vec3> none;
  EXPECT_EQ(none.Sample(1), Vec3(0));
}

TEST(AnimationClipEvents, AddedInTimeOrderAndClampedToTheEnd) {
  auto data = std::make_shared<ClipData>();
  data->name = "Clip";
  data->length = 1;
  data->events = {{"Asset", 0.5f, ""}};
  AnimationClip clip(data);
  clip.AddEvent({"Late", 4.0f, ""});   // past the end: fires at the end
  clip.AddEvent({"Early", 0.1f, ""});
  clip.AddEvent({"Second", 0.5f, ""});  // same time as "Asset": after it
  std::vector<std::string> order;
  for (const auto& e : clip.events()) order.push_back(e.functionName + "@" + std::to_string(e.time));
  EXPECT_EQ(order, (std::vector<std::string>{"Early@0.100000", "Asset@0.500000", "Second@0.500000", "Late@1.000000"}));
  EXPECT_THROW(clip.AddEvent({"Bad", -0.1f, ""}), EngineError);
  EXPECT_THROW(clip.AddEvent({"Bad", std::nanf(""), ""}), EngineError);
  EXPECT_EQ(data->events.size(), 1u) << "the shared asset is untouched";
  clip.ResetEvents();
  EXPECT_EQ(clip.events().size(), 1u);
}

}  // namespace
}  // namespace burrow
