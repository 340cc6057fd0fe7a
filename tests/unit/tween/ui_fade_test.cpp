// The two fades the game uses, on the real widgets: a panel's canvas group and an image.
#include "platform/tween/tween.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

#include "../engine/engine_fixture.h"

namespace burrow::testing {
namespace {

class UiFadeTest : public EngineTest {
 protected:
  UiFadeTest() { tween::InstallTween(engine_); }
};

// Showing a result panel: fade in over 0.5 s, then freeze the match.
TEST_F(UiFadeTest, PanelFadesInThenFreezesTheGame) {
  auto& group = world().CreateNode("GameWinPanel").AddComponent<CanvasGroup>();
  group.SetAlpha(0);
  group.SetBlocksRaycasts(true);
  tween::Fade(group, 1.0f, 0.5f, [&] { engine_.time().SetTimeScale(0); });
  Frames(15);
  EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
  Frames(15);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
}

// The start screen's logo: fade the image out, then hide its node.
TEST_F(UiFadeTest, LogoImageFadesOutAndKeepsItsColour) {
  Node& logo = world().CreateNode("Logo");
  auto& image = logo.AddComponent<Image>();
  image.SetColor({0.9f, 0.8f, 0.7f, 1.0f});
  tween::Fade(image, 0.0f, 0.5f, [&] { logo.SetActive(false); });
  Frames(30);
  EXPECT_FALSE(logo.activeSelf());
  EXPECT_EQ(image.color(), Vec4(0.9f, 0.8f, 0.7f, 0.0f));
}

}  // namespace
}  // namespace burrow::testing
