/*
 * Checks material references at each use and fills the fixed slot arrays from lists of any length.
 */
#include "player/melt_materials.h"

#include "platform/engine/error.h"
#include "platform/engine/log.h"

#include <algorithm>
#include <string>

namespace burrow::player {

MaterialRef::operator bool() const {
  const RendererBase* renderer = renderer_.TryGet();
  // The index is checked again because the renderer's material list may have shrunk.
  return renderer && index_ < renderer->materials().size();
}

// Unlike the bool test, this treats a missing renderer or material as an error.
Material& MaterialRef::Get() const {
  RendererBase& renderer = renderer_.Get();
  if (index_ >= renderer.materials().size())
    throw EngineError("renderer on '" + renderer.node().name() + "' has no material " + std::to_string(index_));
  return renderer.materials()[index_];
}

int FillMaterialSlots(MaterialRef* slots, std::size_t capacity, const std::vector<MaterialRef>& wanted,
                      std::string_view owner, std::string_view what) {
  // With 10 slots and 12 wanted, the first 10 are copied and 2 dropped.
  const std::size_t kept = std::min(capacity, wanted.size());
  std::copy_n(wanted.begin(), kept, slots);
  if (wanted.size() > capacity)
    log::Error("{}下的{}有{}个,超过上限{}个,多出的不作处理", owner, what, wanted.size(), capacity);
  return static_cast<int>(kept);
}

}  // namespace burrow::player
