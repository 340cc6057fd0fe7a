// How a shape-shift looks, offscreen on the game's own house: the rabbit in the living room
// dissolves with a glowing front (not a plain fade) while the vase it turns into fades in
// under it, upright on the floor. Checks pixels inside the rabbit's and the vase's screen
// boxes; the frames are kept as PNGs under the build's screenshots/shape_shift folder.
#include "player/melt.h"

#include "app/modules.h"
#include "app/options.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/render/render_components.h"
#include "support/offscreen_gl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace burrow::player {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using burrow::testing::InstallOffscreen;
using burrow::testing::PixelAt;
using burrow::testing::Rgb;
using burrow::testing::TakeShot;

// The dissolve's edge: its orange glow, brightened past the lit fur's colours.
bool Glowing(Rgb c) { return c.r > 220 && c.g > 150 && c.b < 150 && c.r - c.b > 100; }

class ShapeShiftLookTest : public ::testing::Test {
 protected:
  ShapeShiftLookTest() : engine_(EngineConfig{BURROW_CONTENT_DIR, 1.0 / 60.0, 7}) { log::SetConsoleEnabled(false); }
  ~ShapeShiftLookTest() override {
    std::error_code ignored;
    std::filesystem::remove(prefsFile_, ignored);
    log::SetConsoleEnabled(true);
  }

  void SetUp() override {
    options_.prefs = prefsFile_;  // never the player's own store
    if (const auto skip = InstallOffscreen(engine_, options_, kWidth, kHeight, app::InstallModules))
      GTEST_SKIP() << *skip;
    ASSERT_TRUE(engine_.scenes().LoadScene("Showcase"));
    engine_.Frame();
    // On the living-room rug, facing the camera by the television.
    rabbit_ = engine_.resources().Instantiate("MainChar/Rabbit1", {2.2f, 0.02f, -1.4f}, EulerToQuat({0, 340, 0}));
    ASSERT_TRUE(rabbit_);
    melt_ = &rabbit_->AddComponent<Melt>();
    Node& camera = *engine_.world().Find("MainCharCamera");
    camera.transform().SetPosition({1.4f, 1.35f, 0.65f});
    camera.transform().LookAt({2.2f, 0.55f, -1.4f});
    Frames(3);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame();
  }

  Bitmap Shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(BURROW_SHOTS_DIR) / "shape_shift";
    std::filesystem::create_directories(dir);
    return TakeShot(engine_, dir / (name + ".png"));
  }

  // Pixels of `image` that `test` accepts, inside the screen box of the renderers under `root`.
  template <class T, class F>
  int Count(const Bitmap& image, Node& root, F test) {
    Vec3 low(1e9f), high(-1e9f);
    for (const auto& renderer : root.GetComponentsInChildren<T>()) {
      const Vec3 p = Camera::Main()->WorldToScreenPoint(renderer->transform().position(), kWidth, kHeight);
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    // The renderers' origins give the box's middle; widen it to the body's size on screen.
    const int x0 = std::max(0, int(low.x) - 120), x1 = std::min(image.width - 1, int(high.x) + 120);
    const int y0 = std::max(0, int(low.y) - 40), y1 = std::min(image.height - 1, int(high.y) + 260);
    int found = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (test(PixelAt(image, x, y))) ++found;
    return found;
  }

  const std::filesystem::path prefsFile_ =
      std::filesystem::temp_directory_path() / ("burrow-look-prefs-" + std::to_string(::getpid()) + ".db");
  ModuleOptions options_;
  Engine engine_;
  Handle<Node> rabbit_;
  Melt* melt_ = nullptr;
};

TEST_F(ShapeShiftLookTest, RabbitDissolvesWithAGlowingFrontWhileTheVaseFadesInUprightUnderIt) {
  const Bitmap whole = Shot("0_rabbit_whole");
  ASSERT_EQ(whole.width, kWidth);
  EXPECT_EQ(Count<SkinnedMeshRenderer>(whole, *rabbit_, Glowing), 0) << "no glow on a whole body";

  // The press: the rabbit starts to dissolve and the vase stands in under it, invisible.
  melt_->Dissolve();
  const Handle<Node> vase = engine_.resources().Instantiate("ShapeShiftObjects/FirFloorVase1");
  ASSERT_TRUE(vase);
  auto& fade = vase->AddComponent<ShapeShiftObjMelt>();
  vase->SetParent(&*rabbit_, true);
  vase->transform().SetLocalPosition({0, 0, 0});
  vase->transform().SetLocalEulerAngles({-90, 0, 0});

  Frames(69);
  const Bitmap half = Shot("1_dissolve_half_way");  // the body's threshold at about 0.65
  EXPECT_NEAR(melt_->meltThreshold, 0.65f, 0.01f);
  EXPECT_GT(Count<SkinnedMeshRenderer>(half, *rabbit_, Glowing), 150) << "the melting front glows";

  Frames(29);
  const Bitmap copyHalf = Shot("2_copy_half_faded_in");
  EXPECT_NEAR(fade.meltThreshold, 0.5f, 0.01f);
  EXPECT_GT(Count<MeshRenderer>(copyHalf, *vase, Glowing), 100) << "the vase comes in through a glowing front too";

  Frames(240);
  const Bitmap shifted = Shot("3_rabbit_as_vase");
  EXPECT_FALSE(rabbit_->FindChild("Entity")->activeSelf());
  EXPECT_EQ(Count<MeshRenderer>(shifted, *vase, Glowing), 0) << "a whole vase, no edge left";
  // Upright on the floor where the rabbit stands.
  EXPECT_NEAR(vase->transform().position().y, rabbit_->transform().position().y, 1e-4f);
  EXPECT_GT(glm::dot(vase->transform().forward(), Vec3(0, 1, 0)), 0.99f) << "the model's z axis points up";
}

}  // namespace
}  // namespace burrow::player
