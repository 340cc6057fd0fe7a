// A screen-space overlay canvas: the root of a UI tree. Its rect is the whole screen (the
// UI system's screen size, which the window sets on resize) and its node sits so that world
// positions below it are screen pixels. Canvases draw in order of `sortingOrder`, ties in
// the order they were enabled; a canvas below another canvas is part of the outer one.
#pragma once

#include "platform/engine/component.h"

namespace burrow {

class Canvas : public Component {
  BURROW_COMPONENT(Canvas)
 public:
  // Content field: "sortingOrder" (int, default 0).
  void Deserialize(const ContentFields& fields) override;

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
};

}  // namespace burrow
