#include "platform/prefs/prefs_module.h"

#include "app/modules.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"

namespace burrow {

void InstallPrefs(app::ModuleContext& context) {
  const std::filesystem::path path = context.options.prefs.value_or(DefaultPrefsPath());
  context.engine.AddService(std::make_shared<PrefsStore>(path));
}

}  // namespace burrow
