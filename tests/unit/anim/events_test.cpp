#include "anim_fixture.h"

#include "platform/engine/world.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Thrower : public Component {
  BURROW_COMPONENT(Thrower)
 public:
  Thrower() {
    OnMessage("Step", [] { throw EngineError("boom"); });
  }
};

class AnimationEventTest : public AnimTest {
 protected:
  // A rig whose listener hears the test clips' events; StateIndex 2 has no transition, so
  // Play() alone decides the state.
  Node& ListeningRig() {
    Node& rig = Rig();
    listener_ = &rig.AddComponent<Listener>();
    for (const char* method : {"Step", "DoorEnd", "Begin", "OpenDoorEvent"}) listener_->Listen(method);
    AnimatorOf(rig).SetInteger("StateIndex", 2);
    return rig;
  }
  Listener* listener_ = nullptr;
};

TEST_F(AnimationEventTest, LoopingClipFiresOncePerLoopWhateverTheStepSize) {
  // Walk loops every second with "Step" at 0.5 s: three seconds pass it three times.
  struct Case {
    float dt;
    int steps;
  };
  // An "End" event at the loop's very end fires at 1, 2 and 3 s: once per loop, never
  // twice where one loop meets the next. 0.5 s steps land exactly on both events; 3 s is one
  // step for all.
  for (const Case c : {Case{1 / 60.0f, 180}, Case{0.25f, 12}, Case{0.5f, 6}, Case{1.0f, 3}, Case{3.0f, 1}, Case{0.65f, 5}}) {
    Node& rig = ListeningRig();
    listener_->Listen("End");
    Animator& animator = AnimatorOf(rig);
    EXPECT_TRUE(animator.runtimeAnimatorController().AddEvent("Walk", {"End", 1.0f, ""}));
    animator.Play("Walk");
    for (int i = 0; i < c.steps; ++i) animator.Step(c.dt);
    EXPECT_EQ(listener_->Count("Step"), 3) << "dt " << c.dt;
    EXPECT_EQ(listener_->Count("End"), 3) << "dt " << c.dt;
    EXPECT_EQ(listener_->heard.front(), "Step:left") << "the string argument is passed";
    world().DestroyImmediate(rig);
  }
}

TEST_F(AnimationEventTest, OneShotEndEventFiresOnceAndAnEventAtZeroOnEntry) {
  Node& rig = ListeningRig();
  Animator& animator = AnimatorOf(rig);
  AnimationClip* clip = animator.runtimeAnimatorController().FindClip("OpenDoor");
  ASSERT_NE(clip, nullptr);
  clip->AddEvent({"Begin", 0, ""});

  animator.Play("OpenDoor");
  animator.Step(0);  // entering passes time 0 even without time going by
  EXPECT_THAT(listener_->heard, ElementsAre("Begin"));
  for (int i = 0; i < 10; ++i) animator.Step(0.1f);  // reaches the end (0.5 s) and holds there
  EXPECT_THAT(listener_->heard, ElementsAre("Begin", "DoorEnd"));

  animator.Play("OpenDoor");  // a second pass fires both again
  animator.Step(0.5f);
  animator.Step(0.5f);
  EXPECT_THAT(listener_->heard, ElementsAre("Begin", "DoorEnd", "Begin", "DoorEnd"));
}

TEST_F(AnimationEventTest, RuntimeEventEndsTheDoorClipOncePerPassAndStaysWithItsAnimator) {
  Node& rabbit = ListeningRig();
  Animator& animator = AnimatorOf(rabbit);
  animator.SetInteger("StateIndex", 0);
  int opened = 0;
  listener_->onHeard = [&](std::string_view method) {
    if (method != "OpenDoorEvent") return;
    ++opened;
    animator.SetInteger("StateIndex", 0);  // back to standing, as the player's handler does
  };
  // The game's way: walk the controller's clips, add to the first of that name, rebind.
  for (AnimationClip& clip : animator.runtimeAnimatorController().animationClips())
    if (clip.name() == "OpenDoor") {
      clip.AddEvent({"OpenDoorEvent", 0.07f, ""});
      break;
    }
  animator.Rebind();

  Node& other = ListeningRig();
  Listener* otherListener = listener_;
  Animator& otherAnimator = AnimatorOf(other);
  EXPECT_EQ(otherAnimator.runtimeAnimatorController().FindClip("OpenDoor")->events().size(), 1u)
      << "the other rabbit's clip has only the asset's own event";

  for (int pass = 1; pass <= 2; ++pass) {
    animator.SetInteger("StateIndex", 3);
    otherAnimator.SetInteger("StateIndex", 3);
    Frames(4);  // 4/60 s: not yet at 0.07 s
    EXPECT_EQ(opened, pass - 1);
    EXPECT_EQ(animator.currentStateName(), "OpenDoor");
    Frames(1);  // 5/60 s passes 0.07 s
    EXPECT_EQ(opened, pass);
    Frames(60);
    EXPECT_EQ(opened, pass) << "exactly once per pass";
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_EQ(otherAnimator.currentStateName(), "OpenDoor") << "nothing sent the other rabbit back";
    otherAnimator.SetInteger("StateIndex", 0);
    Frames(1);
  }
  EXPECT_EQ(otherListener->Count("OpenDoorEvent"), 0);
  EXPECT_EQ(otherListener->Count("DoorEnd"), 2) << "it played its door clip to the end both times";
}

TEST_F(AnimationEventTest, ThrowingHandlerIsContainedAndOthersStillHear) {
  Node& rig = ListeningRig();
  rig.AddComponent<Thrower>();
  Listener& late = rig.AddComponent<Listener>();  // added after the thrower
  late.Listen("Step");
  Animator& animator = AnimatorOf(rig);
  animator.SetInteger("StateIndex", 1);
  Frames(60 * 2 + 1);  // walk passes 0.5 and 1.5
  EXPECT_EQ(listener_->Count("Step"), 2);
  EXPECT_EQ(late.Count("Step"), 2);
  EXPECT_THAT(log_.Matching("[error]"),
              ElementsAre("[error] animation event Step of Thrower on 'Rabbit' failed: boom",
                          "[error] animation event Step of Thrower on 'Rabbit' failed: boom"));
}

TEST_F(AnimationEventTest, EventWithoutReceiverIsReported) {
  Node& rig = Rig();
  Animator& animator = AnimatorOf(rig);
  animator.SetInteger("StateIndex", 1);
  Frames(40);
  EXPECT_THAT(log_.Matching("[error]"),
              ElementsAre("[error] animation event Step of clip \"Walk\" on 'Rabbit': no component handles it"));
}

TEST_F(AnimationEventTest, HandlerThatDestroysTheAnimatorEndsTheDispatch) {
  Node& rig = ListeningRig();
  Animator& animator = AnimatorOf(rig);
  animator.runtimeAnimatorController().FindClip("Walk")->AddEvent({"Step", 0.6f, "second"});
  listener_->onHeard = [&](std::string_view) { world().DestroyImmediate(animator); };
  animator.Play("Walk");
  Frames(1);
  animator.Step(1.0f);  // passes both events; the first handler removes the animator
  EXPECT_THAT(listener_->heard, ElementsAre("Step:left"));
  Frames(2);
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

TEST_F(AnimationEventTest, RebindWhileDispatchingStopsTheRest) {
  Node& rig = ListeningRig();
  Animator& animator = AnimatorOf(rig);
  animator.runtimeAnimatorController().FindClip("Walk")->AddEvent({"Step", 0.6f, "second"});
  listener_->onHeard = [&](std::string_view) { animator.Rebind(); };
  animator.Play("Walk");
  animator.Step(1.0f);
  EXPECT_THAT(listener_->heard, ElementsAre("Step:left"));
  EXPECT_EQ(animator.currentStateName(), "Idle");
}

}  // namespace
}  // namespace burrow::testing
