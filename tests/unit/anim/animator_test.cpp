#include "anim_fixture.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

using ::testing::HasSubstr;

constexpr float kDt = 1.0f / 60.0f;

class AnimatorTest : public AnimTest {};

TEST_F(AnimatorTest, ParameterChangeCrossFadesToTheMatchingClip) {
  Node& rig = Rig();
  Animator& animator = AnimatorOf(rig);
  Transform& body = Bone(rig, "Body");
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Idle");

  animator.SetInteger("StateIndex", 1);
  Frames(6);  // 0.1 s into "Walk" (x = t), half way through the 0.2 s fade from Idle (x = 0)
  EXPECT_EQ(animator.currentStateName(), "Walk");
  EXPECT_TRUE(animator.isInTransition());
  EXPECT_NEAR(body.localPosition().x, 0.5f * 0.1f, 1e-4f);

  Frames(6);  // fade over: the walk pose alone
  EXPECT_FALSE(animator.isInTransition());
  EXPECT_NEAR(body.localPosition().x, 0.2f, 1e-4f);

  // Back to Idle: the same fade the other way, from the walk that keeps playing.
  animator.SetInteger("StateIndex", 0);
  Frames(6);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_NEAR(body.localPosition().x, 0.5f * 0.3f, 1e-4f);
  Frames(6);
  EXPECT_NEAR(body.localPosition().x, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, InterruptedFadeContinuesFromTheShownPose) {
  Node& rig = Rig();
  Animator& animator = AnimatorOf(rig);
  Transform& body = Bone(rig, "Body");
  animator.SetInteger("StateIndex", 2);  // a value no transition tests
  animator.Play("Walk");
  animator.Step(0.5f);
  EXPECT_NEAR(body.localPosition().x, 0.5f, 1e-5f);
  animator.CrossFade("Idle", 0.2f);
  animator.Step(0.1f);  // half way: walk at 0.6, idle at 0 -> 0.3
  EXPECT_NEAR(body.localPosition().x, 0.3f, 1e-5f);
  animator.CrossFade("Broken", 0.2f);  // fades from the frozen 0.3, not from the walk
  animator.Step(0.1f);                 // Broken has x = 0 (it moves z): 0.3 -> 0.15
  EXPECT_NEAR(body.localPosition().x, 0.15f, 1e-5f);
  animator.Step(0.1f);
  EXPECT_NEAR(body.localPosition().x, 0.0f, 1e-5f);
  EXPECT_NEAR(body.localPosition().z, 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, OneShotHoldsItsLastPoseAndAtEndTransitionsLeaveIt) {
  Node& rig = Rig();
  Animator& animator = AnimatorOf(rig);
  Transform& arm = Bone(rig, "Arm");
  Transform& body = Bone(rig, "Body");

  animator.SetInteger("StateIndex", 2);
  animator.Play("OpenDoor");
  animator.Step(0.25f);
  EXPECT_NEAR(arm.localEulerAngles().y, 45.0f, 1e-3f);
  animator.Step(1.0f);
  EXPECT_NEAR(arm.localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(animator.currentClipTime(), 0.5f);
  animator.Step(1.0f);
  EXPECT_EQ(animator.currentStateName(), "OpenDoor") << "no transition leaves it: it holds";
  EXPECT_NEAR(arm.localEulerAngles().y, 90.0f, 1e-3f);

  // "Hop" leaves for "Walk" by itself once its clip has played to the end.
  animator.SetInteger("StateIndex", 4);
  animator.Step(0.1f);
  EXPECT_EQ(animator.currentStateName(), "Hop");
  EXPECT_NEAR(body.localPosition().y, 0.4f, 1e-5f);
  // The arm is not animated by Hop: it goes back to its rest pose.
  EXPECT_NEAR(arm.localEulerAngles().y, 0.0f, 1e-3f);
  animator.SetInteger("StateIndex", 2);  // no transition on 2: stays in Hop until its end
  animator.Step(0.2f);
  EXPECT_EQ(animator.currentStateName(), "Hop");
  animator.Step(kDt);
  EXPECT_EQ(animator.currentStateName(), "Walk");
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartTheCurrentState) {
  Node& rig = Rig();
  Animator& animator = AnimatorOf(rig);
  animator.SetInteger("StateIndex", 1);
  for (int i = 0; i < 30; ++i) animator.Step(kDt);
  EXPECT_EQ(animator.currentStateName(), "Walk");
  EXPECT_NEAR(animator.currentClipTime(), 0.5f, 1e-4f) << "the walk kept playing while StateIndex stayed 1";
}

TEST_F(AnimatorTest, MissingBonesAreSkippedAndDestroyedBonesIgnored) {
  Node& rig = Rig();
  Animator& animator = AnimatorOf(rig);
  Transform& body = Bone(rig, "Body");
  animator.SetInteger("StateIndex", 2);
  animator.Play("Broken");  // animates "Tail", which the rig lacks, and "Body"
  animator.Step(0.5f);
  EXPECT_NEAR(body.localPosition().z, 0.5f, 1e-5f);
  EXPECT_TRUE(log_.Contains("[info] animator on 'Rabbit': no bone \"Tail\" for clip \"Broken\"; its curves are skipped"));
  EXPECT_THAT(log_.Matching("[error]"), ::testing::IsEmpty());

  world().DestroyImmediate(Bone(rig, "Arm").node());
  animator.Play("OpenDoor");
  animator.Step(0.25f);  // its one bone is gone: nothing to write, nothing breaks
  world().DestroyImmediate(body.node());
  animator.Play("Walk");
  animator.Step(0.25f);
  EXPECT_EQ(animator.currentStateName(), "Walk");
}

TEST_F(AnimatorTest, RebindPicksUpBonesAddedLaterAndRestartsTheDefaultState) {
  Node& rig = world().CreateNode("Rabbit");
  Animator& animator = rig.AddComponent<Animator>();
  animator.SetController("Animations/TestController");
  animator.SetInteger("StateIndex", 2);
  animator.Play("Walk");
  animator.Step(0.25f);  // no "Body" yet
  Node& body = world().CreateNode("Body", &rig);
  animator.Step(0.25f);
  EXPECT_EQ(body.transform().localPosition().x, 0.0f) << "bound before it existed";

  animator.SetInteger("StateIndex", 1);
  animator.Rebind();
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_EQ(animator.GetInteger("StateIndex"), 1) << "parameters survive a rebind";
  animator.Step(0.1f);  // the parameter takes it to Walk again, fading from Idle
  for (int i = 0; i < 6; ++i) animator.Step(0.05f);
  EXPECT_EQ(animator.currentStateName(), "Walk");
  EXPECT_NEAR(body.transform().localPosition().x, 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, ScaledTimeAndSpeedDriveThePlayback) {
  Node& rig = Rig();
  Animator& animator = AnimatorOf(rig);
  animator.SetInteger("StateIndex", 1);
  Frames(30);
  EXPECT_NEAR(animator.currentClipTime(), 0.5f, 1e-4f);
  engine_.time().SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(animator.currentClipTime(), 0.5f, 1e-4f) << "a stopped clock stops the animation";
  engine_.time().SetTimeScale(1);
  animator.SetSpeed(2);
  Frames(6);
  EXPECT_NEAR(animator.currentClipTime(), 0.7f, 1e-4f);
  EXPECT_THROW(animator.SetSpeed(-1), EngineError);
}

TEST_F(AnimatorTest, DisabledAnimatorsAndInactiveNodesDoNotPlay) {
  Node& rig = Rig();
  Animator& animator = AnimatorOf(rig);
  animator.SetInteger("StateIndex", 1);
  animator.SetEnabled(false);
  Frames(30);
  EXPECT_EQ(animator.currentClipTime(), 0.0f);
  animator.SetEnabled(true);
  rig.SetActive(false);
  Frames(30);
  EXPECT_EQ(animator.currentClipTime(), 0.0f);
  rig.SetActive(true);
  Frames(30);
  EXPECT_NEAR(animator.currentClipTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownNamesFailCleanly) {
  Node& rig = Rig();
  Animator& animator = AnimatorOf(rig);
  EXPECT_TRUE(animator.HasParameter("StateIndex"));
  EXPECT_FALSE(animator.HasParameter("StartIndex"));
  EXPECT_THROW(animator.SetInteger("StartIndex", 1), EngineError);
  EXPECT_THROW(animator.GetInteger("StartIndex"), EngineError);
  EXPECT_THROW(animator.Play("Dance"), EngineError);
  EXPECT_FALSE(animator.runtimeAnimatorController().AddEvent("Dance", {"DanceOverEvent", 0.1f, ""}));

  Animator& bare = world().CreateNode("Bare").AddComponent<Animator>();
  EXPECT_THROW(bare.SetInteger("StateIndex", 1), EngineError);
  EXPECT_THROW(bare.runtimeAnimatorController(), EngineError);
  bare.Rebind();
  bare.Step(kDt);  // nothing to play, nothing breaks
  EXPECT_THROW(bare.SetController("Animations/Nowhere"), EngineError);

  // Inside a frame the failure is the caller's step, logged, and the frame goes on.
  auto& caller = rig.AddComponent<Recorder>();
  caller.onUpdate = [&] { animator.SetInteger("StartIndex", 2); };
  Frames(1);
  EXPECT_THAT(log_.Matching("[error]"),
              ::testing::ElementsAre(HasSubstr("Update of Recorder on 'Rabbit' failed: animator on 'Rabbit' has no parameter \"StartIndex\"")));
}

}  // namespace
}  // namespace burrow::testing
