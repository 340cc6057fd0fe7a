// Timeline JSON from content or a bundle: any text ends in an asset or a content error,
// and an asset is sampled over and beyond its length without faults.
#include "platform/engine/content.h"
#include "platform/timeline/timeline_asset.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const timeline::TimelineAsset asset = timeline::ParseTimeline("Timelines/Fuzz", text);
    if (!std::isfinite(asset.duration) || asset.duration < 0) std::abort();
    for (float t : {0.0f, asset.duration * 0.25f, asset.duration * 0.5f, asset.duration, asset.duration + 1}) {
      for (const auto& track : asset.activations) (void)track.ActiveAt(t, asset.duration);
      for (const auto& track : asset.transforms) {
        (void)track.PositionAt(t);
        (void)track.RotationAt(t);
      }
    }
  } catch (const ContentError&) {
  }
  return 0;
}
