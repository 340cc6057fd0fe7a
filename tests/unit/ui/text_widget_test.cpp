#include "ui_fixture.h"

#include "platform/ui/font_glyph_cache.h"
#include "platform/ui/text.h"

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

}  // namespace
}  // namespace burrow::testing
