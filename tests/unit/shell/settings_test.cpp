/*
 * Checks that the settings store gives defaults until something is set, brings changes back once
 * the preferences file is reopened, clamps what its setters receive and replaces an unusable
 * stored value by its default. The tests work on a real file in a directory named after the
 * process, which the fixture removes afterwards. Captured log lines are part of the result: a bad
 * value costs one error line, and normal use logs nothing.
 */
#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"
#include "shell/services/game_settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace burrow::shell {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() { log::SetConsoleEnabled(false); }
  ~SettingsTest() override {
    log::SetConsoleEnabled(true);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("burrow-settings-test-" + std::to_string(::getpid()));
  // Built from dir_, so it must stay declared after it: members are initialised in declaration
  // order.
  std::filesystem::path file_ = dir_ / "prefs.db";
  log::LogCapture log_;
};

TEST_F(SettingsTest, DefaultsUntilChangedThenKeptAcrossRuns) {
  {
    // The block destroys both stores before the file is opened again, so the values checked later
    // must have come from disk.
    PrefsStore prefs(file_);
    SettingsStore settings(prefs);
    EXPECT_EQ(settings.current().musicVolume, 1.0f);
    EXPECT_EQ(settings.current().soundVolume, 1.0f);
    EXPECT_EQ(settings.current().cameraSensitivity, 1.0f);
    EXPECT_FALSE(settings.current().captions);
    settings.SetMusicVolume(0.3f);
    settings.SetSoundVolume(0.55f);
    settings.SetCameraSensitivity(2.5f);
    settings.SetCaptions(true);
  }
  PrefsStore reopened(file_);
  SettingsStore settings(reopened);
  EXPECT_FLOAT_EQ(settings.current().musicVolume, 0.3f);
  EXPECT_FLOAT_EQ(settings.current().soundVolume, 0.55f);
  EXPECT_FLOAT_EQ(settings.current().cameraSensitivity, 2.5f);
  EXPECT_TRUE(settings.current().captions);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SettingsTest, ValuesOutsideTheirRangeAreClampedWhenSet) {
  PrefsStore prefs(file_);
  SettingsStore settings(prefs);
  settings.SetMusicVolume(7.0f);
  settings.SetSoundVolume(-1.0f);
  settings.SetCameraSensitivity(0.0f);
  EXPECT_EQ(settings.current().musicVolume, 1.0f);
  EXPECT_EQ(settings.current().soundVolume, 0.0f);
  // The lowest sensitivity is 0.25 and not 0, unlike the volumes.
  EXPECT_EQ(settings.current().cameraSensitivity, 0.25f);
  // Volumes are stored as whole percents after clamping: 7.0 becomes 1.0 and is written as 100.
  EXPECT_EQ(prefs.GetInt("MusicVolume"), 100);
}

TEST_F(SettingsTest, ABadStoredValueFallsBackToItsDefaultWithOneErrorLine) {
  struct Case {
    const char* key;
    bool asString;
    std::int32_t value;
  };
  // Four integers outside their ranges, such as 10 percent where sensitivity starts at 25, and one
  // string where an integer is expected. The last case's number is not used.
  for (const Case& bad : {Case{"MusicVolume", false, 250}, Case{"SoundVolume", false, -1},
                          Case{"CameraSensitivity", false, 10}, Case{"Captions", false, 2},
                          Case{"MusicVolume", true, 0}}) {
    SCOPED_TRACE(bad.key);
    // Removes the previous case's bad value, which would otherwise add a second error line.
    std::filesystem::remove_all(dir_);
    log::LogCapture log;
    PrefsStore prefs(file_);
    if (bad.asString)
      prefs.SetString(bad.key, "loud");
    else
      prefs.SetInt(bad.key, bad.value);
    // Copies the settings out, as the store is a temporary that ends with this statement.
    const GameSettings settings = SettingsStore(prefs).current();
    EXPECT_EQ(settings.musicVolume, 1.0f);
    EXPECT_EQ(settings.soundVolume, 1.0f);
    EXPECT_EQ(settings.cameraSensitivity, 1.0f);
    EXPECT_FALSE(settings.captions);
    ASSERT_EQ(log.Lines().size(), 1u);
    // The default is reported in its stored form: 100 percent for the numeric settings and 0 for
    // captions being off.
    EXPECT_EQ(log.Lines()[0], std::string("[error] setting ") + bad.key + " has no valid stored value; using " +
                                  (std::string(bad.key) == "Captions" ? "0" : "100"));
  }
}

}  // namespace
}  // namespace burrow::shell
