/*
 * Turns the screen size into a canvas scale factor, tells the UI system which root canvases to
 * draw, and folds nested canvas groups into one state. Content fills the scaling settings;
 * ScaleFor then picks the landscape or portrait set for a given screen. Screen size and safe area
 * are asked of the current engine's UI system on every call, with fallbacks when there is none, so
 * no copy here can go stale after a resize.
 */
#include "platform/ui/canvas.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/ui/aspect_layout.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace burrow {

Vec2 CurrentScreenSize() {
  if (Engine::HasCurrent())
    if (const UiSystem* ui = Engine::Current().TryService<UiSystem>()) return ui->screenSize();
  return kDefaultScreenSize;
}

ScreenInsets CurrentSafeArea() {
  if (Engine::HasCurrent())
    if (const UiSystem* ui = Engine::Current().TryService<UiSystem>()) return ui->usableSafeArea();
  return {};
}

namespace {
UiSystem* CurrentUi() { return Engine::HasCurrent() ? Engine::Current().TryService<UiSystem>() : nullptr; }
}  // namespace

namespace {

Canvas::Scaling ReadScaling(const ContentFields& fields, Canvas::Scaling scaling) {
  scaling.referenceResolution = fields.Vector2("referenceResolution", scaling.referenceResolution);
  if (scaling.referenceResolution.x <= 0 || scaling.referenceResolution.y <= 0)
    fields.Fail("referenceResolution", "a design size needs a positive width and height");
  scaling.minimumWidth = fields.Float("minimumWidth", scaling.minimumWidth);
  // The negated test refuses NaN too; zero is valid and means no minimum.
  if (!(scaling.minimumWidth >= 0)) fields.Fail("minimumWidth", "a minimum width cannot be negative");
  scaling.minimumHeight = fields.Float("minimumHeight", scaling.minimumHeight);
  if (!(scaling.minimumHeight >= 0)) fields.Fail("minimumHeight", "a minimum height cannot be negative");
  return scaling;
}

}  // namespace

void Canvas::Deserialize(const ContentFields& fields) {
  sortingOrder_ = fields.Int("sortingOrder", sortingOrder_);
  scaleWithScreen_ = fields.Bool("scaleWithScreen", scaleWithScreen_);
  landscape_ = ReadScaling(fields, landscape_);
  // Must follow the landscape read, because portrait fields left out take the landscape values
  // just read.
  if (fields.Has("portrait")) portrait_ = ReadScaling(fields.Object("portrait"), landscape_);
}

float Canvas::ScaleFor(const Vec2& screen) const {
  if (!scaleWithScreen_) return 1.0f;
  const float shorter = std::min(screen.x, screen.y);
  // A screen with no area gets 1, since the canvas rect is the screen divided by this factor.
  if (!(shorter > 0)) return 1.0f;
  const Scaling& scaling = portrait_ && IsPortraitScreen(screen) ? *portrait_ : landscape_;
  float scale = shorter / std::min(scaling.referenceResolution.x, scaling.referenceResolution.y);
  // Minimums can only shrink the scale. With a 1280x720 design, a 1080x1920 screen starts at 1080
  // / 720 = 1.5; a minimum width of 1280 lowers that to 1080 / 1280 = 0.84, leaving the canvas
  // 1280 units wide.
  if (scaling.minimumWidth > 0) scale = std::min(scale, screen.x / scaling.minimumWidth);
  if (scaling.minimumHeight > 0) scale = std::min(scale, screen.y / scaling.minimumHeight);
  return scale;
}

float Canvas::scaleFactor() const { return ScaleFor(CurrentScreenSize()); }

bool Canvas::isRootCanvas() const {
  for (const Node* n = node().parent(); n; n = n->parent())
    if (n->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Awake() {
  if (const auto rect = node().GetComponent<RectTransform>()) rect->SyncToParent();
}

void Canvas::OnEnable() {
  if (UiSystem* ui = CurrentUi(); ui && isRootCanvas()) ui->AddCanvas(*this);
}

// No root check here: the parents may have changed since OnEnable, and a canvas added then must
// still be removed.
void Canvas::OnDisable() {
  if (UiSystem* ui = CurrentUi()) ui->RemoveCanvas(*this);
}

void CanvasGroup::Deserialize(const ContentFields& fields) {
  SetAlpha(fields.Float("alpha", alpha_));
  blocksRaycasts_ = fields.Bool("blocksRaycasts", blocksRaycasts_);
  interactable_ = fields.Bool("interactable", interactable_);
}

// The selectables below derive whether they can be used from these.
void CanvasGroup::SetBlocksRaycasts(bool blocks) {
  if (blocks != blocksRaycasts_) world().NoteStructureChange();
  blocksRaycasts_ = blocks;
}

void CanvasGroup::SetInteractable(bool interactable) {
  if (interactable != interactable_) world().NoteStructureChange();
  interactable_ = interactable;
}

// NaN is caught first because clamp would pass it through, and it would then spread to every alpha
// multiplied below.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.f : std::clamp(alpha, 0.f, 1.f); }

// Walks from the node up to its root. Alphas of 0.5 and 0.5 give 0.25, one false flag anywhere
// wins, and with no enabled group the result stays fully opaque and usable.
GroupState EffectiveGroupState(const Node& node) {
  GroupState state;
  for (const Node* n = &node; n; n = n->parent()) {
    for (const auto& group : n->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      state.alpha *= group->alpha();
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
      state.interactable = state.interactable && group->interactable();
    }
  }
  return state;
}

}  // namespace burrow
