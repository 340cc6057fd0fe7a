/*
 * Sorts screens into portrait and landscape and reads a node's placements from content in layers:
 * landscape over the caller's base, then portrait over that landscape result.
 */
#include "platform/ui/aspect_layout.h"

#include "platform/engine/content.h"

namespace burrow {

bool IsPortraitScreen(const Vec2& screen) { return screen.y > screen.x; }

namespace {

RectPlacement ReadPlacement(const ContentFields& fields, const RectPlacement& base) {
  // Scale is not taken from the base: it stays 1 unless a portrait object sets it.
  RectPlacement placement;
  placement.anchorMin = fields.Vector2("anchorMin", base.anchorMin);
  placement.anchorMax = fields.Vector2("anchorMax", base.anchorMax);
  placement.pivot = fields.Vector2("pivot", base.pivot);
  placement.anchoredPosition = fields.Vector2("anchoredPosition", base.anchoredPosition);
  placement.sizeDelta = fields.Vector2("sizeDelta", base.sizeDelta);
  return placement;
}

}  // namespace

AspectLayout AspectLayout::Read(const ContentFields& fields, const RectPlacement& base) {
  const RectPlacement landscape = ReadPlacement(fields, base);
  std::optional<RectPlacement> portrait;
  if (fields.Has("portrait")) {
    const ContentFields portraitFields = fields.Object("portrait");
    portrait = ReadPlacement(portraitFields, landscape);
    portrait->scale = portraitFields.Float("scale", 1);
    // Written as a negated test so that NaN is refused along with zero and negative scales.
    if (!(portrait->scale > 0)) portraitFields.Fail("scale", "a portrait scale must be positive");
  }
  return AspectLayout(landscape, portrait);
}

}  // namespace burrow
