#include "app/modules.h"

#include "platform/audio/audio_module.h"
#include "platform/bundles/bundles_module.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_module.h"

namespace burrow::app {

void InstallModules(ModuleContext& context) {
  InstallPrefs(context);
  InstallAudio(context);  // the dummy driver with --headless
  InstallBundles(context);
}

}  // namespace burrow::app
