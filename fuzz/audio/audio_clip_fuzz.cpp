// Sound files (WAV or OGG) from content or a bundle, through the game's clip loader on the
// dummy device: any bytes end in a clip or an error line.
#include "../fuzz_support.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/log.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  burrow::log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  static const auto device = std::make_shared<const AudioDevice>(AudioDeviceOptions::Headless());
  const auto file = fuzzing::WriteScratch((size > 0 && (data[0] & 1)) ? "Sounds/Fuzz.ogg" : "Sounds/Fuzz.wav", data, size);
  if (const auto clip = AudioClip::Load(device, file, "Fuzz"))
    if (!std::isfinite(clip->Seconds()) || clip->Seconds() < 0) std::abort();
  return 0;
}
