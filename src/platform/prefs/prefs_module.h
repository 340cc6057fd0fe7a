// Plugs the preferences store into the game.
#pragma once

namespace burrow {
struct ModuleContext;
}

namespace burrow {

// Adds the PrefsStore service, opened at --prefs PATH or else at DefaultPrefsPath()
// ("$XDG_DATA_HOME/burrow/prefs.db").
void InstallPrefs(ModuleContext& context);

}  // namespace burrow
