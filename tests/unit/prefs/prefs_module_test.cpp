/*
 * Installs the preferences module into an engine and checks which file the resulting store opens.
 * A path in the module options is used as given; without one the file goes under XDG_DATA_HOME.
 * Values are read back through a second engine, after the first has been destroyed, so they must
 * come from the file.
 */
#include "platform/prefs/prefs_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/engine/module_context.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "prefs_test_support.h"

namespace burrow {
namespace {

using testing_prefs::ScratchDir;

// Installs the module into a fresh engine, as the game does at start.
class Game {
 public:
  explicit Game(ModuleOptions options) : options_(std::move(options)), engine_(EngineConfig{}) {
    // Refers to the members, since the constructor's parameter has already been moved from.
    ModuleContext context{engine_, options_, nullptr};
    InstallPrefs(context);
  }
  PrefsStore& prefs() { return engine_.Service<PrefsStore>(); }

 private:
  ModuleOptions options_;
  Engine engine_;
};

TEST(PrefsModuleTest, OpensThePathGivenOnTheCommandLine) {
  ScratchDir dir;
  ModuleOptions options;
  options.prefs = dir / "mine.db";
  {
    Game game(options);
    EXPECT_EQ(game.prefs().Path(), dir / "mine.db");
    game.prefs().SetInt("SelectOnce", 0);
    EXPECT_TRUE(game.prefs().IsSaved());
  }
  Game again(options);
  EXPECT_EQ(again.prefs().GetInt("SelectOnce", 1), 0) << "the next run sees the value";
}

TEST(PrefsModuleTest, ElseUsesTheDataHome) {
  ScratchDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  {
    Game game{ModuleOptions{}};
    EXPECT_EQ(game.prefs().Path(), dir.path() / "burrow" / "prefs.db");
    game.prefs().SetString("VersionNum", "1.0");
  }
  // The burrow folder was not there before, so installing the module made it too.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "burrow" / "prefs.db"));
  if (saved) {
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace burrow
