// The player's settings, kept in the preferences store beside the lock table: music and sound
// volume, camera sensitivity, captions. Stored as integers (percent, or 0/1); a stored value out
// of its range falls back to the default with one error line, so a damaged or hand-edited store
// never reaches the mixer or the camera.
#pragma once

namespace burrow {
class Engine;
class PrefsStore;
}

namespace burrow::shell {

struct GameSettings {
  float musicVolume = 1.0f;        // 0 .. 1
  float soundVolume = 1.0f;        // 0 .. 1
  float cameraSensitivity = 1.0f;  // 0.25 .. 4, a factor on the swipe's turn rate
  bool captions = false;
};

class SettingsStore {
 public:
  // Reads the four values once; the store must outlive this object.
  explicit SettingsStore(PrefsStore& prefs);

  const GameSettings& current() const { return current_; }

  // Each clamps to its range and is written at once (one atomic store write).
  void SetMusicVolume(float volume);
  void SetSoundVolume(float volume);
  void SetCameraSensitivity(float factor);
  void SetCaptions(bool on);

 private:
  PrefsStore& prefs_;
  GameSettings current_;
};

// The engine's settings, read from its preferences store on first use.
SettingsStore& Settings(Engine& engine);

}  // namespace burrow::shell
