#include "panels/hint_edge_guide.h"

#include "match/hint_guide.h"
#include "match/match_offers.h"
#include "match/match_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/node.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_components.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

namespace burrow::panels {
namespace {

// The arrow's centre stays this share of the screen's shorter side in from each edge.
constexpr float kEdgeMargin = 0.09f;
// The arrow's picture points down; its angle turns it from there.
constexpr float kPictureAngle = -90;
// Hits this close to the marker are the marker's own surroundings, not a wall.
constexpr float kNearMarker = 0.4f;

bool Under(const Node& node, const Node& ancestor) {
  for (const Node* n = &node; n; n = n->parent())
    if (n == &ancestor) return true;
  return false;
}

}  // namespace

void HintEdgeGuide::Start() {
  for (Node* child : node().children())
    if (child->name() == "HintEdgeArrow") arrow_ = Handle<Node>(child);
  if (!arrow_) throw EngineError("HintEdgeGuide: \"" + node().name() + "\" has no child \"HintEdgeArrow\"");
  arrow_->SetActive(false);
  const auto rectOf = [this](const char* name) {
    const Handle<Node> child = node().FindChild(name);
    return child ? child->GetComponent<RectTransform>() : Handle<RectTransform>();
  };
  plate_ = rectOf("TimerPlate");
  tipLine_ = rectOf("TipLine");
  buttons_ = rectOf("Tips_Inter");
}

bool HintEdgeGuide::Occluded(const Vec3& eye, const Node& seen, const Node& marker) const {
  const auto* physics = world().engine().TryService<physics::PhysicsWorld>();
  if (!physics) return false;
  const Vec3 to = seen.transform().position() - eye;
  const float distance = glm::length(to);
  if (!(distance > kNearMarker)) return false;
  const Vec3 direction = to / distance;
  const Node* opponent = marker.parent();
  const Node* player = Match && Match->Player && Match->Player->Node ? &Match->Player->Node.Get() : nullptr;
  // The characters do not hide the marker; step past them and look again.
  Vec3 from = eye;
  float left = distance - kNearMarker;
  for (int tries = 0; tries < 4 && left > 0; ++tries) {
    const auto hit = physics->Raycast(from, direction, left);
    if (!hit) return false;
    const Node* hitNode = hit->node ? &hit->node.Get() : nullptr;
    const bool character = hitNode && ((opponent && Under(*hitNode, *opponent)) || (player && Under(*hitNode, *player)));
    if (!character) return true;
    from = hit->point + direction * 0.05f;
    left -= hit->distance + 0.05f;
  }
  return false;
}

void HintEdgeGuide::LateUpdate() {
  const Handle<Node> marker = Match ? Match->HintMarker : Handle<Node>();
  const Camera* camera = Camera::Main();
  const UiSystem* ui = world().engine().TryService<UiSystem>();
  if (!marker || !marker->activeInHierarchy() || !camera || !ui) {
    if (arrow_->activeSelf()) arrow_->SetActive(false);
    return;
  }
  const Vec2 screen = ui->screenSize();
  // Below the countdown and the tip line, clear of the hint button's corner.
  float band = 0;
  for (const Handle<RectTransform>& top : {plate_, tipLine_})
    if (top && top->node().activeInHierarchy()) band = std::max(band, screen.y - top->screenRect().min.y);
  std::pair<Vec2, Vec2> buttons;
  if (buttons_ && buttons_->node().activeInHierarchy()) buttons = {buttons_->screenRect().min, buttons_->screenRect().max};
  const match::HintGuide guide(screen, band, kEdgeMargin * std::min(screen.x, screen.y), buttons);
  // Its sign, where it has come down to clear the band; else the marker's own place.
  const Handle<Node> sign = marker->FindChild("Sign");
  const Node& seen = sign ? *sign : *marker;
  const Vec3 point = camera->WorldToScreenPoint(seen.transform().position(), screen.x, screen.y);
  const bool shown = guide.NeedsEdgeArrow(point, Occluded(camera->transform().position(), seen, *marker));
  if (arrow_->activeSelf() != shown) arrow_->SetActive(shown);
  if (!shown) return;

  const match::EdgeArrowPose pose = guide.EdgeArrow(point);
  const Handle<RectTransform> rect = arrow_->GetComponent<RectTransform>();
  const Handle<RectTransform> parent = node().GetComponent<RectTransform>();
  Vec2 local;
  if (rect && parent && parent->ScreenPointToLocalPoint(pose.position, local)) rect->SetAnchoredPosition(local);
  arrow_->transform().SetLocalEulerAngles(Vec3(0, 0, pose.angle - kPictureAngle));
}

}  // namespace burrow::panels
