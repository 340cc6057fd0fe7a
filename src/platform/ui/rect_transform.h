// The placement of a UI node inside its parent's rectangle: anchors (fractions of the
// parent's rect), a pivot (fraction of the own rect), an anchored position (pivot relative to
// the anchors' reference point) and a size delta (size beyond the anchors' span). The node's
// Transform stays the truth for position: the anchored position is read from and written to
// its local position, so code that moves a UI node through its Transform (a joystick knob)
// and code that sets anchored positions agree. On a screen-space canvas a UI node's world
// position is its screen position in pixels (origin bottom-left, y up).
// On a canvas that scales with the screen, an axis anchored to a point (anchorMin equal to
// anchorMax there) takes its reference from the part of the parent inside the screen's safe
// area, so corner buttons clear a notch; a stretched axis spans the whole parent, so
// backgrounds still fill the window.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/ui/aspect_layout.h"

#include <optional>

namespace burrow {

// An axis-aligned rectangle, min is the bottom-left corner.
struct UiRect {
  Vec2 min{0};
  Vec2 max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(const Vec2& point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

class RectTransform : public Component {
  BURROW_COMPONENT(RectTransform)
 public:
  // Content fields: "anchorMin", "anchorMax", "pivot" ([x, y] fractions), "anchoredPosition",
  // "sizeDelta" ([x, y] pixels), and "portrait": an object of those fields that differ on a
  // screen taller than wide (see AspectLayout). The placement follows the screen as it turns.
  void Deserialize(const ContentFields& fields) override;

  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;

  void SetAnchorMin(const Vec2& anchor);
  void SetAnchorMax(const Vec2& anchor);
  void SetAnchors(const Vec2& min, const Vec2& max);
  void SetPivot(const Vec2& pivot);  // keeps the anchored position: the rect moves about it
  void SetSizeDelta(const Vec2& size);
  void SetAnchoredPosition(const Vec2& position);
  // Sets the size along both axes whatever the anchors (sizeDelta adjusted).
  void SetSize(const Vec2& size);
  // For nodes built in code: the placement as set so far becomes the landscape one, and this
  // one applies on a portrait screen.
  void SetPortraitPlacement(const RectPlacement& portrait);

  // The rect in the node's own coordinates (the pivot is the origin).
  UiRect rect() const;
  // The screen's safe area in the node's own coordinates (not clipped to the rect); none when
  // its canvas does not scale with the screen or the screen has no insets.
  std::optional<UiRect> safeArea() const;
  Vec2 size() const { return rect().size(); }
  // The rect's corners in world (= screen) space: bottom-left, bottom-right, top-right, top-left.
  void GetWorldCorners(Vec3 (&corners)[4]) const;
  // The screen-space bounds of the rect (the corners' bounding box).
  UiRect screenRect() const;

  // The screen point in this rect's local coordinates (pivot origin, pixels). False when the
  // node's transform cannot be inverted (a zero scale).
  bool ScreenPointToLocalPoint(const Vec2& screen, Vec2& local) const;
  bool ContainsScreenPoint(const Vec2& screen) const;

  // Re-applies the anchors after the parent's rect changed (a screen resize): the anchored
  // position stays, the node moves with its anchors. The UI system calls it top-down each frame.
  void SyncToParent();

 protected:
  void Awake() override;

 private:
  Handle<RectTransform> ParentRectTransform() const;
  // The parent's rect in the parent's local coordinates (the screen for a canvas root).
  UiRect ParentRect() const;
  Vec2 AnchorReference() const;
  // Whether this node is a root canvas: its rect is the screen.
  bool IsCanvasRoot() const;
  void EnsurePlaced();
  // Whether the screen asks for this node's portrait placement (false when it has none).
  bool WantsPortrait() const;
  void TakePlacementShape(const RectPlacement& placement);
  void SwitchPlacement();
  void NotePlacementChange();
  // Re-places the rect transforms below this node after its own rect changed.
  void SyncChildren();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  // The placements as content gave them, and which one the node was last placed with.
  AspectLayout layout_;
  bool placedPortrait_ = false;
  // Anchor reference point the local position was last placed against.
  Vec2 placedReference_{0};
  bool placed_ = false;
  Vec2 pendingAnchoredPosition_{0};
  bool hasPendingPosition_ = false;
};

// The joystick's conversion: a screen point in the local coordinates of `rect` (pivot at the
// origin). False when the rect's transform is degenerate.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screen, Vec2& local);

}  // namespace burrow
