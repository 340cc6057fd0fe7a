// Shape-shifting in a Hide match through the HUD: the prop offered in the box in front of the
// rabbit, its prompt and tip, and the button's presses turning the rabbit into the prop and
// back, also for a prop the table does not know.
#include "hide_match_fixture.h"

#include "match/level_tables.h"
#include "match/match_state.h"
#include "panels/main_panel.h"
#include "platform/nav/nav.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/melt.h"
#include "shell/panels/ui_widget_tool.h"

namespace burrow::player::testing {
namespace {

// The living room's second vase and where the rabbit stands to face it from 1.5 away.
constexpr Vec3 kVase{9.0f, 0.02f, 0.2f};

class ShapeShiftMatchTest : public HideMatchTest {
 protected:
  void SetUp() override {
    match_ = &EnterHideMatch();
    Frames(1);
    // Past the opening tip, which writes the tip line after the prop test.
    match_->IsShowTip = true;
  }

  panels::MainPanel& Hud() { return battle::BattleFacade::GetInstance(engine_).GetMainPanel(); }
  std::string Tip() { return Hud().TipMessage->text(); }
  bool Prompt() { return Hud().BecomeObj->activeSelf(); }
  Node& Entity() { return *PlayerNode().FindChild("Entity"); }
  const std::string& TipMsg(std::string_view key) { return Player().match().Tips.TipMsg(key); }

  // Stands the rabbit at `position` facing `yaw` and runs a frame.
  void Stand(const Vec3& position, float yaw = 0) {
    PlayerNode().GetComponent<NavMeshAgent>()->Warp(position);
    PlayerNode().transform().SetEulerAngles({0, yaw, 0});
    Frames(1);
  }
  void Press() {
    shell::UIWidgetTool::GetInstance(engine_)->GetChild("MainPanel", "BecomeBtn_Inter")->GetComponent<Button>()->onClick().Invoke();
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

  battle::CharSystem* match_ = nullptr;
};

TEST_F(ShapeShiftMatchTest, PropJustAheadIsOfferedWithPromptAndTipAndHiddenOutOfRange) {
  Stand(kVase + Vec3(0, 0, -1.5f));
  EXPECT_TRUE(Prompt());
  EXPECT_EQ(Tip(), TipMsg("StartBecome"));
  EXPECT_EQ(Player().ShiftingObjName, "FirFloorVase2");
  EXPECT_EQ(LogCount("[info] 可变身物体名字FirFloorVase2"), 1u);

  Stand(kVase + Vec3(0, 0, -2.5f));
  EXPECT_FALSE(Prompt());
  EXPECT_EQ(Tip(), "");
  EXPECT_EQ(Player().ShiftingObjName, "FirFloorVase2") << "the last prop offered is kept";

  Stand(kVase + Vec3(-1.2f, 0, -1.0f));
  EXPECT_FALSE(Prompt()) << "1.2 to the side";
  EXPECT_EQ(Tip(), "");

  // Facing away, the vase is behind.
  Stand(kVase + Vec3(0, 0, -1.5f), 180);
  EXPECT_FALSE(Prompt());
}

TEST_F(ShapeShiftMatchTest, OddPressTurnsIntoTheOfferedPropAndEvenPressTurnsBack) {
  Stand(kVase + Vec3(0, 0, -1.5f));
  Press();
  EXPECT_EQ(Player().ShiftCount, 1);
  EXPECT_TRUE(Player().match().IsBecoming());
  EXPECT_TRUE(Hud().Skills[1].isStart) << "the button cools down";
  EXPECT_TRUE(PlayerNode().GetComponent<Melt>()->UseEffect);
  EXPECT_FALSE(PlayerNode().GetComponent<Melt>()->IsDisappear);
  EXPECT_TRUE(Audio().SoundAudio->isPlaying());
  const Handle<Node> copy = Player().ShiftedObj;
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "FirFloorVase2");
  EXPECT_TRUE(Player().CurrentShiftObj == copy);
  EXPECT_EQ(copy->parent(), &PlayerNode());
  EXPECT_TRUE(ApproxEqual(copy->transform().localPosition(), Vec3(0)));
  EXPECT_GT(std::abs(glm::dot(copy->transform().localRotation(), EulerToQuat({-90, 0, 0}))), 0.9999f);
  EXPECT_TRUE(copy->GetComponent<ShapeShiftObjMelt>());

  Seconds(2.4f);
  EXPECT_FALSE(Entity().activeSelf());
  Frames(1);
  EXPECT_EQ(Tip(), TipMsg("RecoverBecome")) << "in the prop's shape the offer is to turn back";
  // The copy goes with the rabbit.
  Stand(kVase + Vec3(0.5f, 0, -1.8f), 30);
  EXPECT_TRUE(ApproxEqual(copy->transform().position(), PlayerNode().transform().position()));

  Seconds(3);
  Press();
  EXPECT_EQ(Player().ShiftCount, 2);
  EXPECT_FALSE(Player().match().IsBecoming());
  EXPECT_TRUE(PlayerNode().GetComponent<Melt>()->RecoverEffect);
  Frames(1);
  EXPECT_FALSE(copy) << "destroyed at the press";
  EXPECT_TRUE(Entity().activeSelf());
  EXPECT_TRUE(Player().ShiftedObj == copy) << "still naming the destroyed copy";
}

TEST_F(ShapeShiftMatchTest, FourPressesLeaveTheOwnShapeWithTheCountAtFour) {
  Stand(kVase + Vec3(0, 0, -1.5f));
  for (int press = 1; press <= 4; ++press) {
    Press();
    Seconds(5.1f);  // past the cool-down and either transition
    EXPECT_EQ(Entity().activeSelf(), press % 2 == 0) << press;
  }
  EXPECT_EQ(Player().ShiftCount, 4);
  EXPECT_FALSE(Player().match().IsBecoming());
  EXPECT_TRUE(PlayerNode().GetComponent<Melt>()->IsAppear);
  EXPECT_EQ(LogCount("[info] 主角消失,停止音乐"), 2u);
  EXPECT_EQ(LogCount("[info] 播放心跳声"), 2u);
}

TEST_F(ShapeShiftMatchTest, PropMissingFromTheTableMakesNoCopyButTheRabbitStillDissolves) {
  Player().ShiftingObjName = "Sofa";
  Press();
  EXPECT_EQ(LogCount("[error] 字典里不存在这个变身物体Sofa"), 1u);
  EXPECT_FALSE(Player().ShiftedObj);
  EXPECT_EQ(Player().ShiftCount, 1);
  EXPECT_TRUE(Player().match().IsBecoming());
  Seconds(2.4f);
  EXPECT_FALSE(Entity().activeSelf());
  Seconds(3);
  Press();  // turning back without a copy to destroy
  Frames(1);
  EXPECT_TRUE(Entity().activeSelf());
  EXPECT_EQ(LogCount("[error]"), 1u);
}

}  // namespace
}  // namespace burrow::player::testing
