// Start-up, the controller's StartCount rule, switches through the loading screen, facades
// reused across visits and the battle's end chain, on the game's own content.
#include "shell_fixture.h"

#include "frontend/facades.h"
#include "frontend/scene_systems.h"
#include "frontend/start_panel.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/services/audio_manager.h"
#include "shell/flow/scene_systems.h"
#include "shell/flow/scenes.h"
#include "shell/services/timer_call_back_system.h"
#include "shell/panels/ui_widget_tool.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace burrow::shell {
namespace {

using ::testing::ElementsAre;

class SceneFlowTest : public testing::GameTest {
 protected:
  SceneFlowTest() { EXPECT_TRUE(engine_.scenes().LoadScene("StartScene")); }

  Node& Entry() { return engine_.world().Find("GameMain").Get(); }
  SceneController& Controller() { return *Entry().GetComponent<GameMain>()->SceneController; }
  void Click(const std::string& panel, const std::string& child) {
    UIWidgetTool::GetInstance(engine_)->GetChild(panel, child)->GetComponent<Button>()->onClick().Invoke();
  }
  int CountNodes(std::string_view name) {
    int count = 0;
    for (const auto& scene : engine_.world().scenes())
      for (Node* root : scene->roots()) {
        if (root->name() == name) ++count;
        root->ForEachDescendant([&](Node& n) { count += n.name() == name; });
      }
    return count;
  }
};

// A scene state that notes its calls.
class JournalScene : public IScene {
 public:
  JournalScene(std::string name, shell::SceneController& controller, std::vector<std::string>& journal)
      : IScene(std::move(name), controller), journal_(journal) {}
  void Start() override { journal_.push_back("Start"); }
  void Update() override { journal_.push_back("Update"); }
  void End() override { journal_.push_back("End"); }

 private:
  std::vector<std::string>& journal_;
};

TEST_F(SceneFlowTest, FirstFrameMakesTheServicesInOrderAndRunsTheWholeStartChain) {
  Frames(1);
  Node& entry = Entry();
  std::vector<std::string> types;
  for (const auto& component : entry.components()) types.emplace_back(component->TypeName());
  EXPECT_THAT(types, ElementsAre("AudioSource", "AudioSource", "GameMain", "AudioManager", "UIWidgetTool",
                                 "TimerCallBackSystem"));
  EXPECT_TRUE(entry.scene()->persistent());
  EXPECT_TRUE(GameMain::IsExist(engine_));

  const auto sources = entry.GetComponents<AudioSource>();
  EXPECT_TRUE(AudioManager::GetInstance(engine_)->MusicAudio == sources[0]);
  EXPECT_TRUE(AudioManager::GetInstance(engine_)->SoundAudio == sources[1]);
  EXPECT_TRUE(Entry().GetComponent<GameMain>()->AudioManager == AudioManager::GetInstance(engine_));

  // The start panel was built and started inside that frame: its children are registered,
  // its logo task has the first id and the music runs.
  SceneController& controller = Controller();
  EXPECT_EQ(controller.StartCount, 1);
  EXPECT_EQ(controller.Scene->P_SceneName(), "StartScene");
  const auto& panel = dynamic_cast<const frontend::StartPanel&>(*frontend::StartFacade::GetInstance(engine_).StartSystem->StartPanel);
  EXPECT_EQ(panel.P_Node()->parent()->tag(), "Canvas");
  EXPECT_TRUE(panel.LogoBg_Inter);
  EXPECT_EQ(UIWidgetTool::GetInstance(engine_)->AllChild.at("StartPanel").size(), 4u);
  EXPECT_EQ(UIWidgetTool::GetInstance(engine_)->AllChild.at("RecordsPanel").size(), 1u);
  const auto& timers = TimerCallBackSystem::GetInstance(engine_)->TimerList;
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0]->UId, 1);
  EXPECT_FLOAT_EQ(timers[0]->DelayTime, 2000.0f);
  // The service's own first frame came after the task: the counter starts again.
  EXPECT_EQ(TimerCallBackSystem::GetInstance(engine_)->AddTimerTask(10, 1, [] {}), 1);
  EXPECT_TRUE(AudioManager::GetInstance(engine_)->MusicIsPlaying());
  EXPECT_EQ(AudioManager::GetInstance(engine_)->MusicClipName(), "StartSceneBg");
  EXPECT_THAT(log_.Matching("[error]"), ::testing::IsEmpty());
}

TEST_F(SceneFlowTest, NewStateStartsInTheFirstFrameItsSceneIsActiveThenUpdatesInThatFrame) {
  Frames(1);
  std::vector<std::string> journal;
  SceneController& controller = Controller();
  controller.Scene = std::make_shared<JournalScene>("SelectScene", controller, journal);
  controller.StartCount = 0;
  Frames(5);  // "StartScene" still active: neither Start nor Update
  EXPECT_TRUE(journal.empty());
  ASSERT_TRUE(engine_.scenes().LoadScene("SelectScene"));
  Frames(1);
  EXPECT_THAT(journal, ElementsAre("Start", "Update"));
  EXPECT_EQ(controller.StartCount, 1);
  Frames(2);
  EXPECT_THAT(journal, ElementsAre("Start", "Update", "Update", "Update"));
}

TEST_F(SceneFlowTest, SetSceneWithoutLoadingStartsAtOnceAndEndsTheOldState) {
  Frames(1);
  std::vector<std::string> first, second;
  SceneController& controller = Controller();
  controller.SetScene(std::make_shared<JournalScene>("StartScene", controller, first), false);
  EXPECT_THAT(first, ElementsAre("Start"));
  EXPECT_TRUE(UIWidgetTool::GetInstance(engine_)->AllChild.empty());  // the start panel's End ran
  controller.SetScene(std::make_shared<JournalScene>("Elsewhere", controller, second), false);
  EXPECT_THAT(first, ElementsAre("Start", "End"));
  EXPECT_THAT(second, ElementsAre("Start"));
  Frames(1);  // not the active scene: no update
  EXPECT_THAT(second, ElementsAre("Start"));
}

TEST_F(SceneFlowTest, SwitchGoesThroughTheLoadingScreenAndBackReusingFacadesAndServices) {
  Frames(1);
  SceneController& controller = Controller();
  const auto* firstStartSystem = frontend::StartFacade::GetInstance(engine_).StartSystem.get();
  const Handle<TimerCallBackSystem> timers = TimerCallBackSystem::GetInstance(engine_);

  Click("StartPanel", "StartBtn_Inter");
  // The request's frame: the start scene ended, the select state waits, the loading screen
  // lies over the old canvas as its last child.
  EXPECT_TRUE(UIWidgetTool::GetInstance(engine_)->AllChild.empty());
  EXPECT_EQ(controller.Scene->P_SceneName(), "SelectScene");
  EXPECT_EQ(controller.StartCount, 0);
  Node& loading = controller.loadPanel.Get();
  EXPECT_EQ(loading.parent()->tag(), "Canvas");
  EXPECT_EQ(loading.siblingIndex(), loading.parent()->childCount() - 1);

  std::vector<std::string> labels;
  std::vector<float> fills;
  std::string tip;
  int framesAt100 = 0;
  FramesUntil([&] {
    if (ActiveScene() == "SelectScene") return true;
    const auto bar = loading.GetComponent<AsyncProgressBar>();
    labels.push_back(bar->loadingText->text());
    fills.push_back(bar->loadingBar->fillAmount());
    tip = bar->TipMsgText->text();
    framesAt100 += labels.back() == "100%";
    return false;
  });
  EXPECT_EQ(controller.StartCount, 1);
  for (const std::string& label : labels) {
    const int percent = std::stoi(label);
    EXPECT_TRUE(percent < 90 || label == "100%") << label;
  }
  // Held at "100%" for one second of real time (60 frames of 1/60 s) before the switch.
  EXPECT_GE(framesAt100, 60);
  EXPECT_LE(framesAt100, 62);
  // The bar moves with the load and through the hold, never back, full as the scene comes in.
  ASSERT_FALSE(fills.empty());
  EXPECT_LT(fills.front(), 0.5f);
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](float f) { return f > 0.9f && f < 0.97f; }));
  EXPECT_GT(fills.back(), 0.97f);
  EXPECT_TRUE(tip.starts_with("Tips: ")) << tip;
  EXPECT_EQ(TipMsgList::TipMsgs(engine_).size(), 5u);

  // The select scene started in the frame it became active: all three panels registered.
  const auto& registry = UIWidgetTool::GetInstance(engine_)->AllChild;
  EXPECT_TRUE(registry.contains("GameModePanel") && registry.contains("CharTypePanel") &&
              registry.contains("SelectPanel"));
  EXPECT_EQ(CountNodes("GameMain"), 1);

  // Back to the start scene with the time scale at 0: the load and the hold still finish.
  TipMsgList::TipMsgs(engine_)["LoadingTip1"] = "kept";
  engine_.time().SetTimeScale(0);
  Click("SelectPanel", "ReturnBtn_Inter");
  FramesUntil([&] { return ActiveScene() == "StartScene"; });
  EXPECT_EQ(TipMsgList::TipMsgs(engine_).at("LoadingTip1"), "kept");  // the table is not refilled
  Frames(1);
  engine_.time().SetTimeScale(1);

  // The reloaded start scene's entry node destroyed itself; the services are the same.
  EXPECT_EQ(CountNodes("GameMain"), 1);
  EXPECT_EQ(&Controller(), &controller);
  EXPECT_TRUE(TimerCallBackSystem::GetInstance(engine_) == timers);
  frontend::StartFacade& facade = frontend::StartFacade::GetInstance(engine_);
  EXPECT_EQ(facade.P_SceneController(), &controller);
  EXPECT_NE(facade.StartSystem.get(), firstStartSystem);
  EXPECT_TRUE(facade.StartSystem->StartPanel->P_Node());
  EXPECT_THAT(log_.Matching("[error]"), ::testing::IsEmpty());
}

TEST_F(SceneFlowTest, LogoTaskOutlivingTheStartSceneDoesNothing) {
  Frames(1);
  const Handle<Node> logo =
      dynamic_cast<frontend::StartPanel&>(*frontend::StartFacade::GetInstance(engine_).StartSystem->StartPanel).LogoBg_Inter;
  Click("StartPanel", "StartBtn_Inter");
  const int frames = FramesUntil([&] { return ActiveScene() == "SelectScene"; });
  // Left well before the 2000 ms were up; now let them pass.
  EXPECT_FALSE(logo);
  ASSERT_EQ(TimerCallBackSystem::GetInstance(engine_)->TimerList.size(), 1u) << frames << " frames";
  Frames(150);
  EXPECT_TRUE(TimerCallBackSystem::GetInstance(engine_)->TimerList.empty());
  EXPECT_THAT(log_.Matching("[error]"), ::testing::IsEmpty());
}

TEST_F(SceneFlowTest, LogoFadesAfterTwoSecondsAndIsInactiveHalfASecondLater) {
  Frames(1);
  const Handle<Node> logo =
      dynamic_cast<frontend::StartPanel&>(*frontend::StartFacade::GetInstance(engine_).StartSystem->StartPanel).LogoBg_Inter;
  Frames(125);  // 2.1 s
  EXPECT_TRUE(logo->activeSelf());
  Frames(30);   // 2.6 s
  EXPECT_FALSE(logo->activeSelf());
}

TEST(LoadBarTest, HeadsForTheWorkThenTheHoldAndNeverGoesBack) {
  EXPECT_FLOAT_EQ(LoadBarTarget(0, 0), 0);
  EXPECT_FLOAT_EQ(LoadBarTarget(0.5f, 0), 0.45f);
  EXPECT_FLOAT_EQ(LoadBarTarget(1, 0.5f), 0.95f);
  EXPECT_FLOAT_EQ(LoadBarTarget(2, 3), 1);  // out-of-range reports are clamped
  EXPECT_FLOAT_EQ(EaseLoadBar(0.6f, 0.2f, 0.1f), 0.6f);
  float shown = 0;
  for (int frame = 0; frame < 60; ++frame) shown = EaseLoadBar(shown, 0.8f, 1 / 60.0f);
  EXPECT_NEAR(shown, 0.8f, 0.01f);
  EXPECT_LE(shown, 0.8f);
}

TEST(ProgressLabelTest, PercentIsTheIntegerPart) {
  EXPECT_EQ(ProgressLabel(0.0f), "0%");
  EXPECT_EQ(ProgressLabel(0.3f), "30%");
  EXPECT_EQ(ProgressLabel(0.45f), "45%");
  EXPECT_EQ(ProgressLabel(0.899f), "89%");
}

}  // namespace
}  // namespace burrow::shell
