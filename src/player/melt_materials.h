// Material slots of the dissolve and heart effects. The effects keep fixed arrays of material
// instances, as many as the templates are built for; a template with more is reported once
// and its extra materials are left as they are, never written past the array.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/node.h"
#include "platform/render/render_components.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace burrow::player {

// One material instance of a renderer, reached through the renderer's checked handle at each
// use: a renderer destroyed, or given fewer materials, since it was taken is noticed rather
// than followed.
class MaterialRef {
 public:
  MaterialRef() = default;
  MaterialRef(Handle<RendererBase> renderer, std::size_t index) : renderer_(renderer), index_(index) {}

  // Filled, and the renderer still lives and has that material.
  explicit operator bool() const;
  // Raises EngineError when empty or gone.
  Material& Get() const;

 private:
  Handle<RendererBase> renderer_;
  std::size_t index_ = 0;
};

// Copies `wanted` into `slots` in order and returns how many were kept. When there are more
// than the slots hold, one error line names `owner`, `what` is counted and the rest are left
// out.
int FillMaterialSlots(MaterialRef* slots, std::size_t capacity, const std::vector<MaterialRef>& wanted,
                      std::string_view owner, std::string_view what);

template <std::size_t N>
int FillMaterialSlots(std::array<MaterialRef, N>& slots, const std::vector<MaterialRef>& wanted,
                      std::string_view owner, std::string_view what) {
  return FillMaterialSlots(slots.data(), N, wanted, owner, what);
}

// Sets a float on the first `count` slots.
template <std::size_t N>
void SetFloatOnSlots(const std::array<MaterialRef, N>& slots, int count, std::string_view property, float value) {
  for (int i = 0; i < count && i < static_cast<int>(N); ++i) slots[i].Get().SetFloat(property, value);
}

// Every material instance of every renderer of type T under `root` (itself included), in the
// engine's child order.
template <class T>
std::vector<MaterialRef> AllMaterials(const Node& root) {
  std::vector<MaterialRef> found;
  for (const Handle<T>& renderer : root.GetComponentsInChildren<T>())
    for (std::size_t i = 0; i < renderer->materials().size(); ++i) found.emplace_back(renderer, i);
  return found;
}

}  // namespace burrow::player
