// The heart over the rabbit in a Hide match: its alpha and the music volume follow the
// opponent's distance from the frame the opponent enters, and its beat and glow follow game
// time.
#include "player/heart_light.h"

#include "hide_match_fixture.h"
#include "shape_shift_fixture.h"

#include "platform/render/render_components.h"
#include "shell/panels/find_tool.h"

#include <vector>

namespace burrow::player::testing {
namespace {

// Each test starts inside a running match whose heart has had its first frame but which has no
// opponent yet. A test brings one in either directly with RandomGetEnemy or by letting the AI
// timer run out.
class HeartLightTest : public HideMatchTest {
 protected:
  void SetUp() override {
    match_ = &EnterHideMatch();
    heartNode_ = shell::FindTool::ToFindChild(PlayerNode(), "Heart");
    ASSERT_TRUE(heartNode_);
    heart_ = heartNode_->GetComponent<HeartLight>();  // the player's constructor adds it
    ASSERT_TRUE(heart_);
    Frames(1);  // its first frame
    // The level is set to 1 before it is read, so fullVolume_ holds what the source plays at full
    // level under the current music setting. Volume() divides by it, which makes the expected
    // levels independent of that setting.
    Audio().SetMusicVolume(1);
    fullVolume_ = Audio().MusicAudio->volume();  // the player's music setting scales every level
  }

  Material& Glow() { return heartNode_->GetComponent<MeshRenderer>()->material(0); }
  float Volume() { return Audio().MusicAudio->volume() / fullVolume_; }
  // The two characters' reference points, the opponent `offset` from the player.
  void Stand(const Vec3& offset) {
    // Needs an opponent, since Enemy is dereferenced. Just the "Pos" children move; the character
    // nodes stay where they are.
    const Vec3 at = PlayerNode().transform().position();
    shell::FindTool::ToFindChild(PlayerNode(), "Pos")->transform().SetPosition(at);
    shell::FindTool::ToFindChild(*match_->Enemy->Node, "Pos")->transform().SetPosition(at + offset);
  }

  battle::CharSystem* match_ = nullptr;
  Handle<Node> heartNode_;
  Handle<HeartLight> heart_;
  float fullVolume_ = 1;
};

TEST_F(HeartLightTest, AlphaAndMusicVolumeFollowTheOpponentsDistanceOnTheSameFloor) {
  match_->RandomGetEnemy();
  struct Case {
    Vec3 offset;
    float alpha;
  };
  // On one floor the expected value is 1 - distance / 10: 4 away gives 0.6, 5 gives 0.5, and (6,
  // 0, 8) is exactly 10 away and gives 0. The last case is about 4.7 away and would give about
  // 0.53, but the 2.5 height difference forces 0.
  for (const Case& c : std::vector<Case>{{{0, 0, 0}, 1},
                                         {{4, 0, 0}, 0.6f},
                                         {{0, 0, -5}, 0.5f},
                                         {{6, 0, 8}, 0},
                                         {{4, 2.5f, 0}, 0}}) {
    SCOPED_TRACE(::testing::Message() << "opponent at +" << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
    Stand(c.offset);
    Frames(1);
    EXPECT_NEAR(Glow().GetFloat("_Alpha", -1), c.alpha, 1e-4f);
    EXPECT_NEAR(Volume(), c.alpha, 1e-4f);
  }
}

TEST_F(HeartLightTest, VolumeKeepsItsValueUntilTheOpponentEntersThenJumpsInThatFrame) {
  Audio().SetMusicVolume(0.25f);
  Frames(30);
  EXPECT_NEAR(Volume(), 0.25f, 1e-4f) << "no opponent yet: the music keeps its level";
  // Leaves half a second of the wait, so the opponent is due after about 30 frames; the check
  // below allows two frames either way.
  match_->AIShowTimer = match_->AIShowTime - 0.5f;
  const int frames = FramesUntil([&] { return match_->Enemy != nullptr; });
  EXPECT_NEAR(frames / 60.0f, 0.5f, 2 / 60.0f);
  // Both stand at the common spawn point: the rule's value at once, no easing.
  EXPECT_NEAR(Volume(), 1, 1e-4f);
  EXPECT_NEAR(Glow().GetFloat("_Alpha", -1), 1, 1e-4f);
}

TEST_F(HeartLightTest, BeatsFiveTimesASecondAndRestsWithItsGlowWhileTheClockStands) {
  const float rest = heart_->StartScale;
  int beats = 0;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    const Vec3 scale = heartNode_->transform().localScale();
    // Exact comparison works because the scale takes just two values, with no easing between them.
    // Each frame at MaxScale counts as a beat, so a beat held for two frames would count twice and
    // break the upper bound.
    if (scale.x == heart_->MaxScale) {
      ++beats;
      EXPECT_EQ(scale.y, heart_->MaxScale);
    } else {
      EXPECT_EQ(scale.x, rest);
    }
    EXPECT_EQ(scale.z, heart_->StartScaleZ);
  }
  // 120 frames are 2 s, which at five beats a second makes 10; 9 is allowed for a beat falling
  // just outside the window.
  EXPECT_GE(beats, 9);
  EXPECT_LE(beats, 10);

  engine_.time().SetTimeScale(0);
  Frames(1);
  // Read after one frame with the clock stopped, so every later frame is compared with a value
  // from the same stopped time.
  const float glow = Glow().GetFloat("_GlowRange");
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    EXPECT_EQ(heartNode_->transform().localScale().x, rest);
    EXPECT_EQ(Glow().GetFloat("_GlowRange"), glow);
  }
  engine_.time().SetTimeScale(1);
}

class HeartMaterialsTest : public ShapeShiftTest {};

TEST_F(HeartMaterialsTest, HeartWithFewerThanTwoMaterialsReportsOnceAndKeepsBeating) {
  Node& heart = engine_.world().CreateNode("Heart");
  heart.AddComponent<MeshRenderer>().SetMaterials({"Materials/Heart/Glow"});
  HeartLight& light = heart.AddComponent<HeartLight>();
  Frames(30);
  EXPECT_EQ(light.MaterialCount, 1);
  EXPECT_EQ(LogCount("[error] Heart下的材质只有1个,少于2个"), 1u);
  // Counting all errors over 30 frames shows that the message is not repeated and that nothing
  // else failed.
  EXPECT_EQ(LogCount("[error]"), 1u);
  EXPECT_GT(heart.GetComponent<MeshRenderer>()->material(0).GetFloat("_GlowRange"), 0.0f);
}

TEST_F(HeartMaterialsTest, HeartWithMoreThanTwoMaterialsLeavesTheRestAlone) {
  Node& heart = engine_.world().CreateNode("Heart");
  // Two shells of two materials make four. The first shell fills both places, so the second shell
  // must keep its file values.
  for (int i = 0; i < 2; ++i)
    engine_.world().CreateNode("Shell", &heart).AddComponent<MeshRenderer>().SetMaterials(
        {"Materials/Heart/Glow", "Materials/Heart/Rim"});
  HeartLight& light = heart.AddComponent<HeartLight>();
  Frames(30);
  EXPECT_EQ(light.MaterialCount, 2);
  EXPECT_EQ(LogCount("[error] Heart下的心形材质有4个,超过上限2个"), 1u);
  const auto second = heart.children().back()->GetComponent<MeshRenderer>();
  EXPECT_EQ(second->material(0).GetFloat("_GlowRange"), 0.5f) << "as the material file has it";
  EXPECT_EQ(second->material(1).GetFloat("_RimStrength"), 1.5f);
}

}  // namespace
}  // namespace burrow::player::testing
