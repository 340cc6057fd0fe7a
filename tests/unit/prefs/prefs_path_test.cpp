/*
 * Checks how the default store path is derived from the environment: an absolute XDG_DATA_HOME
 * first, then HOME, then the account's own home directory. ScopedEnv sets the variables for a test
 * and puts the old values back when it goes out of scope.
 */
#include "platform/prefs/prefs_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace burrow {
namespace {

// Sets or clears one environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value unsets the variable, which is a different case from setting it to "".
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Not copied, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultPrefsPathTest, FollowsTheDataHomeRules) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/burrow/prefs.db"},
      {nullptr, "/home/rabbit/.local/share/burrow/prefs.db"},
      {"", "/home/rabbit/.local/share/burrow/prefs.db"},
      {"relative/data", "/home/rabbit/.local/share/burrow/prefs.db"},  // relative values are invalid
  };
  ScopedEnv home("HOME", "/home/rabbit");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    // Lives for one round of the loop, so a case does not see the previous one's value.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DefaultPrefsPath(), std::filesystem::path(c.expected));
  }
}

TEST(DefaultPrefsPathTest, WithoutHomeUsesTheAccountsHomeDirectory) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  std::filesystem::path path = DefaultPrefsPath();
  // The home directory depends on the machine, so just the end of the path is checked.
  EXPECT_EQ(path.filename(), "prefs.db");
  EXPECT_EQ(path.parent_path().filename(), "burrow");
}

}  // namespace
}  // namespace burrow
