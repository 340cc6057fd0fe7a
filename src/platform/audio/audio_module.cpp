#include "platform/audio/audio_module.h"

#include "app/modules.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace burrow {

void InstallAudio(app::ModuleContext& context) {
  Engine& engine = context.engine;
  RegisterAudioComponents(engine.registry());
  const AudioDeviceOptions options = context.options.headless ? AudioDeviceOptions::Headless() : AudioDeviceOptions{};
  engine.AddService(std::make_shared<AudioService>(engine.resources(), options));
}

}  // namespace burrow
