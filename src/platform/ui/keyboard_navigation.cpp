/*
 * Moves a focus among the buttons under this node and presses them as a tap would. Start creates
 * the frame that marks the focus; Update then drops a stale focus, applies the arrow keys, handles
 * Enter and Escape, and finally refreshes the frame. A press ends the update at once, because
 * nothing of this component may be touched after it.
 */
#include "platform/ui/keyboard_navigation.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/button_shortcut.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace burrow {

namespace {

// In screen pixels; the node must have a RectTransform.
Vec2 Centre(const Node& node) { return node.GetComponent<RectTransform>()->screenRect().center(); }

}  // namespace

int NextFocus(const Vec2& from, const Vec2& direction, const std::vector<Vec2>& candidates) {
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Vec2 d = candidates[i] - from;
    const float along = glm::dot(d, direction);
    if (along <= 1.0f) continue;  // not that way (or the same spot)
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Going right from (0, 0), (100, 0) scores 100 and beats (60, 30), which scores 60 + 2 × 30 =
    // 120. On equal scores the earlier candidate stays.
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void KeyboardNavigation::Deserialize(const ContentFields& fields) {
  if (fields.Has("back")) back_ = fields.Strings("back");
}

void KeyboardNavigation::Start() {
  Node& frame = Engine::Current().world().CreateNode("KeyFocusFrame", &node());
  frame.AddComponent<RectTransform>();
  Image& image = frame.AddComponent<Image>();
  image.SetColor(Vec4(1, 0.9f, 0.3f, 0.35f));
  // The frame lies over the focused button and must not take the pointer hits meant for it.
  image.SetRaycastTarget(false);
  frame.SetActive(false);
  frame_ = Handle<Node>(&frame);
}

std::vector<Node*> KeyboardNavigation::Pressable(const UiSystem& ui) const {
  std::vector<Node*> found;
  node().ForEachDescendant([&](Node& n) {
    if (n.GetComponent<Button>() && CanPressLikeTap(ui, n)) found.push_back(&n);
  });
  return found;
}

void KeyboardNavigation::Move(const UiSystem& ui, const Vec2& direction) {
  const std::vector<Node*> buttons = Pressable(ui);
  if (buttons.empty()) return;
  // With no usable focus the first button gets it and the direction is ignored, so the first arrow
  // press only shows where the focus is.
  if (!focus_ || std::find(buttons.begin(), buttons.end(), focus_.TryGet()) == buttons.end()) {
    focus_ = Handle<Node>(buttons.front());
    return;
  }
  std::vector<Vec2> centres;
  for (Node* button : buttons) centres.push_back(Centre(*button));
  // The focused button is among the candidates too, but its distance of 0 rules it out. With
  // nothing that way the focus stays.
  const int next = NextFocus(Centre(*focus_), direction, centres);
  if (next >= 0) focus_ = Handle<Node>(buttons[static_cast<std::size_t>(next)]);
}

void KeyboardNavigation::Update() {
  Engine& engine = Engine::Current();
  const Input* input = engine.TryService<Input>();
  const UiSystem* ui = engine.TryService<UiSystem>();
  if (!input || !ui) return;
  if (focus_ && !CanPressLikeTap(*ui, *focus_)) focus_ = {};
  if (input->GetKeyDown("up")) Move(*ui, {0, 1});
  if (input->GetKeyDown("down")) Move(*ui, {0, -1});
  if (input->GetKeyDown("left")) Move(*ui, {-1, 0});
  if (input->GetKeyDown("right")) Move(*ui, {1, 0});
  if (input->GetKeyDown("return") || input->GetKeyDown("keypad enter")) {
    // A zero direction serves only to pick the first button, which the same key press then
    // activates.
    if (!focus_) Move(*ui, {0, 0});
    // A press may change the scene: this component may be gone after it.
    if (const Handle<Node> pressed = focus_) {
      ShowFrame(*ui, false);
      PressLikeTap(*ui, *pressed);
      return;
    }
  }
  if (input->GetKeyDown("escape")) {
    // The order of the names decides, not the order in the tree; among nodes sharing a name the
    // first one visited wins.
    for (const std::string& name : back_) {
      Node* found = nullptr;
      node().ForEachDescendant([&](Node& n) {
        if (!found && n.name() == name && CanPressLikeTap(*ui, n)) found = &n;
      });
      if (found) {
        ShowFrame(*ui, false);
        PressLikeTap(*ui, *found);
        return;
      }
    }
  }
  // Using another device hides the frame but keeps the focus, so the next arrow key moves on from
  // there.
  ShowFrame(*ui, input->lastDevice() == InputDevice::Keyboard);
}

void KeyboardNavigation::ShowFrame(const UiSystem&, bool keyboard) {
  if (!frame_) return;
  const bool shown = keyboard && focus_;
  if (frame_->activeSelf() != shown) frame_->SetActive(shown);
  if (!shown) return;
  const UiRect around = focus_->GetComponent<RectTransform>()->screenRect();
  const Handle<Canvas> canvas = node().GetComponent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  RectTransform& rect = *frame_->GetComponent<RectTransform>();
  // The button's pixels become canvas units before the margin of 8 a side is added: 300 × 90
  // pixels at scale 1.5 is 200 × 60, giving 216 × 76.
  rect.SetSizeDelta(around.size() / scale + Vec2(16));
  frame_->transform().SetPosition(Vec3(around.center(), 0));
  frame_->SetAsLastSibling();
}

}  // namespace burrow
