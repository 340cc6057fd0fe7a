#include "platform/audio/audio_module.h"

#include "platform/engine/module_context.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

#include <SDL.h>

namespace burrow {

void InstallAudio(ModuleContext& context) {
  Engine& engine = context.engine;
  RegisterAudioComponents(engine.registry());
  // Offscreen runs make screenshots on machines without speakers: they mix on the dummy
  // driver, as headless runs do, rather than probe for a sound card.
  const bool silent = context.options.headless || context.options.offscreen;
  const AudioDeviceOptions options = silent ? AudioDeviceOptions::Headless() : AudioDeviceOptions{};
  AudioService& audio = engine.AddService(std::make_shared<AudioService>(engine.resources(), options));
  // A scene loading in the background decodes its sources' clips on the loading thread, so the
  // frame that first plays one (a match's result) does not decode it.
  engine.scenes().AddPreloader(std::string(AudioSource::kTypeName), [&audio](const ContentFields& fields) {
    if (!fields.Has("clip")) return std::shared_ptr<const void>();
    std::shared_ptr<const void> clip = audio.LoadClip(fields.String("clip"));
    // SDL keeps per-thread state (its error text) that it frees only for threads it started.
    SDL_TLSCleanup();
    return clip;
  });
}

}  // namespace burrow
