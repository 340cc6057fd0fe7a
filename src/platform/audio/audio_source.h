// An audio source on a node: a clip of its own to play, stop and loop, plus one-shots
// layered over it. One source can carry the music while another fires overlapping sounds.
//
//   {"type": "AudioSource", "clip": "Audios/StartSceneBg", "volume": 0.8, "loop": true,
//    "playOnAwake": false}
//
// It plays through the engine's AudioService; without one it stays silent (one error line
// when it wakes). Disabling it, or its node, stops it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace burrow {

class AudioDevice;
class AudioPlayer;
class ComponentRegistry;

class AudioSource : public Component {
  BURROW_COMPONENT(AudioSource)
 public:
  AudioSource();
  ~AudioSource() override;

  void Deserialize(const ContentFields& fields) override;

  // Changing the clip stops the old one if it is playing; one-shots carry on.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  // Plays the clip from its start, restarting it if it is playing: a caller that must not
  // restart a track asks isPlaying() first. Without a clip nothing sounds.
  void Play();
  // Stops the clip and every one-shot still sounding.
  void Stop();
  // True while the clip or any of its one-shots is still sounding (in real time: a paused
  // game's time scale does not hold the sound).
  bool isPlaying() const;

  // Clamped to [0, 1]; applies at once to everything the source is sounding.
  void SetVolume(float volume);
  float volume() const { return volume_; }
  // Whether Play repeats the clip until stopped; a clip already playing keeps its setting.
  void SetLoop(bool loop);
  bool loop() const { return loop_; }
  bool playOnAwake() const { return playOnAwake_; }

  // Plays `clip` once over whatever else sounds, at volume() x volumeScale, without changing
  // clip(). A null clip plays nothing.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<AudioDevice> device_;  // outlives player_
  std::unique_ptr<AudioPlayer> player_;   // null before waking, or with no audio service
  std::shared_ptr<const AudioClip> clip_;
  std::string clipPath_;  // from content, loaded when the source wakes
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
};

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace burrow
