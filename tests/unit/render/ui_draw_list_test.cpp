// When a UI draw list hides the whole viewport: only what is sure to be opaque where it is
// drawn counts, and anything unsure leaves the scene to be drawn.
#include "platform/render/ui_draw_list.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace burrow {
namespace {

constexpr glm::vec2 kScreen{1280, 720};

struct Corners {
  UiVertex v[4];
  UiVertex& operator[](int i) { return v[i]; }
};

// An axis-aligned quad from `min` to `max` (bottom-left, bottom-right, top-right, top-left),
// its uvs spanning `uvMin` (top-left) to `uvMax` (bottom-right).
Corners Rect(glm::vec2 min, glm::vec2 max, float alpha = 1, glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1}) {
  const glm::vec4 colour{0.2f, 0.3f, 0.4f, alpha};
  return {{UiVertex{{min.x, min.y}, {uvMin.x, uvMax.y}, colour}, UiVertex{{max.x, min.y}, {uvMax.x, uvMax.y}, colour},
           UiVertex{{max.x, max.y}, {uvMax.x, uvMin.y}, colour}, UiVertex{{min.x, max.y}, {uvMin.x, uvMin.y}, colour}}};
}

bool Covers(const UiTexture* texture, const Corners& quad) {
  UiDrawList list;
  list.AddQuad(texture, quad.v);
  return list.CoversViewport(kScreen);
}

TEST(UiDrawListCover, OnlyAQuadSureToBeOpaqueOverTheWholeViewportCovers) {
  // A 64×16 RGBA page whose texels 8..15 × 0..7 are known opaque (an 8×8 sprite with its
  // padding, say); texel centres 9..14 are the sprite's own.
  UiTexture page;
  page.width = 64;
  page.height = 16;
  page.opaqueRegions.push_back({8, 0, 8, 8});
  const glm::vec2 pageSize{64, 16};
  const glm::vec2 inner0 = glm::vec2(9, 1) / pageSize, inner1 = glm::vec2(15, 7) / pageSize;
  UiTexture unknown = page;
  unknown.opaqueRegions.clear();
  UiTexture coverage = page;
  coverage.channels = 1;

  Corners skewed = Rect({0, 0}, kScreen);
  skewed[2].position.x += 40;  // still holds the screen's corners, but is no rectangle
  Corners triangle = Rect({0, 0}, kScreen + 100.f);
  triangle[3] = triangle[2];  // a fill's wedge: a quad with two corners together
  Corners oneCornerFaded = Rect({0, 0}, kScreen);
  oneCornerFaded[2].colour.w = 0.5f;
  const float nan = std::numeric_limits<float>::quiet_NaN();

  struct Case {
    std::string name;
    const UiTexture* texture;
    Corners quad;
    bool covers;
  };
  const Case cases[] = {
      {"untextured, alpha 1, the whole screen", nullptr, Rect({0, 0}, kScreen), true},
      {"untextured, beyond the screen on every side", nullptr, Rect({-30, -30}, kScreen + 30.f), true},
      {"alpha just under 1", nullptr, Rect({0, 0}, kScreen, 0.999f), false},
      {"one corner fading", nullptr, oneCornerFaded, false},
      {"alpha not a number", nullptr, Rect({0, 0}, kScreen, nan), false},
      {"a pixel short of the right edge", nullptr, Rect({0, 0}, kScreen - glm::vec2(1, 0)), false},
      {"a pixel short of the bottom edge", nullptr, Rect({0, 1}, kScreen), false},
      {"cut by a fill to half the screen", nullptr, Rect({0, 0}, {kScreen.x / 2, kScreen.y}), false},
      {"a fill's wedge over the screen's box", nullptr, triangle, false},
      {"skewed", nullptr, skewed, false},
      {"sampling only a known-opaque region", &page, Rect({0, 0}, kScreen, 1, inner0, inner1), true},
      {"textured, nothing known of its alpha", &unknown, Rect({0, 0}, kScreen, 1, inner0, inner1), false},
      {"filtering reaches the texel beside the region", &page,
       Rect({0, 0}, kScreen, 1, inner0, glm::vec2(16, 7) / pageSize), false},
      {"the whole page, partly unknown", &page, Rect({0, 0}, kScreen), false},
      {"a coverage (text) texture", &coverage, Rect({0, 0}, kScreen, 1, inner0, inner1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Covers(c.texture, c.quad), c.covers) << c.name;
}

TEST(UiDrawListCover, TheListCoversWhileOneOfItsQuadsDoesAndForItsViewportOnly) {
  const auto add = [](UiDrawList& list, const Corners& quad) {
    list.AddQuad(nullptr, quad.v);
  };
  UiDrawList list;
  add(list, Rect({100, 100}, {300, 200}));      // a button
  add(list, Rect({0, 0}, kScreen));             // the panel
  add(list, Rect({100, 100}, {300, 200}, 0.5f));  // a translucent one over it
  EXPECT_TRUE(list.CoversViewport(kScreen));
  EXPECT_FALSE(list.CoversViewport(kScreen + glm::vec2(0, 1)));  // a taller window than it was laid out for
  // The renderer draws from the panel on: the button beneath it never shows.
  const auto from = list.LastCover(kScreen);
  ASSERT_TRUE(from.has_value());
  EXPECT_EQ(from->batch, 0u);
  EXPECT_EQ(from->vertex, 4u);
  UiTexture sprite;
  sprite.width = sprite.height = 4;
  sprite.opaqueRegions.push_back({0, 0, 4, 4});
  list.AddQuad(&sprite, Rect({0, 0}, kScreen, 1, {0.5f, 0.5f}, {0.5f, 0.5f}).v);  // a later, opaque backdrop
  ASSERT_TRUE(list.LastCover(kScreen).has_value());
  EXPECT_EQ(list.LastCover(kScreen)->batch, 1u);
  EXPECT_EQ(list.LastCover(kScreen)->vertex, 0u);

  // Built again without the panel: the cover goes with it.
  list.Clear();
  add(list, Rect({100, 100}, {300, 200}));
  EXPECT_FALSE(list.CoversViewport(kScreen));
  EXPECT_FALSE(UiDrawList().CoversViewport(kScreen));
}

TEST(UiDrawListCover, AQuadTransparentAtEveryCornerIsLeftOut) {
  UiDrawList list;
  UiTexture sprite;
  list.AddQuad(nullptr, Rect({0, 0}, kScreen, 0).v);  // an invisible touch area
  list.AddQuad(&sprite, Rect({0, 0}, {50, 50}, 0).v);
  EXPECT_TRUE(list.batches.empty());
  Corners fade = Rect({0, 0}, {50, 50}, 0);
  fade[2].colour.w = 0.5f;  // a gradient that shows at one corner still draws
  list.AddQuad(nullptr, fade.v);
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].vertices.size(), 4u);
}

}  // namespace
}  // namespace burrow
