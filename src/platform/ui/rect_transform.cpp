/*
 * Places UI nodes by anchors, pivot and size delta. Sizes are not stored: rect() works them out on
 * each call from the parent chain, up to the root canvas and the screen. Positions live in the
 * transform, and placedReference_ remembers the anchor point they were laid out from, so a later
 * sync shifts a node only by how far that point moved and keeps what code or a tween added.
 * EnsurePlaced does the first placement, SyncToParent the later ones, and placedPortrait_ tells
 * which of the two placements is in force.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/content.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/ui/aspect_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_screen.h"

#include <algorithm>
#include <cmath>

namespace burrow {

// The UI system lays out again only after the world's structure version moved.
void RectTransform::NotePlacementChange() { world().NoteStructureChange(); }

// The fields take the landscape placement here whatever the screen; EnsurePlaced swaps in the
// portrait one if it is wanted.
void RectTransform::Deserialize(const ContentFields& fields) {
  NotePlacementChange();
  layout_ = AspectLayout::Read(fields, {anchorMin_, anchorMax_, pivot_, pendingAnchoredPosition_, sizeDelta_});
  const RectPlacement& landscape = layout_.landscape();
  anchorMin_ = landscape.anchorMin;
  anchorMax_ = landscape.anchorMax;
  pivot_ = landscape.pivot;
  sizeDelta_ = landscape.sizeDelta;
  // The flag lets anchoredPosition() answer with the given value before the node is placed.
  if (fields.Has("anchoredPosition")) {
    pendingAnchoredPosition_ = landscape.anchoredPosition;
    hasPendingPosition_ = true;
  }
}

// A node without a portrait placement keeps its landscape one on every screen.
bool RectTransform::WantsPortrait() const { return layout_.hasPortrait() && IsPortraitScreen(CurrentScreenSize()); }

// Position and scale are left out because they live in the transform, where the callers combine
// them with what is already there.
void RectTransform::TakePlacementShape(const RectPlacement& placement) {
  anchorMin_ = placement.anchorMin;
  anchorMax_ = placement.anchorMax;
  pivot_ = placement.pivot;
  sizeDelta_ = placement.sizeDelta;
}

// The screen turned: the node takes the other placement, keeping whatever code or a tween
// moved it by from where it was laid out.
void RectTransform::SwitchPlacement() {
  // Against the reference it was placed at: the parent may have turned already.
  const Vec2 placedAt = Vec2(transform().localPosition()) - placedReference_;
  const RectPlacement& from = layout_.ForPortrait(placedPortrait_);
  // For example, a node laid out at (10, 0) and now at (14, 0) has moved by (4, 0); if the other
  // placement says (50, 20), it ends at (54, 20).
  const Vec2 moved = placedAt - from.anchoredPosition;
  placedPortrait_ = !placedPortrait_;
  const RectPlacement& to = layout_.ForPortrait(placedPortrait_);
  NotePlacementChange();
  TakePlacementShape(to);
  // Scaling by the ratio keeps a scale set by code: going from 1 to 0.5 turns 1.2 into 0.6, and
  // turning back restores 1.2.
  transform().SetLocalScale(transform().localScale() * Vec3(to.scale / from.scale, to.scale / from.scale, 1));
  // This comes after the new shape is taken, because it measures from the new anchors and pivot.
  SetAnchoredPosition(to.anchoredPosition + moved);
}

void RectTransform::Awake() { EnsurePlaced(); }

// A canvas nested in another is not a root and is laid out like an ordinary node.
bool RectTransform::IsCanvasRoot() const {
  const auto canvas = node().GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas();
}

Handle<RectTransform> RectTransform::ParentRectTransform() const {
  const Node* parent = node().parent();
  return parent ? parent->GetComponent<RectTransform>() : Handle<RectTransform>();
}

// Only the direct parent counts: a plain node in between breaks the chain and gives a default
// rect.
UiRect RectTransform::ParentRect() const {
  const auto parentRect = ParentRectTransform();
  return parentRect ? parentRect->rect() : UiRect{};
}

// The rect is in local units around the pivot, which sits at the origin. With a 200 × 100 parent,
// anchors (0, 0) to (1, 0) and size delta (-20, 30), the size is 180 × 30; pivot (0.5, 0) then
// gives (-90, 0) to (90, 30).
UiRect RectTransform::rect() const {
  Vec2 size;
  if (IsCanvasRoot()) {
    // Pixels become canvas units: a 1920-pixel width at scale factor 1.5 is 1280 units. The node's
    // own anchors and size delta play no part.
    size = CurrentScreenSize() / node().GetComponent<Canvas>()->scaleFactor();
  } else {
    const UiRect parent = ParentRect();
    size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
  }
  return {-pivot_ * size, (Vec2(1) - pivot_) * size};
}

// The part of the screen clear of the insets, in this node's coordinates. The root canvas starts
// it and each level below converts its parent's answer; nothing means there is no area to respect.
std::optional<UiRect> RectTransform::safeArea() const {
  if (IsCanvasRoot()) {
    const auto canvas = node().GetComponent<Canvas>();
    const ScreenInsets insets = CurrentSafeArea();
    if (!canvas->scalesWithScreen() || insets == ScreenInsets{}) return std::nullopt;
    const float scale = canvas->scaleFactor();
    UiRect safe = rect();
    // Insets are in pixels, so 60 pixels at scale 1.5 take off 40 units.
    safe.min += Vec2(insets.left, insets.bottom) / scale;
    safe.max -= Vec2(insets.right, insets.top) / scale;
    return safe;
  }
  const auto parentRect = ParentRectTransform();
  if (!parentRect) return std::nullopt;
  const std::optional<UiRect> outer = parentRect->safeArea();
  if (!outer) return std::nullopt;
  // Into this node's coordinates; UI nodes move and scale but do not turn.
  const Vec2 at(transform().localPosition());
  const Vec2 scale(transform().localScale());
  // Dividing by a scale this small would give huge or infinite bounds.
  if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f) return std::nullopt;
  const Vec2 a = (outer->min - at) / scale, b = (outer->max - at) / scale;
  // A negative scale swaps the corners, so they are sorted again.
  return UiRect{glm::min(a, b), glm::max(a, b)};
}

// The point in the parent's coordinates that the anchored position is measured from. An axis whose
// anchors coincide uses the safe span; a stretched axis keeps the parent's full span, in line with
// rect(), which ignores the safe area.
Vec2 RectTransform::AnchorReference() const {
  UiRect parent = ParentRect();
  if (anchorMin_.x == anchorMax_.x || anchorMin_.y == anchorMax_.y) {
    const auto parentRect = ParentRectTransform();
    if (const std::optional<UiRect> safe = parentRect ? parentRect->safeArea() : std::nullopt) {
      for (int axis = 0; axis < 2; ++axis) {
        if (anchorMin_[axis] != anchorMax_[axis]) continue;
        // With a parent from -640 to 640 and a safe area starting at -600, a node anchored at 0 is
        // measured from -600.
        const float low = std::max(parent.min[axis], safe->min[axis]);
        const float high = std::min(parent.max[axis], safe->max[axis]);
        // A parent wholly under the cut-out keeps its own span.
        if (low >= high) continue;
        parent.min[axis] = low;
        parent.max[axis] = high;
      }
    }
  }
  const Vec2 low = parent.min + anchorMin_ * parent.size();
  const Vec2 high = parent.min + anchorMax_ * parent.size();
  return low + (high - low) * pivot_;
}

void RectTransform::EnsurePlaced() {
  if (placed_) return;
  // Set before any work: SyncToParent calls back here while the flag is false, so a root canvas
  // would recurse without end.
  placed_ = true;
  if (IsCanvasRoot()) {
    SyncToParent();
    return;
  }
  if (WantsPortrait()) {
    const RectPlacement& portrait = layout_.ForPortrait(true);
    TakePlacementShape(portrait);
    pendingAnchoredPosition_ = portrait.anchoredPosition;
    transform().SetLocalScale(transform().localScale() * Vec3(portrait.scale, portrait.scale, 1));
    placedPortrait_ = true;
  }
  // The anchored position (0, 0 unless given) is the truth for where a UI node starts.
  placedReference_ = AnchorReference();
  const Vec3 local = transform().localPosition();
  transform().SetLocalPosition({placedReference_ + pendingAnchoredPosition_, local.z});
  hasPendingPosition_ = false;
}

// Brings the node up to date with its parent or the screen; when nothing changed, it leaves the
// transform alone.
void RectTransform::SyncToParent() {
  if (!placed_) {
    EnsurePlaced();
    return;
  }
  if (IsCanvasRoot()) {
    // A screen-space overlay: the canvas covers the screen, so world positions are pixels.
    const Vec2 at = pivot_ * CurrentScreenSize();
    if (transform().position() != Vec3(at, 0)) transform().SetPosition(Vec3(at, 0));
    const float scale = node().GetComponent<Canvas>()->scaleFactor();
    if (transform().localScale() != Vec3(scale, scale, 1)) transform().SetLocalScale(Vec3(scale, scale, 1));
    return;
  }
  // The switch ends by storing a fresh reference, so nothing is left to shift afterwards.
  if (WantsPortrait() != placedPortrait_) {
    SwitchPlacement();
    return;
  }
  const Vec2 reference = AnchorReference();
  if (reference != placedReference_) {
    const Vec3 local = transform().localPosition();
    // If the reference goes from 100 to 150, a node at 130 goes to 180 and keeps its offset of 30.
    transform().SetLocalPosition({Vec2(local) + reference - placedReference_, local.z});
    placedReference_ = reference;
  }
}

// All descendants are visited, not just direct children, since a stretched child passes the size
// change on.
void RectTransform::SyncChildren() {
  node().ForEachDescendant([](Node& descendant) {
    if (const auto rect = descendant.GetComponent<RectTransform>()) rect->SyncToParent();
  });
}

Vec2 RectTransform::anchoredPosition() const {
  if (!placed_ && hasPendingPosition_) return pendingAnchoredPosition_;
  return Vec2(transform().localPosition()) - AnchorReference();
}

// Storing the reference along with the position keeps the next SyncToParent from shifting the node
// again.
void RectTransform::SetAnchoredPosition(const Vec2& position) {
  EnsurePlaced();
  placedReference_ = AnchorReference();
  const Vec3 local = transform().localPosition();
  transform().SetLocalPosition({placedReference_ + position, local.z});
}

void RectTransform::SetAnchorMin(const Vec2& anchor) { SetAnchors(anchor, anchorMax_); }
void RectTransform::SetAnchorMax(const Vec2& anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  NotePlacementChange();
  EnsurePlaced();
  // Read before the anchors change, because it is measured from the old reference. If the
  // reference moves from 0 to 100, a position of 10 stays 10 and the node goes from 10 to 110.
  const Vec2 position = anchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  SetAnchoredPosition(position);
  SyncChildren();
}

// The anchored position is kept, so with coinciding anchors the rect moves around a fixed point:
// 100 wide, pivot x from 0 to 1 turns 0..100 into -100..0.
void RectTransform::SetPivot(const Vec2& pivot) {
  NotePlacementChange();
  EnsurePlaced();
  const Vec2 position = anchoredPosition();
  pivot_ = pivot;
  SetAnchoredPosition(position);
  SyncChildren();
}

// The node's own position needs no update, as the reference does not depend on its size; the rect
// grows around the pivot.
void RectTransform::SetSizeDelta(const Vec2& size) {
  NotePlacementChange();
  EnsurePlaced();
  sizeDelta_ = size;
  SyncChildren();
}

// Solves rect() for the size delta: 150 wide under a 200-wide parent with anchors 0 to 1 gives
// -50.
void RectTransform::SetSize(const Vec2& size) {
  const UiRect parent = ParentRect();
  SetSizeDelta(size - (anchorMax_ - anchorMin_) * parent.size());
}

void RectTransform::SetPortraitPlacement(const RectPlacement& portrait) {
  EnsurePlaced();
  // What code set so far is the landscape placement, unless the node stands in its portrait one.
  const RectPlacement now{anchorMin_, anchorMax_, pivot_, Vec2(transform().localPosition()) - placedReference_,
                          sizeDelta_};
  // The node itself does not move here; a later SyncToParent switches it if the screen asks for
  // the other placement.
  layout_ = AspectLayout(placedPortrait_ ? layout_.landscape() : now, portrait);
  NotePlacementChange();
}

// Corners run from the local bottom left through bottom right and top right to top left.
void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
  const UiRect r = rect();
  const Transform& t = transform();
  corners[0] = t.TransformPoint({r.min.x, r.min.y, 0});
  corners[1] = t.TransformPoint({r.max.x, r.min.y, 0});
  corners[2] = t.TransformPoint({r.max.x, r.max.y, 0});
  corners[3] = t.TransformPoint({r.min.x, r.max.y, 0});
}

UiRect RectTransform::screenRect() const {
  Vec3 corners[4];
  GetWorldCorners(corners);
  // Starting from a real corner keeps the origin out of the bounds.
  UiRect bounds{Vec2(corners[0]), Vec2(corners[0])};
  for (const Vec3& c : corners) {
    bounds.min = glm::min(bounds.min, Vec2(c));
    bounds.max = glm::max(bounds.max, Vec2(c));
  }
  return bounds;
}

bool RectTransform::ScreenPointToLocalPoint(const Vec2& screen, Vec2& local) const {
  const Mat4& toWorld = transform().localToWorld();
  // Only the plane of the UI matters: a zero scale on x or y leaves no point to map to.
  const float det = toWorld[0][0] * toWorld[1][1] - toWorld[0][1] * toWorld[1][0];
  // A flattened or non-finite transform has no usable inverse; `local` is left untouched in this
  // case.
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
  local = Vec2(transform().InverseTransformPoint(Vec3(screen, 0)));
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
  Vec2 local;
  // The order matters: `local` has a value to test only once the conversion has succeeded.
  return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screen, Vec2& local) {
  return rect.ScreenPointToLocalPoint(screen, local);
}

}  // namespace burrow
