#include "ui_fixture.h"

#include "platform/ui/sprite_atlas.h"
#include "platform/ui/sprite_decodes.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace burrow::testing {
namespace {

class SpriteTest : public UiTest {
 protected:
  // A 2×2 PNG: red, green on the top row; blue, white (of `lastAlpha`) below.
  void WritePng(const std::string& path, unsigned char lastAlpha = 255) {
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, lastAlpha};
    const auto file = root_ / (path + ".png");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(stbi_write_png(file.c_str(), 2, 2, 4, rgba, 8));
  }
  // The page keeps no pixels: a texel is read from the region waiting for the renderer.
  static const std::uint8_t* Texel(const Sprite& sprite, Vec2 uv) {
    const UiTexture& t = *sprite.texture;
    EXPECT_TRUE(t.pixels.empty());
    const int x = static_cast<int>(uv.x * t.width), y = static_cast<int>(uv.y * t.height);
    for (const UiTextureRegion& r : t.pending)
      if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
        return &r.pixels[(static_cast<std::size_t>(y - r.y) * r.width + (x - r.x)) * 4];
    ADD_FAILURE() << "no pending region holds texel " << x << ", " << y;
    static const std::uint8_t none[4] = {};
    return none;
  }
};

TEST_F(SpriteTest, PngSpritesLoadByPathIntoTheSharedAtlas) {
  WritePng("UI/qd");
  WritePng("UI/js");
  Build(CanvasJson(R"([{"name": "Face", "components": [)" + RectJson(0, 0, 100, 50) + R"(, {"type": "Image", "sprite": "UI/qd"}]}])"));
  auto image = Named("Face").GetComponent<Image>();
  ASSERT_TRUE(image->sprite());
  const Sprite& sprite = *image->sprite();
  EXPECT_EQ(sprite.size, Vec2(2, 2));
  // The first stored row is the image's top: red at the top-left texel.
  const float halfU = (sprite.uvMax.x - sprite.uvMin.x) / 4, halfV = (sprite.uvMax.y - sprite.uvMin.y) / 4;
  EXPECT_EQ(Texel(sprite, sprite.uvMin + Vec2(halfU, halfV))[0], 255);
  EXPECT_EQ(Texel(sprite, Vec2(sprite.uvMin.x + halfU, sprite.uvMax.y - halfV))[2], 255);  // blue bottom-left

  // Drawn with the rect's top edge on the sprite's first row; the same texture as the white.
  const auto& quad = ui().BuildDrawList().batches.at(0);
  EXPECT_EQ(quad.texture, sprite.texture);
  EXPECT_EQ(quad.vertices[3].uv, sprite.uvMin);  // top-left corner
  EXPECT_EQ(quad.vertices[1].uv, sprite.uvMax);  // bottom-right corner

  // Swapping faces (locked / unlocked) reuses the cached sprites.
  EXPECT_TRUE(image->SetSprite("UI/js"));
  EXPECT_EQ(image->sprite()->texture, sprite.texture);
  EXPECT_EQ(LoadSprite("UI/js"), image->sprite());
}

// An ended scene's sprites go as the next scene comes in, when that frees their page: one
// beside a sprite still shown stays cached (letting it go would free nothing). What the new
// scene shows stays the same sprite, and a sprite let go of loads again when asked.
TEST_F(SpriteTest, AnEndedScenesSpritesGoWithTheirPages) {
  for (const char* name : {"UI/Kept", "UI/Beside"}) WritePng(name);
  // Wider than a page: a page of its own. Red on the left, blue on the right.
  std::vector<unsigned char> wide(1100 * 2 * 4, 255);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 1100; ++x) {
      unsigned char* texel = &wide[(static_cast<std::size_t>(y) * 1100 + x) * 4];
      texel[0] = x < 550 ? 255 : 0;
      texel[1] = 0;
      texel[2] = x < 550 ? 0 : 255;
    }
  ASSERT_TRUE(stbi_write_png((root_ / "UI/Wide.png").c_str(), 1100, 2, 4, wide.data(), 1100 * 4));
  auto scene = [&](const std::string& name, const std::vector<std::string>& sprites) {
    std::string images;
    for (const auto& sprite : sprites)
      images += std::string(images.empty() ? "" : ", ") + R"({"name": ")" + name + sprite.substr(3) +
                R"(", "components": [)" + RectJson(0, 0, 10, 10) + R"(, {"type": "Image", "sprite": ")" + sprite +
                R"("}]})";
    WriteContent("Scenes/" + name + ".json",
                 R"({"name": ")" + name + R"(", "nodes": [)" + CanvasJson("[" + images + "]") + "]}");
  };
  scene("First", {"UI/Kept", "UI/Beside", "UI/Wide"});
  scene("Second", {"UI/Kept"});
  ASSERT_TRUE(engine_.scenes().LoadScene("First"));
  Frames(1);
  const std::weak_ptr<const Sprite> kept = LoadSprite("UI/Kept");
  const std::weak_ptr<const Sprite> beside = LoadSprite("UI/Beside");
  const std::weak_ptr<const Sprite> ended = LoadSprite("UI/Wide");
  ASSERT_FALSE(ended.expired());
  ASSERT_NE(ended.lock()->texture, kept.lock()->texture);
  ASSERT_EQ(beside.lock()->texture, kept.lock()->texture);

  ASSERT_TRUE(engine_.scenes().LoadScene("Second"));
  EXPECT_TRUE(ended.expired());
  EXPECT_FALSE(beside.expired());
  EXPECT_EQ(LoadSprite("UI/Beside"), beside.lock());
  Frames(1);
  EXPECT_EQ(Named("SecondKept").GetComponent<Image>()->sprite(), kept.lock());

  const auto again = LoadSprite("UI/Wide");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size, Vec2(1100, 2));
  const Vec2 quarter = (again->uvMax - again->uvMin) / 4.0f;
  EXPECT_EQ(Texel(*again, again->uvMin + quarter)[0], 255);  // red on the left
  EXPECT_EQ(Texel(*again, again->uvMax - quarter)[2], 255);  // blue on the right
}

// Pages go once none of their sprites is held; the page with the white never does.
TEST(SpriteAtlasPages, APageGoesWhenAllItsSpritesHave) {
  SpriteAtlas atlas(16, 16);
  const std::vector<std::uint8_t> small(4 * 4 * 4, 200), large(20 * 20 * 4, 100);
  auto a = atlas.Add("a", 4, 4, small);  // beside the white
  auto big = atlas.Add("big", 20, 20, large);  // larger than a page: one of its own
  auto b = atlas.Add("b", 4, 4, small);
  ASSERT_TRUE(a && big && b);
  EXPECT_EQ(atlas.pageCount(), 2u);
  a.reset();
  b.reset();
  atlas.ReleaseUnused();
  EXPECT_EQ(atlas.pageCount(), 2u) << "the white's page stays, the big one is held";
  const UiTexture* bigPage = big->texture;
  EXPECT_EQ(bigPage->width, 22);
  big.reset();
  atlas.ReleaseUnused();
  EXPECT_EQ(atlas.pageCount(), 1u);
  EXPECT_EQ(atlas.white().texture->width, 16);
}

// The panels a scene builds as it starts name their sprites in templates it lists to preload:
// the load decodes them on its thread, and the panel's build packs that decode.
TEST_F(SpriteTest, ASceneLoadingInTheBackgroundDecodesTheSpritesOfItsPanelsAhead) {
  WritePng("UI/Card");
  WriteContent("Panels/Card.json", CanvasJson(R"([{"name": "Card", "components": [)" + RectJson(0, 0, 10, 10) +
                                              R"(, {"type": "Image", "sprite": "UI/Card"}]}])"));
  WriteContent("Scenes/Hud.json", R"({"name": "Hud", "settings": {"preload": ["Panels/Card"]}, "nodes": []})");
  const auto load = engine_.scenes().LoadSceneAsync("Hud");
  for (int i = 0; i < 500 && !load->isDone(); ++i) {
    engine_.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(load->succeeded());
  // A different image on disk now: what the panel shows was decoded during the load.
  const unsigned char wide[4 * 4] = {};
  ASSERT_TRUE(stbi_write_png((root_ / "UI/Card.png").c_str(), 4, 1, 4, wide, 16));
  ASSERT_TRUE(engine_.resources().Instantiate("Panels/Card"));
  EXPECT_EQ(Named("Card").GetComponent<Image>()->sprite()->size, Vec2(2, 2));
}

TEST_F(SpriteTest, ADecodeMadeAheadWaitsWhileHeldAndIsTakenOnce) {
  WritePng("UI/Ahead");
  WriteContent("UI/broken.png", "not a png");
  const auto file = root_ / "UI/Ahead.png";
  SpriteDecodes decodes;
  EXPECT_EQ(decodes.DecodeAhead("UI/broken", root_ / "UI/broken.png"), nullptr);
  EXPECT_FALSE(decodes.Take("UI/broken"));

  auto held = decodes.DecodeAhead("UI/Ahead", file);
  ASSERT_TRUE(held);
  EXPECT_EQ(decodes.DecodeAhead("UI/Ahead", file), held) << "one decode while it waits";
  const auto taken = decodes.Take("UI/Ahead");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->width, 2);
  EXPECT_EQ(taken->pixels()[0], 255);  // red top-left
  EXPECT_FALSE(decodes.Take("UI/Ahead"));

  // Taken, a later load decodes again; dropped, nothing waits.
  const auto again = decodes.DecodeAhead("UI/Ahead", file);
  ASSERT_TRUE(again);
  EXPECT_NE(again, held);
  held.reset();
  EXPECT_TRUE(decodes.Take("UI/Ahead"));
  decodes.DecodeAhead("UI/Ahead", file);  // the handle dropped at once
  EXPECT_FALSE(decodes.Take("UI/Ahead"));
}

// A full-screen image hides the scene only while nothing of it can show through: plain or
// an opaque sprite, drawn at alpha 1.
TEST_F(SpriteTest, AFullScreenImageCoversTheViewportOnlyWhileSureToBeOpaque) {
  WritePng("UI/Solid");
  WritePng("UI/Holed", 254);
  Build(CanvasJson(R"([{"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup", "alpha": 1}, {"type": "Image", "color": "#2C2E52"}]}])"));
  auto image = Named("Panel").GetComponent<Image>();
  auto group = Named("Panel").GetComponent<CanvasGroup>();
  const Vec2 screen = kDefaultScreenSize;
  EXPECT_TRUE(ui().BuildDrawList().CoversViewport(screen)) << "plain colour";
  group->SetAlpha(0.99f);
  EXPECT_FALSE(ui().BuildDrawList().CoversViewport(screen)) << "fading";
  group->SetAlpha(1);
  ASSERT_TRUE(image->SetSprite("UI/Solid"));
  EXPECT_TRUE(ui().BuildDrawList().CoversViewport(screen)) << "an opaque sprite";
  ASSERT_TRUE(image->SetSprite("UI/Holed"));
  EXPECT_FALSE(ui().BuildDrawList().CoversViewport(screen)) << "a sprite with a translucent texel";
  image->SetSprite(std::shared_ptr<const Sprite>());
  EXPECT_TRUE(ui().BuildDrawList().CoversViewport(screen));
  image->SetColor({1, 1, 1, 0.5f});
  EXPECT_FALSE(ui().BuildDrawList().CoversViewport(screen)) << "a translucent colour";
}

TEST_F(SpriteTest, MissingOrBrokenSpritesAreErrorsNotCrashes) {
  WriteContent("UI/broken.png", "not a png");
  EXPECT_EQ(LoadSprite("UI/nothing"), nullptr);
  EXPECT_EQ(LoadSprite("UI/broken"), nullptr);
  EXPECT_EQ(LoadSprite("../outside"), nullptr);
  EXPECT_EQ(log_.Matching("UI/nothing").size(), 1u);
  EXPECT_EQ(log_.Matching("UI/broken").size(), 1u);
  // The image still loads, drawn as plain colour.
  Build(CanvasJson(R"([{"name": "Face", "components": [)" + RectJson(0, 0, 10, 10) + R"(, {"type": "Image", "sprite": "UI/nothing"}]}])"));
  EXPECT_FALSE(Named("Face").GetComponent<Image>()->sprite());
  EXPECT_EQ(ui().BuildDrawList().batches.size(), 1u);
}

TEST_F(UiTest, CanvasesDrawAndHitInSortingOrder) {
  Build(R"({"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 5}],
      "children": [{"name": "HudImage", "components": [)" + RectJson(0, 0, 100, 100) + R"(, {"type": "Image"}]}]})");
  Build(R"({"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "BackImage", "components": [)" + RectJson(0, 0, 100, 100) + R"(, {"type": "Image"}]}]})");
  EXPECT_EQ(ui().Raycast({50, 50})->node().name(), "HudImage");
  Named("Hud").SetActive(false);
  EXPECT_EQ(ui().Raycast({50, 50})->node().name(), "BackImage");
}

// A click that destroys the pressed button's own tree (a scene change) ends cleanly.
TEST_F(UiTest, AClickMayDestroyWhatWasClicked) {
  Build(CanvasJson(R"([{"name": "Go", "components": [)" + RectJson(0, 0, 100, 100) + R"(, {"type": "Image"}, {"type": "Button"},
      {"type": "Dropdown", "options": ["a", "b"]}]}])"));
  Node& canvas = Named("Canvas");
  auto button = Named("Go").GetComponent<Button>();
  button->onClick().AddListener([&] { world().DestroyImmediate(canvas); });
  button->onClick().AddListener([] { throw EngineError("late listener"); });
  Tap({50, 50});
  Frames(2);
  EXPECT_FALSE(world().Find("Canvas"));
  EXPECT_FALSE(world().Find("Dropdown List"));
  // The listener after the destruction still ran, its failure logged without its dead owner.
  EXPECT_EQ(log_.Matching("late listener").size(), 1u);
}

}  // namespace
}  // namespace burrow::testing
