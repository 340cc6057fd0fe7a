// A clip's JSON ("Animations/Rabbit/Hop.json") from content or a bundle: any text ends in a
// clip or a content error, and a clip samples anywhere on its time line without faults.
#include "platform/anim/clip_json.h"
#include "platform/engine/content.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const nlohmann::json document = ParseAnimJson("Animations/Fuzz.json", text);
    if (!document.is_object()) return 0;
    const ClipData clip = ParseClip(ContentFields(document, "Animations/Fuzz.json", ""), "Fuzz");
    for (const auto& curve : clip.curves)
      for (float t : {-1.0f, 0.0f, 0.37f, clip.length, clip.length + 1}) {
        if (curve.position) (void)curve.position->Sample(t);
        if (curve.rotation) (void)curve.rotation->Sample(t);
        if (curve.scale) (void)curve.scale->Sample(t);
      }
  } catch (const ContentError&) {
  }
  return 0;
}
