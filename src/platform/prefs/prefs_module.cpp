/*
 * Resolves the store's path, falling back to the default one, and registers the opened store with
 * the engine's services.
 */
#include "platform/prefs/prefs_module.h"

#include "platform/engine/module_context.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"

namespace burrow {

void InstallPrefs(ModuleContext& context) {
  const std::filesystem::path path = context.options.prefs.value_or(DefaultPrefsPath());
  context.engine.AddService(std::make_shared<PrefsStore>(path));
}

}  // namespace burrow
