// Controller and clip JSON from content (or a downloaded bundle): any text must end in a
// parsed asset or a ContentError, and a parsed asset must sample without faults.
#include "platform/anim/clip_json.h"
#include "platform/anim/controller_asset.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const burrow::AnimatorControllerAsset asset = burrow::ParseController("fuzz.json", text, nullptr);
    for (const auto& clip : asset.clips)
      for (const auto& curve : clip->curves)
        for (float t : {-1.0f, 0.0f, 0.37f, clip->length, clip->length + 1}) {
          if (curve.position) (void)curve.position->Sample(t);
          if (curve.rotation) (void)curve.rotation->Sample(t);
          if (curve.scale) (void)curve.scale->Sample(t);
        }
  } catch (const burrow::ContentError&) {
  }
  return 0;
}
