// The rabbit's dissolve and reappearance, and the prop copy's fade-in, on the game's own
// templates: timings, what they do to the body node and the music, and templates with more
// materials than the effects hold.
#include "player/melt.h"
#include "shape_shift_fixture.h"

#include <gmock/gmock.h>

namespace burrow::player::testing {
namespace {

using ::testing::Each;
using ::testing::FloatNear;
using ::testing::Ge;
using ::testing::Le;

class MeltTest : public ShapeShiftTest {
 protected:
  // Only the rabbit is spawned here; the effect is added by each test, which can then set it up
  // before its first frame.
  MeltTest() : rabbit_(Spawn("MainChar/Rabbit1")) {}

  // Adds the effect and runs its first frame.
  void AddMelt() {
    melt_ = Handle<Melt>(&rabbit_->AddComponent<Melt>());
    Frames(1);
  }
  Node& Entity() { return *rabbit_->FindChild("Entity"); }
  // Reads the values from the materials, which can differ from the effect's own meltThreshold
  // field.
  std::vector<float> Body() { return Thresholds<SkinnedMeshRenderer>(*rabbit_); }

  void Dissolve() {
    melt_->Dissolve();
    FramesUntil([&] { return melt_->IsDisappear; });
  }

  Handle<Node> rabbit_;
  Handle<Melt> melt_;
};

TEST_F(MeltTest, FirstFrameShowsTheBodyWholeAndClearsTheFlags) {
  melt_ = Handle<Melt>(&rabbit_->AddComponent<Melt>());
  // All four flags are raised before the first frame; left at false, they could not show that this
  // frame clears them.
  melt_->UseEffect = melt_->IsDisappear = melt_->RecoverEffect = melt_->IsAppear = true;
  Frames(1);
  EXPECT_FALSE(melt_->UseEffect || melt_->IsDisappear || melt_->RecoverEffect || melt_->IsAppear);
  EXPECT_EQ(melt_->MaterialCount, static_cast<int>(Body().size()));
  EXPECT_THAT(Body(), Each(0.0f));
  // The field already holds 0.3 while the materials show 0, which is why a dissolve begins with a
  // jump.
  EXPECT_FLOAT_EQ(melt_->meltThreshold, 0.3f);
  EXPECT_TRUE(Entity().activeSelf());
}

TEST_F(MeltTest, DissolveStartsAtTheStoredThresholdAndHidesTheBodyAfterAbout2_33s) {
  AddMelt();
  audio_->PlayMusic("Audios/Breathe");
  melt_->Dissolve();
  Frames(1);
  EXPECT_THAT(Body(), Each(FloatNear(0.3f + 0.3f * Step(), 1e-5f))) << "jumps from 0 to the stored 0.3";
  // The added 1 is the frame already run above. From 0.3 to 1 at 0.3 a second takes 2.33 s, or
  // about 140 frames.
  const int frames = 1 + FramesUntil([&] { return !Entity().activeSelf(); });
  EXPECT_NEAR(frames * Step(), 0.7f / 0.3f, 2 * Step());
  EXPECT_FALSE(audio_->MusicIsPlaying());
  // The last step may carry the materials past 1, while the field is held at exactly 1.
  EXPECT_THAT(Body(), Each(Ge(1.0f)));
  EXPECT_FLOAT_EQ(melt_->meltThreshold, 1);
  EXPECT_FALSE(melt_->UseEffect);
  EXPECT_TRUE(melt_->IsDisappear);
  // Half a second more shows that the end of the dissolve is handled once and not on each later
  // frame.
  Frames(30);
  EXPECT_EQ(LogCount("[info] 主角消失,停止音乐"), 1u);
  EXPECT_FALSE(Entity().activeSelf());
}

TEST_F(MeltTest, ReappearanceShowsTheBodyAtOnceAndStartsTheHeartbeatAfterAbout3_33s) {
  AddMelt();
  Dissolve();
  melt_->Reappear();
  Frames(1);
  EXPECT_TRUE(Entity().activeSelf()) << "the body shows as soon as it starts coming back";
  // The way back starts from the 1 the dissolve ended on: one step of 0.3 / 60 leaves 0.995.
  EXPECT_THAT(Body(), Each(FloatNear(1 - 0.3f * Step(), 1e-5f)));
  const int frames = 1 + FramesUntil([&] { return melt_->IsAppear; });
  // The full way from 1 to 0 takes 200 frames, longer than the dissolve, which skips the first
  // 0.3.
  EXPECT_NEAR(frames * Step(), 1 / 0.3f, 2 * Step());
  // No music was started in this test, so the clip can only come from the reappearance.
  EXPECT_EQ(audio_->MusicClipName(), "Breathe");
  EXPECT_TRUE(audio_->MusicIsPlaying());
  EXPECT_EQ(LogCount("[info] 播放心跳声"), 1u);
  EXPECT_FALSE(melt_->RecoverEffect);
  // The stored threshold is back where the next dissolve starts; the materials stay whole.
  EXPECT_FLOAT_EQ(melt_->meltThreshold, 0.3f);
  EXPECT_THAT(Body(), Each(::testing::AllOf(Le(0.0f), Ge(-0.3f * Step()))));
  Frames(10);
  EXPECT_EQ(LogCount("[info] 播放心跳声"), 1u);
}

TEST_F(MeltTest, DestroyedEffectFreezesATransitionHalfWay) {
  AddMelt();
  melt_->UseEffect = true;
  Frames(60);
  engine_.world().Destroy(*melt_);
  Frames(1);  // destruction takes effect at the end of the frame
  const std::vector<float> halfWay = Body();
  // A living effect would have finished within these two seconds: it needs about 140 frames in all
  // and has had about 60.
  Frames(120);
  EXPECT_EQ(Body(), halfWay);
  EXPECT_TRUE(Entity().activeSelf());
}

// A body of three skinned meshes of four materials each: two more than the effect holds.
TEST_F(MeltTest, BodyWithMoreThanTenMaterialsDissolvesTheFirstTenAndReportsOnce) {
  Node& big = engine_.world().CreateNode("BigRabbit");
  // The effect shows and hides a child of this name, so the hand-made body gets an empty one.
  engine_.world().CreateNode("Entity", &big);
  const std::vector<std::string> four(4, "Materials/Characters/Rabbit1_Fur");
  for (int i = 0; i < 3; ++i)
    engine_.world().CreateNode("Part" + std::to_string(i), &big).AddComponent<SkinnedMeshRenderer>().SetMaterials(four);
  Melt& melt = big.AddComponent<Melt>();
  Frames(1);
  // Three meshes of four make 12 materials, so the limit falls inside the third mesh, after its
  // second material.
  EXPECT_EQ(melt.MaterialCount, 10);
  EXPECT_EQ(LogCount("[error] BigRabbit下的蒙皮网格材质有12个,超过上限10个"), 1u);
  melt.UseEffect = true;
  Frames(30);
  const std::vector<float> values = Thresholds<SkinnedMeshRenderer>(big);
  ASSERT_EQ(values.size(), 12u);
  // Thirty frames add 0.15 to the stored 0.3, so a material that takes part stands near 0.45.
  for (int i = 0; i < 10; ++i) EXPECT_GT(values[i], 0.3f) << i;
  EXPECT_EQ(values[10], 0) << "left as the template has it";
  EXPECT_EQ(values[11], 0);
  EXPECT_EQ(LogCount("[error]"), 1u);
}

class PropCopyMeltTest : public ShapeShiftTest {};

TEST_F(PropCopyMeltTest, EveryPartStartsInvisibleAndTheCopyIsWholeAfterAbout3_33s) {
  const Handle<Node> copy = Spawn("ShapeShiftObjects/SecFloorStereo");
  ShapeShiftObjMelt& melt = copy->AddComponent<ShapeShiftObjMelt>();
  Frames(1);
  const std::vector<float> first = Thresholds<MeshRenderer>(*copy);
  ASSERT_GT(first.size(), 1u);
  EXPECT_EQ(melt.MaterialCount, static_cast<int>(first.size()));
  EXPECT_THAT(first, Each(FloatNear(1 - 0.3f * Step(), 1e-5f)));
  // With the first frame that makes 100 steps of 0.005, which take the threshold from 1 to 0.5.
  Frames(99);
  EXPECT_THAT(Thresholds<MeshRenderer>(*copy), Each(FloatNear(0.5f, 1e-3f))) << "half way after 1.67 s";
  // Comparing with exactly 0 works because the field is clamped there and does not merely come
  // close.
  const int frames = 100 + FramesUntil([&] { return melt.meltThreshold == 0; });
  EXPECT_NEAR(frames * Step(), 1 / 0.3f, 2 * Step());
  // From then on each frame writes one step below 0 and the field clamps back.
  Frames(5);
  EXPECT_THAT(Thresholds<MeshRenderer>(*copy), Each(FloatNear(-0.3f * Step(), 1e-5f)));
  EXPECT_EQ(melt.meltThreshold, 0);
}

TEST_F(PropCopyMeltTest, CopyWithMoreThanFiveRenderersFadesTheFirstFiveAndReportsOnce) {
  Node& copy = engine_.world().CreateNode("BigProp");
  for (int i = 0; i < 6; ++i)
    engine_.world().CreateNode("Part" + std::to_string(i), &copy).AddComponent<MeshRenderer>().SetMaterials(
        {"Materials/Props/FirFloorCup1_Glaze", "Materials/Props/FirFloorCup1_Glaze"});
  ShapeShiftObjMelt& melt = copy.AddComponent<ShapeShiftObjMelt>();
  Frames(1);
  // The count here is of renderers, not materials: six parts with two materials each would
  // otherwise give 12.
  EXPECT_EQ(melt.MaterialCount, 5);
  EXPECT_EQ(LogCount("[error] BigProp下的网格渲染器有6个,超过上限5个"), 1u);
  Frames(10);
  const std::vector<float> values = Thresholds<MeshRenderer>(copy);
  ASSERT_EQ(values.size(), 12u);
  for (int part = 0; part < 6; ++part) {
    SCOPED_TRACE(part);
    // After 11 steps a fading material stands at 0.945. Each part owns two neighbouring values, so
    // part 2 has 4 and 5.
    if (part < 5) EXPECT_GT(values[2 * part], 0.9f);
    else EXPECT_EQ(values[2 * part], 0);
    EXPECT_EQ(values[2 * part + 1], 0) << "only the first material of a renderer fades";
  }
  EXPECT_EQ(LogCount("[error]"), 1u);
}

}  // namespace
}  // namespace burrow::player::testing
