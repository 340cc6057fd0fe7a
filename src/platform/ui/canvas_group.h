// Fades and gates a UI subtree. Alpha multiplies down the tree through nested groups;
// blocksRaycasts false lets pointer input pass through the whole subtree to what lies below
// (a nested group cannot turn it back on); interactable false disables the buttons, sliders
// and dropdowns below. Panels hide with alpha 0 and blocksRaycasts false.
#pragma once

#include "platform/engine/component.h"

namespace burrow {

class Node;

class CanvasGroup : public Component {
  BURROW_COMPONENT(CanvasGroup)
 public:
  // Content fields: "alpha" (0..1), "blocksRaycasts", "interactable" (bools, default true).
  void Deserialize(const ContentFields& fields) override;

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // clamped to [0, 1]
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);

 private:
  float alpha_ = 1;
  bool blocksRaycasts_ = true;
  bool interactable_ = true;
};

// What the enabled groups on `node` and its ancestors say together.
struct GroupState {
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
};
GroupState EffectiveGroupState(const Node& node);

}  // namespace burrow
