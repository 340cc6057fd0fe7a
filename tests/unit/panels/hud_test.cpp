// The HUD in a running battle: the countdown on its label, the two skills' cool-downs on their
// buttons, the hint with its light, text, overlay and single advert.
#include "hud_fixture.h"

#include "match/match_state.h"
#include "panels/count_down.h"
#include "panels/time_line_sign.h"
#include "panels/tip_line_backdrop.h"
#include "platform/engine/content.h"
#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <gmock/gmock.h>

namespace burrow::panels::testing {
namespace {

// The constructor enters the battle, so a test body starts with the match's first frame already
// run. HintFill() is the cooling image of Skills[0], the hint; Skills[1] is the shape-shift
// button. HintLight() is the child of TipLight that goes on and off.
class HudBattleTest : public HudTest {
 protected:
  HudBattleTest() { EnterBattle(); }
  std::string Label() { return Hud().CountDown->text(); }
  Image& HintFill() { return *Hud().Skills[0].image; }
  Node& HintLight() { return Hud().TipLight->child(0); }
};

TEST_F(HudBattleTest, CountdownLagsASecondEndsOnOneAndCallsBackOnce) {
  int calls = 0;
  Hud().Match->TimeOverCallBack() = [&] { ++calls; };
  Frames(1);  // the countdown's first frame
  EXPECT_EQ(Label(), "00:45");
  Seconds(1.0f);
  // The clock writes the count before lowering it, so the first full second ends on 45 again and
  // 00:44 comes a second later.
  EXPECT_EQ(Label(), "00:45");
  Seconds(1.0f);
  EXPECT_EQ(Label(), "00:44");

  // A paused match does not count.
  engine_.time().SetTimeScale(0.0f);
  Seconds(3.0f);
  EXPECT_EQ(Label(), "00:44");
  engine_.time().SetTimeScale(1.0f);

  std::vector<std::string> labels;
  // About two of the 45 seconds are gone, so the callback is due after some 43 more; the 44-second
  // limit only ends the loop if it never comes. The first pass records 00:44, which makes 44
  // different labels.
  for (int frame = 0; frame < 44 * kFps && calls == 0; ++frame) {
    Frames(1);
    if (labels.empty() || labels.back() != Label()) labels.push_back(Label());
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Label(), "00:01");
  EXPECT_THAT(labels, ::testing::Not(::testing::Contains("00:00")));
  EXPECT_EQ(labels.size(), 44u);  // 00:44 down to 00:01
  Seconds(2.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Label(), "00:01");
}

TEST_F(HudBattleTest, CountdownTurnsRedForItsLastTenSeconds) {
  Frames(1);
  const Vec4 calm = Hud().CountDown->color();
  // Setting the clock directly skips to the edge of the red range. The next 63 frames finish one
  // second and write 00:11, still calm; the second after that writes 00:10, the first red label.
  Hud().CountDown->node().GetComponent<CountDown>()->Clock.Totaltime = 11;
  Seconds(1.05f);
  EXPECT_EQ(Label(), "00:11");
  EXPECT_EQ(Hud().CountDown->color(), calm);
  Seconds(1.0f);
  EXPECT_EQ(Label(), "00:10");
  EXPECT_GT(Hud().CountDown->color().x, 0.9f);
  EXPECT_LT(Hud().CountDown->color().y, 0.5f);
}

TEST_F(HudBattleTest, HintCoolsDownForFiveSecondsThenFlashes) {
  int marks = 0;
  Hud().Match->TipMsgCallBack() = [&] { ++marks; };
  // The match starts with the hint cooling: nearly full, deaf to taps, the light unlit.
  EXPECT_GT(HintFill().fillAmount(), 0.95f);
  EXPECT_FALSE(HintFill().raycastTarget());
  // With raycastTarget off the tap must not reach the hint. Its two frames still count towards the
  // cool-down: about 152 of 300 are gone at the next check, a fill near 0.49.
  Tap(Child("MainPanel", "TipsBtn_Inter"));
  EXPECT_EQ(marks, 0);
  Seconds(2.5f);
  EXPECT_NEAR(HintFill().fillAmount(), 0.5f, 0.02f);
  EXPECT_FALSE(HintLight().activeSelf());

  Seconds(2.5f);
  EXPECT_EQ(HintFill().fillAmount(), 0.0f);
  EXPECT_TRUE(HintFill().raycastTarget());
  // Ready: on and off by quarter seconds.
  int on = 0, switches = 0;
  bool last = HintLight().activeSelf();
  for (int i = 0; i < kFps; ++i) {
    Frames(1);
    on += HintLight().activeSelf();
    // A half-second period has two switches, so 60 frames hold four, or three when one falls just
    // outside the loop.
    switches += HintLight().activeSelf() != last;
    last = HintLight().activeSelf();
  }
  EXPECT_NEAR(on, kFps / 2, 3);
  EXPECT_GE(switches, 3);
  EXPECT_LE(switches, 4);
}

TEST_F(HudBattleTest, HintShowsItsTextForFiveSecondsWithOneOverlayAndOneAdvert) {
  int marks = 0;
  Hud().Match->TipMsgCallBack() = [&] { ++marks; };
  // Waits out the opening cool-down, 312 frames against 300, because an earlier tap is ignored.
  // The adverts are counted after it, so the difference is the tap's own.
  Seconds(5.2f);
  const int advertsBefore = phone_.CountOf("ChaPing");

  Tap(Child("MainPanel", "TipsBtn_Inter"));
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(phone_.CountOf("ChaPing"), advertsBefore + 1);
  EXPECT_TRUE(Hud().tipPanel->activeSelf());
  EXPECT_EQ(TimeScale(), 0.0f);  // the overlay holds the match
  EXPECT_THAT(Hud().TipMessage->text(), ::testing::HasSubstr("红色箭头"));
  EXPECT_TRUE(HintLight().activeSelf());
  EXPECT_FALSE(HintFill().raycastTarget());

  // Closed by its own button; the hint's five seconds then run on.
  Tap(*engine_.world().Find("CloseTipBtn"));
  EXPECT_FALSE(Hud().tipPanel->activeSelf());
  EXPECT_EQ(TimeScale(), 1.0f);
  // The hint's timer stood still under the overlay, so 4.5 seconds stop short of its five; the
  // next 36 frames take it past 300.
  Seconds(4.5f);
  EXPECT_THAT(Hud().TipMessage->text(), ::testing::HasSubstr("红色箭头"));
  EXPECT_TRUE(HintLight().activeSelf());  // held on while the button cools down
  Seconds(0.6f);
  EXPECT_EQ(Hud().TipMessage->text(), "");
  EXPECT_FALSE(Hud().tipPanel->activeSelf());
  EXPECT_EQ(phone_.CountOf("ChaPing"), advertsBefore + 1);
  EXPECT_EQ(marks, 1);
}

TEST_F(HudBattleTest, HintWithoutAnOpponentShowsTextAndMarksNothing) {
  Seconds(5.2f);
  Tap(Child("MainPanel", "TipsBtn_Inter"));
  // This test sets no mark handler, and the press must still start the hint.
  EXPECT_TRUE(Hud().IsTipShow);
  EXPECT_TRUE(Hud().tipPanel->activeSelf());
}

TEST_F(HudBattleTest, ShapeShiftButtonCoolsDownForFiveSeconds) {
  Node& prompt = *Hud().BecomeObj;
  EXPECT_FALSE(prompt.activeSelf());  // until a prop is in range
  // Shown by hand, with no prop in range. Unlike the hint, this skill starts ready, so the first
  // tap counts.
  prompt.SetActive(true);
  Image& fill = *Hud().Skills[1].image;
  EXPECT_TRUE(fill.raycastTarget());
  Tap(Child("MainPanel", "BecomeBtn_Inter"));
  EXPECT_TRUE(Hud().Skills[1].isStart);
  EXPECT_FALSE(fill.raycastTarget());
  EXPECT_GT(fill.fillAmount(), 0.95f);
  Seconds(5.0f);
  EXPECT_FALSE(Hud().Skills[1].isStart);
  EXPECT_EQ(fill.fillAmount(), 0.0f);
  EXPECT_TRUE(fill.raycastTarget());
}

TEST_F(HudBattleTest, DoorButtonsStartHiddenAndEndDropsTheHintHandler) {
  EXPECT_FALSE(Hud().OpenDoorBtn->node().activeSelf());
  EXPECT_FALSE(Hud().CloseDoorBtn->node().activeSelf());
  Hud().Match->TipMsgCallBack() = [] {};
  Hud().End();
  // An empty callback tests false, so End() must have dropped the handler set above.
  EXPECT_FALSE(Hud().Match->TipMsgCallBack());
}

TEST_F(HudBattleTest, AHintStillShowingWhenTheMatchEndsAsksNoMoreForItsTip) {
  Seconds(5.2f);
  Tap(Child("MainPanel", "TipsBtn_Inter"));
  // Closing the overlay sets the time scale back to 1. Otherwise the hint's timer would stand
  // still and the second after End() would prove nothing.
  Tap(*engine_.world().Find("CloseTipBtn"));
  Hud().End();
  Hud().Match->Tips.TipMsgs().clear();  // what the match's end does with the tip table
  Seconds(1.0f);
  EXPECT_THAT(log_.Matching("LightTip"), ::testing::IsEmpty());
}

TEST_F(HudBattleTest, TipLineBandShowsOnlyUnderText) {
  Node& line = *engine_.world().Find("TipLine");
  Image& band = *line.GetComponent<Image>();
  Frames(1);
  EXPECT_FALSE(band.enabled());
  Hud().TipMessage->SetText("AI正在藏身");
  // The band picks up new text on a frame, so one has to run after each SetText.
  Frames(1);
  EXPECT_TRUE(band.enabled());
  const float shortWidth = band.rectTransform().size().x;
  Hud().TipMessage->SetText("寻找发光的红色箭头,它就在AI藏身的地方");
  Frames(1);
  EXPECT_GT(band.rectTransform().size().x, shortWidth);
}

TEST_F(HudBattleTest, TimelineSignalHidesItsNodeAndLogs) {
  Node& notice = *engine_.world().Find("Canvas")->FindChild("StartTimer");
  notice.SetActive(true);
  // The notice is named by content and looked up when the signal comes: hidden until then.
  Node& sign = engine_.world().CreateNode("SignReceiver");
  auto& receiver = sign.AddComponent<TimeLineSign>();
  const nlohmann::json fields = {{"timerOverFalseObj", "StartTimer"}};
  receiver.Deserialize(ContentFields(fields, "test", ""));
  // The message goes to the node by name and is handled within the call, so the notice is checked
  // without running a frame.
  EXPECT_TRUE(engine_.SendMessage("SignReceiver", "BattleTimerOverCallBack"));
  EXPECT_FALSE(notice.activeSelf());
  EXPECT_TRUE(log_.Contains("[info] 信号执行了"));
}

}  // namespace
}  // namespace burrow::panels::testing
