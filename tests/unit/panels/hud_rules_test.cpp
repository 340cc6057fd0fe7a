// The HUD's clocks on their own: the countdown's labels, the skills' cool-downs, the hint's
// light and its five seconds of text, stepped at a phone's 60 frames a second.
#include "panels/countdown_clock.h"
#include "panels/countdown_urgency.h"
#include "panels/hint_timers.h"
#include "panels/skill_cooling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace burrow::panels {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Every label the clock writes, with the frame it was written in, until time over.
struct CountdownRun {
  std::vector<std::pair<int, std::string>> labels;
  int timeOverFrame = -1;
};

CountdownRun RunOut(CountdownClock& clock, float dt, int limit) {
  CountdownRun run;
  for (int frame = 1; frame <= limit; ++frame) {
    const CountdownTick tick = clock.Tick(dt);
    if (tick.label) run.labels.emplace_back(frame, *tick.label);
    if (tick.timeOver) {
      run.timeOverFrame = frame;
      break;
    }
  }
  return run;
}

TEST(CountdownClockTest, LabelsFormatMinutesAndSeconds) {
  const std::vector<std::pair<int, std::string>> cases = {
      {45, "00:45"}, {0, "00:00"}, {9, "00:09"}, {60, "01:00"}, {90, "01:30"}, {105, "01:45"}, {3599, "59:59"}};
  for (const auto& [seconds, label] : cases) EXPECT_EQ(CountdownClock::Label(seconds), label) << seconds;
}

TEST(CountdownClockTest, LabelsLagTheCountBySecondAndTimeRunsOutOnce) {
  CountdownClock clock;
  const CountdownRun run = RunOut(clock, kDt, 60 * 50);
  ASSERT_EQ(run.labels.size(), 45u);
  // The first second ends on "00:45" again; then one label a second down to "00:01".
  EXPECT_EQ(run.labels.front().second, "00:45");
  EXPECT_EQ(run.labels[1].second, "00:44");
  EXPECT_EQ(run.labels.back().second, "00:01");
  for (const auto& [frame, label] : run.labels) EXPECT_NE(label, "00:00");
  // About a second apart, without drift: the 45th label within a frame of 45 s.
  EXPECT_NEAR(run.labels.back().first, 45 * 60, 1);
  EXPECT_EQ(run.timeOverFrame, run.labels.back().first + 1);
  EXPECT_EQ(clock.Totaltime, 0);
}

TEST(CountdownClockTest, RemainderCarriesAcrossUnevenFrames) {
  // 0.3 s frames: seconds end at 1.2, 2.1, 3.0 ... the clock keeps the surplus.
  CountdownClock clock;
  clock.Totaltime = 3;
  const CountdownRun run = RunOut(clock, 0.3f, 100);
  ASSERT_EQ(run.labels.size(), 3u);
  EXPECT_EQ(run.labels[0].first, 4);
  EXPECT_EQ(run.labels[1].first, 7);
  EXPECT_EQ(run.labels[2].first, 10);
  EXPECT_EQ(run.timeOverFrame, 11);
}

TEST(CountdownClockTest, PausedFramesDoNotCount) {
  CountdownClock clock;
  for (int i = 0; i < 600; ++i) EXPECT_FALSE(clock.Tick(0.0f).label);
  EXPECT_EQ(clock.Totaltime, 45);
  EXPECT_FLOAT_EQ(clock.Intervaletime, 1.0f);
}

TEST(CountdownClockTest, ExtraMinuteShowsAtTheNextTick) {
  CountdownClock clock;
  clock.Totaltime = 30;
  clock.PlusTime();
  EXPECT_EQ(clock.Totaltime, 90);
  const CountdownRun run = RunOut(clock, kDt, 61);
  ASSERT_EQ(run.labels.size(), 1u);
  EXPECT_EQ(run.labels[0].second, "01:30");
}

TEST(CountdownClockTest, LabelsReadBackAsSecondsAndOtherTextsAsNothing) {
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"00:45", 45}, {"00:10", 10}, {"01:30", 90}, {"00:00", 0}, {"59:59", 3599},
      {"", std::nullopt}, {"45", std::nullopt}, {"0:5", std::nullopt}, {"ab:cd", std::nullopt}, {"00:4x", std::nullopt}};
  for (const auto& [label, seconds] : cases) EXPECT_EQ(LabelSeconds(label), seconds) << label;
}

TEST(SkillCoolingTest, IdleSkillShowsNothing) {
  bool isStart = false;
  float coolingTime = 5;
  EXPECT_FALSE(SkillCooling(isStart, coolingTime, 5, kDt));
  EXPECT_FLOAT_EQ(coolingTime, 5);
}

TEST(SkillCoolingTest, FillEmptiesOverFiveSecondsWithoutInputThenResets) {
  bool isStart = true;
  float coolingTime = 5;
  const auto first = SkillCooling(isStart, coolingTime, 5, kDt);
  ASSERT_TRUE(first);
  EXPECT_NEAR(first->fillAmount, 1.0f - kDt / 5, 1e-5);
  EXPECT_FALSE(first->receivesInput);
  int frames = 1;
  float halfway = -1;
  while (isStart && frames < 1000) {
    const auto frame = SkillCooling(isStart, coolingTime, 5, kDt);
    ++frames;
    if (frames == 150) halfway = frame->fillAmount;
    if (isStart) EXPECT_FALSE(frame->receivesInput) << frames;
    else {
      EXPECT_EQ(frame->fillAmount, 0.0f);
      EXPECT_TRUE(frame->receivesInput);
    }
  }
  EXPECT_NEAR(halfway, 0.5f, 1e-3);
  EXPECT_NEAR(frames, 300, 1);  // five seconds of game time
  EXPECT_FLOAT_EQ(coolingTime, 5);
  EXPECT_FALSE(SkillCooling(isStart, coolingTime, 5, kDt));
}

TEST(SkillCoolingTest, PausedCoolDownHoldsItsFill) {
  bool isStart = true;
  float coolingTime = 2.5f;
  for (int i = 0; i < 100; ++i) {
    const auto frame = SkillCooling(isStart, coolingTime, 5, 0.0f);
    ASSERT_TRUE(frame);
    EXPECT_FLOAT_EQ(frame->fillAmount, 0.5f);
  }
  EXPECT_TRUE(isStart);
}

TEST(SkillCoolingTest, OverlongFrameEndsItAtOnce) {
  bool isStart = true;
  float coolingTime = 5;
  const auto frame = SkillCooling(isStart, coolingTime, 5, 7.0f);
  EXPECT_EQ(frame->fillAmount, 0.0f);
  EXPECT_TRUE(frame->receivesInput);
  EXPECT_FALSE(isStart);
  EXPECT_FLOAT_EQ(coolingTime, 5);
}

TEST(LightFlashPhaseTest, OnAQuarterOffAQuarterWhileReady) {
  LightFlashPhase light;
  std::vector<bool> states;
  for (int i = 0; i < 120; ++i) states.push_back(*light.Advance(true, kDt));
  // Each half-second period: a run of "on" frames, then a run of "off" frames, about even.
  int ons = 0, offs = 0, switches = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    (states[i] ? ons : offs) += 1;
    if (i > 0 && states[i] != states[i - 1]) ++switches;
  }
  EXPECT_TRUE(states.front());
  EXPECT_NEAR(ons, 60, 4);
  EXPECT_NEAR(offs, 60, 4);
  EXPECT_GE(switches, 7);  // four periods in two seconds
  EXPECT_LE(switches, 8);
}

TEST(LightFlashPhaseTest, CoolingHoldsThePhaseAtZeroAndLeavesTheLight) {
  LightFlashPhase light;
  for (int i = 0; i < 20; ++i) light.Advance(true, kDt);  // into the "off" phase
  EXPECT_GT(light.LightFlashTimer, 0.25f);
  EXPECT_FALSE(light.Advance(false, kDt));
  EXPECT_EQ(light.LightFlashTimer, 0.0f);
  // Ready again: the flash starts over with the light on.
  EXPECT_TRUE(*light.Advance(true, kDt));
}

TEST(HintTextTimerTest, TextForFiveSecondsOverlayOnce) {
  HintTextTimer hint;
  bool isStart = true;
  int frames = 0, overlays = 0;
  bool ended = false;
  while (isStart && frames < 1000) {
    const auto frame = hint.Advance(isStart, kDt);
    ASSERT_TRUE(frame);
    ++frames;
    overlays += frame->openOverlay;
    ended = frame->ended;
    if (frames == 1) {
      EXPECT_TRUE(frame->openOverlay);
    }
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(overlays, 1);
  EXPECT_NEAR(frames, 300, 1);
  EXPECT_FALSE(hint.tipOpen);
  EXPECT_EQ(hint.TipShowTimer, 0.0f);
  EXPECT_FALSE(hint.Advance(isStart, kDt));
  // The next press opens the overlay (and asks for an advert) again.
  isStart = true;
  EXPECT_TRUE(hint.Advance(isStart, kDt)->openOverlay);
}

TEST(HintTextTimerTest, PausedHintKeepsShowing) {
  HintTextTimer hint;
  bool isStart = true;
  hint.Advance(isStart, kDt);
  for (int i = 0; i < 600; ++i) EXPECT_FALSE(hint.Advance(isStart, 0.0f)->openOverlay);
  EXPECT_TRUE(isStart);
}

}  // namespace
}  // namespace burrow::panels
