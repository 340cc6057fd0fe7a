/*
 * Turns a string into glyph quads for the canvas. BuildQuads asks Layout for the glyph positions,
 * and Layout runs LayOut (markup parsing, then line layout) only when something in its key has
 * changed. Screen position, tint and alpha stay out of that key and are applied to the quads
 * afterwards, so moving or fading a text doesn't lay it out again.
 */
#include "platform/ui/text.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_glyph_cache.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_content.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace burrow {

namespace {

constexpr std::array<std::pair<const char*, Text::Alignment>, 9> kAlignments{{
    {"UpperLeft", Text::Alignment::UpperLeft},
    {"UpperCenter", Text::Alignment::UpperCenter},
    {"UpperRight", Text::Alignment::UpperRight},
    {"MiddleLeft", Text::Alignment::MiddleLeft},
    {"MiddleCenter", Text::Alignment::MiddleCenter},
    {"MiddleRight", Text::Alignment::MiddleRight},
    {"LowerLeft", Text::Alignment::LowerLeft},
    {"LowerCenter", Text::Alignment::LowerCenter},
    {"LowerRight", Text::Alignment::LowerRight},
}};

// Clamping first keeps the cast in range; 0.5 gives 127.5, which rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

Text::Text() { SetRaycastTarget(false); }

// The font size goes through its setter for the clamp. The other fields are stored directly, since
// Layout compares them all with its key on the next draw.
void Text::Deserialize(const ContentFields& fields) {
  DeserializeGraphic(fields);
  text_ = fields.String("text", text_);
  SetFontSize(fields.Int("fontSize", fontSize_));
  alignment_ = ParseNamed(fields, "alignment", kAlignments, alignment_);
  wrap_ = fields.Bool("wrap", wrap_);
  richText_ = fields.Bool("richText", richText_);
  bold_ = fields.Bool("bold", bold_);
  lineSpacing_ = fields.Float("lineSpacing", lineSpacing_);
}

void Text::SetFontSize(int size) { Assign(fontSize_, std::clamp(size, kMinTextPixelSize, kMaxTextPixelSize)); }

// The returned reference is to the one cached layout, so a later call that lays out again
// overwrites what it refers to.
const TextLayout& Text::Layout() {
  UiSystem& ui = Engine::Current().Service<UiSystem>();
  GlyphCache& font = ui.font();
  // Runs start in this text's colour; a <color> tag replaces the colour, alpha stays ours.
  const Vec4& c = color();
  // The font's generation is read before the layout runs: if laying out raises it, the stored key
  // is already stale and the next call lays out again.
  Key key{text_, fontSize_, {Byte(c.x), Byte(c.y), Byte(c.z), 255}, alignment_, wrap_, richText_, bold_, lineSpacing_,
          rectTransform().rect().size(), RasterScale(), font.generation()};
  if (cachedKey_ && *cachedKey_ == key) return cached_;
  cached_ = LayOut(text_, key.rectSize, key.rasterScale, key.color, font);
  cachedKey_ = std::move(key);
  return cached_;
}

TextLayout Text::LayOut(std::string_view text, Vec2 rectSize, float rasterScale, TextColor color, GlyphCache& font) const {
  TextStyle base;
  base.size = fontSize_;
  base.color = color;
  base.bold = bold_;
  const auto runs = ParseRichText(text, base, richText_);
  TextLayoutSettings settings;
  settings.rect_size = rectSize;
  // Relies on the alignments being numbered row by row, three to a row: 5 gives horizontal 2 and
  // vertical 1.
  const int a = static_cast<int>(alignment_);
  settings.horizontal = static_cast<HorizontalAlign>(a % 3);
  settings.vertical = static_cast<VerticalAlign>(a / 3);
  settings.wrap = wrap_;
  settings.line_spacing = lineSpacing_;
  settings.raster_scale = rasterScale;
  return LayoutText(runs, settings, font);
}

// Runs a layout only for its effect on the font's glyph cache; the result is dropped and the
// text's own cached layout stays as it was.
void Text::WarmGlyphs(std::string_view text) {
  if (text.empty()) return;
  try {
    LayOut(text, rectTransform().rect().size(), RasterScale(), {}, Engine::Current().Service<UiSystem>().font());
  } catch (const EngineError&) {
    // No UI font: drawing says so, once per text.
  }
}

// Each canvas found on the way up replaces the last, so the topmost one decides the scale; without
// a canvas it is 1.
float Text::RasterScale() const {
  const Canvas* root = nullptr;
  for (const Node* n = &node(); n; n = n->parent())
    if (const auto canvas = n->GetComponent<Canvas>()) root = canvas.TryGet();
  return root ? root->scaleFactor() : 1.0f;
}

void Text::BuildQuads(std::vector<UiQuad>& out, float alpha) {
  const Vec4 colour = DrawColor(alpha);
  if (colour.w <= 0 || text_.empty()) return;
  const TextLayout* layout = nullptr;
  try {
    layout = &Layout();
  } catch (const EngineError& e) {
    // Said once per text; the rest of the UI still draws.
    if (!reportedNoFont_) log::Error("Text on '" + node().name() + "': " + e.what());
    reportedNoFont_ = true;
    return;
  }
  UiSystem& ui = Engine::Current().Service<UiSystem>();
  const Vec2 origin = rectTransform().rect().min;
  // Glyphs are laid out on whole pixels from the origin; the origin itself goes to a whole
  // screen pixel, so bitmaps land texel on pixel.
  const Vec3 screenOrigin = transform().TransformPoint(Vec3(origin, 0));
  // An origin at x = 10.3 gives a snap of -0.3.
  const Vec2 snap = glm::round(Vec2(screenOrigin)) - Vec2(screenOrigin);
  // Quads before this index were already in the list and must not be shifted by the snap below.
  const std::size_t first = out.size();
  for (const GlyphQuad& g : layout->quads) {
    const UiTexture* texture = ui.fontTexture(g.page);
    if (!texture) continue;
    // Layout already put this text's red, green and blue into the run colour, so only the tint
    // multiplies them here. Alphas multiply too: a tag's 128 at a draw alpha of 0.5 ends near
    // 0.25.
    const Vec4 glyphColour{g.color.r / 255.f * tint().x, g.color.g / 255.f * tint().y, g.color.b / 255.f * tint().z,
                           g.color.a / 255.f * colour.w};
    const Vec2 points[4] = {origin + g.min, origin + Vec2(g.max.x, g.min.y), origin + g.max, origin + Vec2(g.min.x, g.max.y)};
    // Corners run from bottom-left counter-clockwise. Positions grow upward but v grows downward,
    // so the lower corners take the bottom-right v.
    const Vec2 uvs[4] = {{g.uv_top_left.x, g.uv_bottom_right.y}, g.uv_bottom_right, {g.uv_bottom_right.x, g.uv_top_left.y},
                         g.uv_top_left};
    ui_geometry::PushQuad(out, texture, transform(), points, uvs, glyphColour);
  }
  for (std::size_t i = first; i < out.size(); ++i)
    for (UiVertex& corner : out[i].corners) corner.position += snap;
}

}  // namespace burrow
