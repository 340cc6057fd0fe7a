#include "ui_fixture.h"

#include "platform/ui/font_glyph_cache.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fonts.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

class TextWidgetTest : public UiTest {
 protected:
  void SetUp() override {
    try {
      ui().font();
    } catch (const EngineError& e) {
      GTEST_SKIP() << "no CJK font here: " << e.what();
    }
  }
};

TEST_F(TextWidgetTest, ChineseRichTextDrawsColouredGlyphsFromTheFontAtlas) {
  Build(CanvasJson(R"([{"name": "Tip", "components": [)" + RectJson(0, 0, 400, 100) +
                   R"(, {"type": "Text", "text": "提示<color=#FF0000>红色</color>", "fontSize": 32, "alignment": "MiddleCenter"}]}])"));
  const UiDrawList& list = ui().BuildDrawList();
  ASSERT_EQ(list.batches.size(), 1u);
  const UiBatch& batch = list.batches[0];
  ASSERT_NE(batch.texture, nullptr);
  EXPECT_EQ(batch.texture->channels, 1);
  EXPECT_GT(batch.texture->version, 0u);
  ASSERT_EQ(batch.vertices.size(), 4u * 4);  // four glyphs
  EXPECT_EQ(batch.vertices[0].colour, Vec4(1, 1, 1, 1));
  EXPECT_EQ(batch.vertices[8].colour, Vec4(1, 0, 0, 1));
  // Centred: the glyphs sit around the rect's middle.
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& v : batch.vertices) minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
  EXPECT_NEAR((minX + maxX) / 2, 200, 6);
}

TEST_F(TextWidgetTest, FortyWidgetsDrawInAFewBatches) {
  // A HUD-like screen: 20 buttons, each an image with a label, in a grid.
  std::string children = "[";
  for (int i = 0; i < 20; ++i) {
    const float x = 20 + (i % 5) * 250.f, y = 20 + (i / 5) * 170.f;
    children += std::string(i ? "," : "") + R"({"name": "Btn)" + std::to_string(i) + R"(", "components": [)" +
                RectJson(x, y, 200, 60) + R"(, {"type": "Image"}, {"type": "Button"}], "children": [{"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "按钮)" + std::to_string(i) + R"(", "alignment": "MiddleCenter"}]}]})";
  }
  Build(CanvasJson(children + "]"));
  const UiDrawList& list = ui().BuildDrawList();
  std::size_t quads = 0;
  for (const auto& b : list.batches) quads += b.vertices.size() / 4;
  EXPECT_GE(quads, 20u + 20u * 3);
  // Images first, then every label over them: two batches, not forty.
  EXPECT_LE(list.batches.size(), 8u);
  EXPECT_EQ(list.batches.size(), 2u);
}

// A label on a canvas that scales with the screen is drawn from bitmaps rasterised at the
// size it covers on screen: one texel to a screen pixel, on whole pixels, so it is as sharp
// at 2400x1080 as at 1280x720, while its layout in design units stays put.
TEST_F(TextWidgetTest, ScaledCanvasDrawsGlyphsTexelOnPixelWithTheLayoutUnchanged) {
  Build(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleWithScreen": true}],
    "children": [{"name": "Label", "components": [)" + RectJson(101, 51, 300, 61) +
        R"(, {"type": "Text", "text": "开始<b>游戏</b> Go", "fontSize": 25, "alignment": "MiddleCenter"}]}]})");
  Text& label = *Named("Label").GetComponent<Text>();
  const Vec2 designSize = label.preferredSize();
  struct Case {
    Vec2 screen;
    int rasterSize;  // of the 25 px label
  };
  for (const Case& c : {Case{{1280, 720}, 25}, Case{{2400, 1080}, 38}, Case{{1024, 768}, 27}}) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
    ui().SetScreenSize(c.screen);
    const UiDrawList& list = ui().BuildDrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    const UiBatch& batch = list.batches[0];
    ASSERT_EQ(batch.vertices.size(), 6u * 4);
    const GlyphInfo first = ui().font().Glyph(U'开', c.rasterSize, false);
    EXPECT_FLOAT_EQ(batch.vertices[1].position.x - batch.vertices[0].position.x, static_cast<float>(first.width));
    EXPECT_FLOAT_EQ(batch.vertices[2].position.y - batch.vertices[1].position.y, static_cast<float>(first.height));
    for (std::size_t q = 0; q < batch.vertices.size(); q += 4) {
      const UiVertex* v = &batch.vertices[q];
      const Vec2 screen = v[2].position - v[0].position;
      const Vec2 texels = glm::abs(v[2].uv - v[0].uv) * Vec2(batch.texture->width, batch.texture->height);
      EXPECT_NEAR(screen.x, texels.x, 1e-3) << "glyph " << q / 4;
      EXPECT_NEAR(screen.y, texels.y, 1e-3) << "glyph " << q / 4;
      EXPECT_EQ(v[0].position, glm::round(v[0].position)) << "glyph " << q / 4;
    }
    EXPECT_EQ(label.preferredSize(), designSize);
  }
}

// Once the screen has settled at another scale, the glyphs made for the old one leave the
// atlas, and the label draws on from the glyphs of the new one.
TEST_F(TextWidgetTest, GlyphsOfAScaleNoLongerDrawnAreDropped) {
  Build(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleWithScreen": true}],
    "children": [{"name": "Label", "components": [)" + RectJson(0, 0, 400, 100) +
        R"(, {"type": "Text", "text": "提示变身", "fontSize": 32}]}]})");
  ui().SetScreenSize({2400, 1080});
  ui().BuildDrawList();
  GlyphCache& font = ui().font();
  EXPECT_EQ(font.CachedGlyphCount(), 4u);
  const auto generation = font.generation();

  ui().SetScreenSize({1280, 720});
  for (int frame = 0; frame < UiFonts::kSettleFrames; ++frame) ui().BuildDrawList();
  EXPECT_EQ(font.CachedGlyphCount(), 8u);  // while the size may still move, both are kept
  EXPECT_EQ(font.generation(), generation);
  const UiDrawList& list = ui().BuildDrawList();
  EXPECT_NE(font.generation(), generation);
  EXPECT_EQ(font.CachedGlyphCount(), 4u);
  ASSERT_EQ(list.batches.size(), 1u);
  ASSERT_EQ(list.batches[0].vertices.size(), 4u * 4);
  EXPECT_FLOAT_EQ(list.batches[0].vertices[1].position.x - list.batches[0].vertices[0].position.x,
                  static_cast<float>(font.Glyph(U'提', 32, false).width));
  EXPECT_EQ(font.Atlas().PageCount(), 1);
}

// A full atlas is emptied, so the texts on screen refill it with what they show; when that
// alone does not fit, one error line says so and the atlas is not emptied again at once.
TEST(UiFontsTest, AFullAtlasIsEmptiedAndThenReported) {
  log::SetConsoleEnabled(false);
  log::LogCapture capture;
  UiFonts fonts("", {.page_size = 256, .max_pages = 1, .padding = 1});
  if (!fonts.available()) {
    log::SetConsoleEnabled(true);
    GTEST_SKIP() << "no CJK font here";
  }
  GlyphCache& font = fonts.font();
  const float scale[] = {1.0f};
  auto fill = [&] {
    for (const char32_t c : std::u32string_view(U"你有秒时间躲藏变身提示")) font.Glyph(c, 120, false);
  };
  fill();
  ASSERT_TRUE(font.full());
  const auto generation = font.generation();
  fonts.BeginFrame(scale);
  EXPECT_NE(font.generation(), generation);
  EXPECT_FALSE(font.full());
  EXPECT_EQ(font.CachedGlyphCount(), 0u);
  fonts.Refresh();
  EXPECT_EQ(fonts.texture(0), nullptr);  // the page is gone until a glyph needs it

  fill();
  fonts.BeginFrame(scale);
  fonts.BeginFrame(scale);
  EXPECT_EQ(capture.Matching("[error] the glyph atlas is full (1 pages); some text is not drawn").size(), 1u);
  EXPECT_GT(font.CachedGlyphCount(), 0u);  // kept: emptying again would not make it fit
  log::SetConsoleEnabled(true);
}

// A page's texture keeps no pixels: the page arrives whole at first, then only what each
// new glyph changed; a page the atlas let go of empties its texture under a new generation.
TEST(UiFontsTest, TexturesGetWhatChangedAndNoCopyOfThePage) {
  UiFonts fonts("", {.page_size = 256, .max_pages = 1, .padding = 1});
  if (!fonts.available()) GTEST_SKIP() << "no CJK font here";
  GlyphCache& font = fonts.font();
  font.Glyph(U'你', 40, false);
  fonts.Refresh();
  const UiTexture* texture = fonts.texture(0);
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->pixels.empty());
  ASSERT_EQ(texture->pending.size(), 1u);
  EXPECT_EQ(texture->pending[0].width, 256);
  EXPECT_EQ(texture->pending[0].pixels, font.Atlas().Page(0).pixels);
  // Nothing new and nobody took the page yet (no renderer, as headless): nothing is copied again.
  const std::uint64_t version = texture->version;
  fonts.Refresh();
  EXPECT_EQ(texture->pending.size(), 1u);
  EXPECT_EQ(texture->version, version);
  texture->pending.clear();  // as the renderer takes them

  const auto glyph = font.Glyph(U'有', 40, false);
  fonts.Refresh();
  ASSERT_EQ(texture->pending.size(), 1u);
  const UiTextureRegion& region = texture->pending[0];
  EXPECT_LT(region.width * region.height, 256 * 256 / 4);
  // The region holds the page's texels where it lies.
  const AtlasPage& page = font.Atlas().Page(0);
  for (int y = 0; y < region.height; ++y)
    for (int x = 0; x < region.width; ++x)
      ASSERT_EQ(region.pixels[static_cast<std::size_t>(y) * region.width + x],
                page.pixels[static_cast<std::size_t>(region.y + y) * page.size + region.x + x]);
  EXPECT_GT(glyph.width, 0);
  fonts.Refresh();
  EXPECT_EQ(texture->pending.size(), 1u) << "nothing new: nothing more";

  const std::weak_ptr<const int> generation = texture->generation;
  font.Clear();
  fonts.Refresh();
  EXPECT_EQ(texture->width, 0);
  EXPECT_TRUE(texture->pending.empty());
  EXPECT_TRUE(generation.expired()) << "the renderer lets its copy go";
}

TEST(UiFontTest, AMissingFontIsAClearError) {
  EngineConfig config{std::filesystem::temp_directory_path(), 1.0 / 60.0, 1};
  Engine engine(config);
  log::LogCapture capture;
  UiSystem ui(engine.resources(), "/nonexistent/font.ttf");
  EXPECT_THROW(
      {
        try {
          ui.font();
        } catch (const EngineError& e) {
          EXPECT_THAT(e.what(), ::testing::HasSubstr("/nonexistent/font.ttf"));
          throw;
        }
      },
      EngineError);
}

// A text warmed with what it will show later (the battle's tips, the clock's digits) finds
// every glyph in the atlas when it shows it, at either canvas scale, and what it draws now
// does not move.
TEST_F(TextWidgetTest, AWarmedTextNeedsNoNewGlyphsWhenItShowsIt) {
  Build(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleWithScreen": true}],
    "children": [{"name": "Tip", "components": [)" + RectJson(100, 50, 600, 80) +
        R"(, {"type": "Text", "text": "开始", "fontSize": 24, "alignment": "MiddleCenter"}]}]})");
  Text& tip = *Named("Tip").GetComponent<Text>();
  const std::string later = "寻找发光的<size=30><color=#DB7093>红色箭头</color></size>(时间有限) 12:34 <b>胜利</b>";
  for (const Vec2 screen : {Vec2(1280, 720), Vec2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(int(screen.x)));
    tip.SetText("开始");
    ui().SetScreenSize(screen);
    const std::vector<UiVertex> before = ui().BuildDrawList().batches.at(0).vertices;
    const std::size_t shownAlone = ui().font().CachedGlyphCount();
    tip.WarmGlyphs(later);
    const std::size_t warmed = ui().font().CachedGlyphCount();
    EXPECT_GT(warmed, shownAlone);
    const std::vector<UiVertex> after = ui().BuildDrawList().batches.at(0).vertices;
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].position, before[i].position);
    tip.SetText(later);
    EXPECT_FALSE(ui().BuildDrawList().batches.empty());
    EXPECT_EQ(ui().font().CachedGlyphCount(), warmed);
  }
}

}  // namespace
}  // namespace burrow::testing
