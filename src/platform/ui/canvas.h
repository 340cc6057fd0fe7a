// A screen-space overlay canvas: the root of a UI tree. Its rect is the whole screen (the
// UI system's screen size, which the window sets on resize) and its node sits so that world
// positions below it are screen pixels. Canvases draw in order of `sortingOrder`, ties in
// the order they were enabled; a canvas below another canvas is part of the outer one.
// A canvas that scales with the screen lays its tree out at its design size (1280x720 unless
// given) and scales it to the window by matching the shorter sides: the canvas rect is the
// screen over that factor, so anchors keep corners in corners on any shape, and world
// positions below it are still screen pixels. Given a minimum width, a narrow window scales it
// down further so that rows laid out for landscape still fit across; a portrait screen may have
// a design size and minimum of its own, for panels that give their nodes portrait placements. Its anchored content keeps inside the screen's
// safe area (the edges a notch covers) while stretched content still fills the window.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <optional>

namespace burrow {

class Canvas : public Component {
  BURROW_COMPONENT(Canvas)
 public:
  // Content fields: "sortingOrder" (int, default 0), "scaleWithScreen" (bool, default false),
  // "referenceResolution" ([w, h], default 1280x720), "minimumWidth" (design units the canvas
  // is never narrower than when scaling; default 0, none), "minimumHeight" (the same upright:
  // a portrait tablet keeps a phone's proportions), and "portrait": an object of those that
  // apply instead on a screen taller than wide.
  void Deserialize(const ContentFields& fields) override;

  struct Scaling {
    Vec2 referenceResolution{1280, 720};
    float minimumWidth = 0;
    float minimumHeight = 0;
  };

  // The factor from canvas units to screen pixels at this screen size (1 unless scaling).
  float ScaleFor(const Vec2& screen) const;
  float scaleFactor() const;
  bool scalesWithScreen() const { return scaleWithScreen_; }
  void SetScaleWithScreen(bool scale) { scaleWithScreen_ = scale; }
  void SetPortraitScaling(const Scaling& scaling) { portrait_ = scaling; }

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // True when no ancestor carries a canvas: this one draws and hit-tests its tree.
  bool isRootCanvas() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
  bool scaleWithScreen_ = false;
  Scaling landscape_;
  std::optional<Scaling> portrait_;
};

}  // namespace burrow
