// A UI text: UTF-8 with the rich-text tags <size=N>, <color=#RRGGBB>, <b>, laid out in its
// rect with alignment and wrapping, drawn from the UI font's glyph atlas. Unlike images,
// texts are not ray-cast targets unless asked: a label never steals its button's press.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace burrow {

class GlyphCache;

class Text : public Graphic {
  BURROW_COMPONENT(Text)
 public:
  enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

  Text();
  // Content fields: "text", "fontSize" (pixels), "color", "alignment" (the names above),
  // "wrap", "richText", "bold" (bools), "lineSpacing", "raycastTarget".
  void Deserialize(const ContentFields& fields) override;

  const std::string& text() const { return text_; }
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    NoteLookChange();
  }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  Alignment alignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { Assign(alignment_, alignment); }
  bool wrap() const { return wrap_; }
  void SetWrap(bool wrap) { Assign(wrap_, wrap); }
  bool richText() const { return richText_; }
  void SetRichText(bool rich) { Assign(richText_, rich); }
  bool bold() const { return bold_; }
  void SetBold(bool bold) { Assign(bold_, bold); }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { Assign(lineSpacing_, spacing); }

  // The laid-out text in the rect (glyph quads relative to the rect's lower-left corner);
  // raises EngineError when no UI font exists.
  const TextLayout& Layout();
  // Width and height the text wants (its widest line × its lines).
  Vec2 preferredSize() { return Layout().size; }
  // Rasterises the glyphs `text` would need if this text showed it (its size, boldness,
  // markup and the scale it draws at), so showing it later adds nothing to the atlas.
  // Draws nothing and changes nothing shown; without a UI font it does nothing.
  void WarmGlyphs(std::string_view text);

  void BuildQuads(std::vector<UiQuad>& out, float alpha) override;

 private:
  struct Key {
    std::string text;
    int size;
    TextColor color;
    Alignment alignment;
    bool wrap, rich, bold;
    float lineSpacing;
    Vec2 rectSize;
    float rasterScale;
    std::uint64_t fontGeneration;
    bool operator==(const Key&) const = default;
  };
  // The scale the root canvas draws this text at: its glyphs are rasterised at that size.
  float RasterScale() const;
  // `text` laid out as this text lays out its own.
  TextLayout LayOut(std::string_view text, Vec2 rectSize, float rasterScale, TextColor color, GlyphCache& font) const;

  std::string text_;
  int fontSize_ = 24;
  Alignment alignment_ = Alignment::UpperLeft;
  bool wrap_ = true;
  bool richText_ = true;
  bool bold_ = false;
  float lineSpacing_ = 1;
  std::optional<Key> cachedKey_;
  TextLayout cached_;
  bool reportedNoFont_ = false;
};

}  // namespace burrow
