#include "platform/audio/audio_module.h"

#include "platform/engine/module_context.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace burrow {

void InstallAudio(ModuleContext& context) {
  Engine& engine = context.engine;
  RegisterAudioComponents(engine.registry());
  // Offscreen runs make screenshots on machines without speakers: they mix on the dummy
  // driver, as headless runs do, rather than probe for a sound card.
  const bool silent = context.options.headless || context.options.offscreen;
  const AudioDeviceOptions options = silent ? AudioDeviceOptions::Headless() : AudioDeviceOptions{};
  engine.AddService(std::make_shared<AudioService>(engine.resources(), options));
}

}  // namespace burrow
