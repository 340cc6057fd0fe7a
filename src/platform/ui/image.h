// An image: a sprite (or plain colour) stretched over its rect, drawn simple or filled. A
// filled image shows `fillAmount` (kept in [0, 1]) of itself, horizontally, vertically or
// radially (a clock wipe: the cool-down look of skill buttons).
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

#include <memory>
#include <string_view>

namespace burrow {

class Image : public Graphic {
  BURROW_COMPONENT(Image)
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left (where the wipe starts).
  using FillOrigin = int;

  // Content fields: "sprite" (resource path), "color", "raycastTarget", "imageType" ("Simple",
  // "Filled"), "fillMethod" ("Horizontal", "Vertical", "Radial360"), "fillOrigin" (int),
  // "fillAmount" (0..1), "fillClockwise" (bool).
  void Deserialize(const ContentFields& fields) override;

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    NoteLookChange();
  }
  // Loads and sets the sprite at `path`; false (sprite unchanged) when it cannot be loaded.
  bool SetSprite(std::string_view path);

  Type type() const { return type_; }
  void SetType(Type type) { Assign(type_, type); }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { Assign(fillMethod_, method); }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { Assign(fillClockwise_, clockwise); }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to [0, 1]; NaN counts as 0

  void BuildQuads(std::vector<UiQuad>& out, float alpha) override;

 private:
  std::shared_ptr<const Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  FillOrigin fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
};

}  // namespace burrow
