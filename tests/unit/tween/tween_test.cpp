/*
 * Runs tweens through engine frames and checks the values they write, when they complete and what
 * ends them early. A call to Fade or To only registers the tween; the system moves it in later
 * frames, reading and writing through the target's accessors. The fixture installs the system
 * before any test body, and the tests use its count to see that ended tweens are gone. Small fake
 * components take the place of real panels and images.
 */
#include "platform/tween/tween.h"
#include "platform/tween/tween_module.h"

#include "../engine/engine_fixture.h"

namespace burrow::testing {
namespace {


// Stand-ins with the two alpha shapes the fades accept.
class FakeGroup : public Component {
  BURROW_COMPONENT(FakeGroup)
 public:
  float alpha() const { return alpha_; }
  // Stores the value as given, without clamping, so a clamped alpha in a test must come from the
  // fade.
  void SetAlpha(float alpha) {
    alpha_ = alpha;
    ++writes;
  }
  // Counts the calls of SetAlpha, which shows a write even when it did not change the value.
  int writes = 0;

 private:
  float alpha_ = 0;
};

// Has no alpha of its own, only a colour, so a fade must read the colour, change w and write it
// back.
class FakeImage : public Component {
  BURROW_COMPONENT(FakeImage)
 public:
  Vec4 color() const { return color_; }
  void SetColor(const Vec4& color) { color_ = color; }

 private:
  // The three colour channels differ, so one that is overwritten or swapped shows up.
  Vec4 color_{0.2f, 0.4f, 0.6f, 1.0f};
};

class TweenTest : public EngineTest {
 protected:
  // Fade takes no system argument, so one must be installed before the first call.
  TweenTest() : tweens_(tween::InstallTween(engine_)) {}

  FakeGroup& Group(const std::string& name) { return world().CreateNode(name).AddComponent<FakeGroup>(); }

  tween::TweenSystem& tweens_;
};

// Frame 29 is at 29/30 without completion, frame 30 completes, and 60 more do not complete again.
// At scale 0.5, 30 frames are 0.25 s, half of the fade.
TEST_F(TweenTest, FadeRunsOnScaledTimeAndCompletesOnce) {
  struct Case {
    float timeScale;
    int frames;
    float alpha;
    int completions;
  };
  // 0.5 s at 1/60 s a frame is 30 frames after the frame that starts it.
  const Case cases[] = {
      {1, 15, 0.5f, 0}, {1, 29, 29 / 30.0f, 0}, {1, 30, 1, 1}, {1, 90, 1, 1}, {0, 90, 0, 0}, {0.5f, 30, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << ", frames " << c.frames);
    FakeGroup& group = Group("Panel");
    engine_.time().SetTimeScale(c.timeScale);
    int completions = 0;
    const tween::Tween fade = tween::Fade(group, 1.0f, 0.5f, [&] { ++completions; });
    EXPECT_EQ(group.writes, 0) << "nothing moves before the next frame";
    Frames(c.frames);
    EXPECT_NEAR(group.alpha(), c.alpha, 1e-4f);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(fade.active(), c.completions == 0);
    // Some rows end in mid-fade. The tween has to go before `completions`, which its callback
    // holds by reference, goes out of scope.
    tweens_.KillAll();
    world().Destroy(group.node());
    Frames(1);
  }
}

// 15 frames bring alpha from 1 to 0.5, the 100 paused ones leave it there, and 15 more finish the
// fade. Paused time is not made up for on resuming.
TEST_F(TweenTest, PausedFadeResumesWhereItStopped) {
  FakeGroup& group = Group("Panel");
  group.SetAlpha(1);
  bool done = false;
  tween::Fade(group, 0.0f, 0.5f, [&] { done = true; });
  Frames(15);
  engine_.time().SetTimeScale(0);
  Frames(100);
  EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
  EXPECT_FALSE(done);
  engine_.time().SetTimeScale(1);
  Frames(15);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
}

TEST_F(TweenTest, UnscaledTweenGoesOnWhilePaused) {
  FakeGroup& group = Group("Panel");
  engine_.time().SetTimeScale(0);
  bool done = false;
  // Setting this on the returned tween is in time, since nothing moves before the next frame.
  tween::Fade(group, 1.0f, 0.5f, [&] { done = true; }).SetUnscaled(true);
  Frames(30);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
}

// The last check is exact on all four channels, so the colour may not drift over 30 read and write
// rounds.
TEST_F(TweenTest, ImageFadeChangesOnlyTheAlphaChannel) {
  FakeImage& image = world().CreateNode("Logo").AddComponent<FakeImage>();
  tween::Fade(image, 0.0f, 0.5f).SetEase(tween::Ease::InQuad);
  Frames(15);
  EXPECT_NEAR(image.color().w, 0.75f, 1e-4f);  // 1 - 0.5^2
  Frames(15);
  EXPECT_EQ(image.color(), Vec4(0.2f, 0.4f, 0.6f, 0.0f));
}

// The target is gone a third of the way through. Its tween leaves without completion and without
// an error line, and the neighbour finishes as if nothing had happened.
TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  FakeGroup& doomed = Group("Doomed");
  FakeGroup& other = Group("Other");
  bool doomedDone = false;
  bool otherDone = false;
  const tween::Tween fade = tween::Fade(doomed, 1.0f, 0.5f, [&] { doomedDone = true; });
  tween::Fade(other, 1.0f, 0.5f, [&] { otherDone = true; });
  Frames(10);
  world().Destroy(doomed.node());
  Frames(40);
  EXPECT_FALSE(doomedDone);
  EXPECT_FALSE(fade.active());
  EXPECT_TRUE(otherDone);
  EXPECT_EQ(tweens_.count(), 0u);
  EXPECT_TRUE(log_.Lines().empty());
}

// Both fades complete in frame 30 and the throwing one is first. The final value is written before
// the callback runs, so the panel is fully shown even though its completion failed.
TEST_F(TweenTest, ThrowingCompletionIsContainedAndOthersGoOn) {
  FakeGroup& first = Group("PausePanel");
  FakeGroup& second = Group("GameWinPanel");
  bool secondDone = false;
  tween::Fade(first, 1.0f, 0.5f, [] { throw EngineError("handle to a destroyed panel"); });
  tween::Fade(second, 1.0f, 0.5f, [&] { secondDone = true; });
  Frames(30);
  EXPECT_TRUE(secondDone);
  EXPECT_FLOAT_EQ(first.alpha(), 1.0f);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                              "[error] tween completion of FakeGroup on 'PausePanel' failed: handle to a destroyed panel"}));
  Frames(1);
  EXPECT_EQ(tweens_.count(), 0u);
}

// Pause, then continue before the fade-in ends: the fade-in's completion (which freezes
// the game) must not run after the fade-out has started.
TEST_F(TweenTest, NewFadeOnTheSameTargetReplacesTheRunningOne) {
  FakeGroup& panel = Group("PausePanel");
  tween::Fade(panel, 1.0f, 0.5f, [&] { engine_.time().SetTimeScale(0); });
  Frames(12);
  bool hidden = false;
  tween::Fade(panel, 0.0f, 0.5f, [&] { hidden = true; });
  Frames(30);
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
  EXPECT_TRUE(hidden);
  EXPECT_FLOAT_EQ(panel.alpha(), 0.0f);
}

// A running tween is known by its target and its key together. Those that finish in the same frame
// complete in the order they were started, as the last check shows.
TEST_F(TweenTest, SeveralTweensRunAtOnce) {
  FakeGroup& a = Group("A");
  FakeGroup& b = Group("B");
  float scale = 1;
  FakeGroup& owner = Group("Owner");
  std::vector<std::string> order;
  tween::Fade(a, 1.0f, 0.25f, [&] { order.push_back("a"); });
  tween::Fade(b, 1.0f, 0.5f, [&] { order.push_back("b"); });
  // Two properties of one target with different keys do not replace each other.
  tweens_.To(Handle<Object>(&owner), {"scale", [&] { return scale; }, [&](float v) { scale = v; }}, 3.0f, 0.5f)
      .OnComplete([&] { order.push_back("scale"); });
  tween::Fade(owner, 1.0f, 0.5f, [&] { order.push_back("owner"); });
  EXPECT_EQ(tweens_.count(), 4u);
  Frames(15);
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));
  EXPECT_NEAR(b.alpha(), 0.5f, 1e-4f);
  EXPECT_NEAR(scale, 2.0f, 1e-4f);
  Frames(15);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "scale", "owner"}));
}

TEST_F(TweenTest, ChainedFadeStartsInTheFrameAfterTheCompletion) {
  FakeGroup& logo = Group("Logo");
  bool out = false;
  // The inner fade is started from a completion on the same target. It must not be mistaken for
  // the one just ending, and it first moves in frame 31, so it completes in frame 60.
  tween::Fade(logo, 1.0f, 0.5f, [&] { tween::Fade(logo, 0.0f, 0.5f, [&] { out = true; }); });
  Frames(30);
  EXPECT_FLOAT_EQ(logo.alpha(), 1.0f);
  Frames(29);
  EXPECT_FALSE(out);
  Frames(1);
  EXPECT_TRUE(out);
  EXPECT_FLOAT_EQ(logo.alpha(), 0.0f);
}

TEST_F(TweenTest, KillEndsWithOrWithoutCompletion) {
  FakeGroup& a = Group("A");
  FakeGroup& b = Group("B");
  int aDone = 0;
  int bDone = 0;
  tween::Tween fadeA = tween::Fade(a, 1.0f, 0.5f, [&] { ++aDone; });
  tween::Fade(b, 1.0f, 0.5f, [&] { ++bDone; });
  Frames(5);
  // A plain Kill leaves the value where it is, here 5/30 of the way, and skips the completion.
  fadeA.Kill();
  // With true, the tween jumps to its end value and completes inside this call, not in the next
  // frame. The result is the number of tweens ended.
  EXPECT_EQ(tweens_.Kill(b, true), 1);
  EXPECT_FLOAT_EQ(b.alpha(), 1.0f);
  EXPECT_EQ(bDone, 1);
  const float frozen = a.alpha();
  Frames(40);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_FLOAT_EQ(a.alpha(), frozen);
  fadeA.Kill(true);  // already over: nothing more happens
  EXPECT_EQ(aDone, 0);
}

// A duration of 0 must not lead to a division by zero. It still waits for a frame like other
// tweens, so the callback does not run inside Fade.
TEST_F(TweenTest, ZeroDurationLandsAtTheNextFrame) {
  FakeGroup& group = Group("Panel");
  bool done = false;
  tween::Fade(group, 2.0f, 0.0f, [&] { done = true; });  // alpha is clamped to 1
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
}

// Refused in turn are a target value that is not a number, an endless duration, a null target and
// a missing getter. The count at the end shows that a refused request leaves no tween behind.
TEST_F(TweenTest, BadRequestsRaiseEngineErrors) {
  FakeGroup& group = Group("Panel");
  EXPECT_THROW(tween::Fade(group, std::nanf(""), 0.5f), EngineError);
  EXPECT_THROW(tween::Fade(group, 1.0f, INFINITY), EngineError);
  EXPECT_THROW(tweens_.To(Handle<Object>(), {"x", [] { return 0.0f; }, [](float) {}}, 1, 1), EngineError);
  EXPECT_THROW(tweens_.To(Handle<Object>(&group), {"x", {}, [](float) {}}, 1, 1), EngineError);
  EXPECT_EQ(tweens_.count(), 0u);
}

// The setter throws at its first write and the tween is dropped there, so 40 frames give one line
// and not 40. A failed tween does not count as completed.
TEST_F(TweenTest, FailingSetterEndsThatTweenWithAnErrorLine) {
  FakeGroup& group = Group("Panel");
  bool done = false;
  tweens_.To(Handle<Object>(&group), {"broken", [] { return 0.0f; }, [](float) { throw EngineError("no material"); }},
             1, 0.5f)
      .OnComplete([&] { done = true; });
  Frames(40);
  EXPECT_FALSE(done);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"[error] tween of FakeGroup on 'Panel' failed: no material"}));
}

// Needs no engine, as Evaluate depends only on its arguments. Input above 1 is held at 1, and
// since each curve never falls between its ends at 0 and 1, it cannot overshoot at the sampled
// points. The slack of 1e-6 is for float rounding.
TEST(TweenEase, EndsAreFixedAndCurvesStayInRange) {
  using tween::Ease;
  for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                    Ease::InOutCubic, Ease::InOutSine}) {
    EXPECT_NEAR(tween::Evaluate(ease, 0), 0, 1e-6f);
    EXPECT_NEAR(tween::Evaluate(ease, 1), 1, 1e-6f);
    EXPECT_NEAR(tween::Evaluate(ease, 2), 1, 1e-6f);
    float last = 0;
    for (int i = 1; i <= 20; ++i) {
      const float v = tween::Evaluate(ease, i / 20.0f);
      EXPECT_GE(v, last - 1e-6f);
      last = v;
    }
  }
}

}  // namespace
}  // namespace burrow::testing
