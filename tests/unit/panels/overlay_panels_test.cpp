// The battle's overlays: pause and resume with the time scale, and every way back to the
// select scene through the loading screen.
#include "hud_fixture.h"

#include "panels/overlay_panels.h"
#include "platform/ui/canvas_group.h"
#include "shell/services/audio_manager.h"

namespace burrow::panels::testing {
namespace {

// Starts each test in a running battle. The time scale belongs to the engine and not to a panel or
// scene, so a freeze that lands late, or is not undone, would outlast the battle; many of the
// checks here guard against that.
class OverlayTest : public HudTest {
 protected:
  OverlayTest() { EnterBattle(); }
  shell::BasePanel& Pause() { return Battle().GetPausePanel(); }
};

TEST_F(OverlayTest, PauseFreezesAfterItsFadeAndContinueResumesAtOnce) {
  const int adverts = phone_.CountOf("ChaPing");
  Tap(Child("MainPanel", "PauseBtn_Inter"));
  EXPECT_EQ(phone_.CountOf("ChaPing"), adverts + 1);
  CanvasGroup& group = *Pause().P_CanvasGroup();
  EXPECT_TRUE(group.blocksRaycasts());
  EXPECT_EQ(TimeScale(), 1.0f);  // the match runs while the panel fades in
  // The freeze waits for the end of the fade-in, and 36 more frames cover the rest of it.
  Seconds(0.6f);
  EXPECT_EQ(group.alpha(), 1.0f);
  EXPECT_EQ(TimeScale(), 0.0f);
  // Frozen: the countdown holds.
  const std::string label = Hud().CountDown->text();
  Seconds(3.0f);
  EXPECT_EQ(Hud().CountDown->text(), label);

  Tap(Child("PausePanel", "ContinueBtn_Inter"));
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(group.blocksRaycasts());
  Frames(1);
  EXPECT_LT(group.alpha(), 1.0f);
  Seconds(0.6f);
  EXPECT_EQ(group.alpha(), 0.0f);
  EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(OverlayTest, ContinueDuringTheFadeInDoesNotFreezeLater) {
  Tap(Child("MainPanel", "PauseBtn_Inter"));
  // These 12 frames stop inside the fade, before the freeze is due. The full second after the tap
  // runs past the moment it would have come.
  Seconds(0.2f);
  Tap(Child("PausePanel", "ContinueBtn_Inter"));
  Seconds(1.0f);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Pause().P_CanvasGroup()->alpha(), 0.0f);
}

TEST_F(OverlayTest, CloseDuringTheFadeInLeavesTheMenusRunning) {
  Tap(Child("MainPanel", "PauseBtn_Inter"));
  Seconds(0.2f);
  Tap(Child("PausePanel", "CloseBtn_Inter"));
  FramesUntil([&] { return ActiveScene() == "SelectScene" && Controller().StartCount == 1; });
  // If the interrupted fade still ended in its freeze, it would stop the select scene during this
  // second.
  Seconds(1.0f);
  EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(OverlayTest, OverlaysStartHiddenAndNothingShowsVictoryOrTips) {
  Seconds(2.0f);
  for (shell::BasePanel* overlay : {&Battle().GetPausePanel(), &Battle().GetGameOverPanel(), &Battle().GetGameWinPanel(),
                                    &Battle().GetTipsPanel(), &Battle().GetVictoryPanel()}) {
    EXPECT_EQ(overlay->P_CanvasGroup()->alpha(), 0.0f) << overlay->P_Node()->name();
    // A panel at alpha 0 that still blocked raycasts would swallow taps meant for the HUD, so both
    // are checked.
    EXPECT_FALSE(overlay->P_CanvasGroup()->blocksRaycasts()) << overlay->P_Node()->name();
  }
}

// Each panel with a close button, shown as the match shows it, leads back the same way.
class ReturnTest : public OverlayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReturnTest, CloseLeavesThroughTheLoadingScreenWithTimeRunning) {
  const std::string name = GetParam();
  shell::BasePanel* panel = nullptr;
  // The parameter is used twice: it picks the panel by its node's name here, and it is the key
  // under which Child() finds the close button below, so it must match both.
  for (shell::BasePanel* overlay : {&Battle().GetPausePanel(), &Battle().GetGameOverPanel(),
                                    &Battle().GetGameWinPanel(), &Battle().GetVictoryPanel()})
    if (overlay->P_Node()->name() == name) panel = overlay;
  ASSERT_NE(panel, nullptr);
  // Music is playing and time is frozen before the tap, so silence and a time scale of 1
  // afterwards can be put down to the close.
  shell::AudioManager::GetInstance(engine_)->PlayMusic("Audios/StartSceneBg");
  FadeInAndFreeze(*panel);
  Seconds(0.6f);
  ASSERT_EQ(TimeScale(), 0.0f);

  Tap(Child(name, "CloseBtn_Inter"));
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(shell::AudioManager::GetInstance(engine_)->MusicIsPlaying());
  EXPECT_TRUE(Controller().loadPanel);
  // The battle's end chain ran: the registry is empty until the select panels start.
  EXPECT_TRUE(shell::UIWidgetTool::GetInstance(engine_)->AllChild.empty());
  FramesUntil([&] { return ActiveScene() == "SelectScene" && Controller().StartCount == 1; });
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(shell::UIWidgetTool::GetInstance(engine_)->AllChild.empty());
  // One log line means the close asked for the scene once.
  EXPECT_EQ(log_.Matching("loading scene SelectScene").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Panels, ReturnTest, ::testing::Values("PausePanel", "GameOverPanel", "GameWinPanel", "VictoryPanel"));

TEST_F(OverlayTest, SecondCloseWhileLoadingIsIgnored) {
  FadeInAndFreeze(Battle().GetGameOverPanel());
  Seconds(0.6f);
  auto& over = dynamic_cast<GameOverPanel&>(Battle().GetGameOverPanel());
  // Called directly so that both calls come with no frame between them. The loading node must stay
  // the same one, as a different node would mean the second call had started another load.
  over.LeaveToMenus();
  const Handle<Node> loading = Controller().loadPanel;
  over.LeaveToMenus();
  EXPECT_EQ(Controller().loadPanel.TryGet(), loading.TryGet());
  FramesUntil([&] { return ActiveScene() == "SelectScene" && Controller().StartCount == 1; });
}

}  // namespace
}  // namespace burrow::panels::testing
