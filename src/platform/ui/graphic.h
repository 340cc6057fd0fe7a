// A drawable UI element (Image, Text): a colour, a ray-cast target flag and the quads it
// emits. Selectables tint a graphic without touching its own colour; the drawn colour is
// colour × tint, with alpha also multiplied by the canvas groups above.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/ui_draw_list.h"

#include <cstdint>
#include <vector>

namespace burrow {

class RectTransform;

// One quad as a graphic emits it, before batching.
struct UiQuad {
  const UiTexture* texture = nullptr;
  UiVertex corners[4];  // bottom-left, bottom-right, top-right, top-left
};

class Graphic : public Component {
 public:
  const Vec4& color() const { return color_; }
  void SetColor(const Vec4& color) { Assign(color_, color); }
  float alpha() const { return color_.w; }
  void SetAlpha(float alpha);  // clamped to [0, 1]
  const Vec4& tint() const { return tint_; }
  void SetTint(const Vec4& tint) { Assign(tint_, tint); }

  // Pointer hits stop at ray-cast targets; other graphics are see-through for input.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  // The RectTransform of this node; raises EngineError when the node has none.
  RectTransform& rectTransform() const;

  // Appends this graphic's quads in screen pixels; `alpha` is what the groups above allow.
  virtual void BuildQuads(std::vector<UiQuad>& out, float alpha) = 0;

  // Moves whenever what this graphic draws may have changed (colour, tint, sprite, fill,
  // text...); placement is the transform's and the rect transform's to tell. While no
  // graphic's look, pose or structure moved, the UI keeps its last draw list.
  std::uint64_t lookVersion() const { return lookVersion_; }

 protected:
  // Sets a drawn field, noting the change when the value is new.
  template <class T>
  void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    ++lookVersion_;
  }
  void NoteLookChange() { ++lookVersion_; }
  // Reads "color" and "raycastTarget".
  void DeserializeGraphic(const ContentFields& fields);
  // The colour to draw with: colour × tint, alpha × `groupAlpha`.
  Vec4 DrawColor(float groupAlpha) const;

 private:
  Vec4 color_{1, 1, 1, 1};
  Vec4 tint_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  std::uint64_t lookVersion_ = 0;
};

}  // namespace burrow
