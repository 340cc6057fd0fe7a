/*
 * Keeps the player's settings in memory as factors and in the preferences store as integers. The
 * constructor reads each key once; afterwards a setter converts, stores and updates the copy
 * together, so current() needs no store access. Settings() makes one SettingsStore per engine on
 * first use.
 */
#include "shell/services/game_settings.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

namespace burrow::shell {
namespace {

// Limits and fallback are in stored units: 25 to 400 for the sensitivity means factors of 0.25 to
// 4.
struct IntRange {
  std::string_view key;
  std::int32_t min;
  std::int32_t max;
  std::int32_t fallback;
};

constexpr IntRange kMusic{"MusicVolume", 0, 100, 100};
constexpr IntRange kSound{"SoundVolume", 0, 100, 100};
constexpr IntRange kSensitivity{"CameraSensitivity", 25, 400, 100};
constexpr IntRange kCaptions{"Captions", 0, 1, 0};

float Percent(std::int32_t value) { return static_cast<float>(value) / 100.0f; }

// A value the player chose, as it is stored: rounded percent within the range.
std::int32_t ToStored(float factor, const IntRange& range) {
  // std::clamp would let NaN through, and casting NaN to an integer is undefined.
  if (std::isnan(factor)) return range.fallback;
  const float percent = std::round(factor * 100.0f);
  // A sensitivity of 1.256 is stored as 126; 5.0 gives 500 and is held to 400.
  return static_cast<std::int32_t>(std::clamp(percent, float(range.min), float(range.max)));
}

// Percent (or 0/1) as stored; the fallback when absent or outside the range. A string where a
// number belongs is as wrong as a number out of range.
std::int32_t Read(const PrefsStore& prefs, const IntRange& range) {
  if (!prefs.HasKey(range.key)) return range.fallback;
  // The default lies just below the range (-1 for the volumes, 24 for the sensitivity), so a value
  // that yields the default fails the check below.
  const std::int32_t value = prefs.GetInt(range.key, range.min - 1);
  if (value >= range.min && value <= range.max) return value;
  log::Error("setting {} has no valid stored value; using {}", range.key, range.fallback);
  return range.fallback;
}

float Write(PrefsStore& prefs, const IntRange& range, float factor) {
  const std::int32_t stored = ToStored(factor, range);
  prefs.SetInt(range.key, stored);
  // Returns the rounded and clamped value, not the one passed in, so the running game uses what
  // the next start will read.
  return Percent(stored);
}

}  // namespace

SettingsStore::SettingsStore(PrefsStore& prefs) : prefs_(prefs) {
  current_.musicVolume = Percent(Read(prefs_, kMusic));
  current_.soundVolume = Percent(Read(prefs_, kSound));
  current_.cameraSensitivity = Percent(Read(prefs_, kSensitivity));
  current_.captions = Read(prefs_, kCaptions) == 1;
}

void SettingsStore::SetMusicVolume(float volume) { current_.musicVolume = Write(prefs_, kMusic, volume); }
void SettingsStore::SetSoundVolume(float volume) { current_.soundVolume = Write(prefs_, kSound, volume); }
void SettingsStore::SetCameraSensitivity(float factor) {
  current_.cameraSensitivity = Write(prefs_, kSensitivity, factor);
}
void SettingsStore::SetCaptions(bool on) {
  prefs_.SetInt(kCaptions.key, on ? 1 : 0);
  current_.captions = on;
}

SettingsStore& Settings(Engine& engine) {
  if (SettingsStore* settings = engine.TryService<SettingsStore>()) return *settings;
  return engine.AddService(std::make_shared<SettingsStore>(engine.Service<PrefsStore>()));
}

}  // namespace burrow::shell
