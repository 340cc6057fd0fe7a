// Which of a UI node's two placements applies on a screen: the landscape one it was laid out
// with, or the portrait one content may give beside it. A screen taller than wide is portrait;
// a square one keeps the landscape layout, so every landscape screen lays out as it always did.
// Content gives a portrait placement as an object of the fields it changes; the rest are the
// landscape ones.
#pragma once

#include "platform/engine/math.h"

#include <optional>

namespace burrow {

class ContentFields;

bool IsPortraitScreen(const Vec2& screen);

// Where a rect transform sits inside its parent (see RectTransform).
struct RectPlacement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100, 100};
  // A factor on the node's own scale: a card laid out for landscape shrinks whole to fit
  // across a portrait screen. Only a portrait placement gives one.
  float scale = 1;
  bool operator==(const RectPlacement&) const = default;
};

class AspectLayout {
 public:
  AspectLayout() = default;
  AspectLayout(const RectPlacement& landscape, std::optional<RectPlacement> portrait)
      : landscape_(landscape), portrait_(portrait) {}

  // The landscape placement as `fields` give it over `base`, and a portrait one where they
  // hold a "portrait" object.
  static AspectLayout Read(const ContentFields& fields, const RectPlacement& base);

  bool hasPortrait() const { return portrait_.has_value(); }
  const RectPlacement& landscape() const { return landscape_; }
  // The placement for a screen of this size.
  const RectPlacement& For(const Vec2& screen) const { return ForPortrait(IsPortraitScreen(screen)); }
  const RectPlacement& ForPortrait(bool portrait) const { return portrait && portrait_ ? *portrait_ : landscape_; }

 private:
  RectPlacement landscape_;
  std::optional<RectPlacement> portrait_;
};

}  // namespace burrow
