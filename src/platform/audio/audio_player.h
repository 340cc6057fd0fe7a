// One audio source: a clip of its own to play, stop and loop, plus one-shots layered on top.
//
// A player owns a mixing channel for its clip and borrows free channels for one-shots, so
// one player can carry the music while another fires overlapping sound effects. Stopping
// a player silences its one-shots too. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace burrow {

class AudioDevice;

class AudioPlayer {
 public:
  explicit AudioPlayer(AudioDevice& device);  // the device must outlive the player
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Changing the clip stops the old one if it is playing; the one-shots carry on.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  // The clip's name, or "" without a clip.
  std::string_view ClipName() const;

  // Plays the clip from its start (restarting it if it is already playing). Without a clip
  // nothing sounds and the player does not count as playing.
  void Play();
  // Stops the clip and every one-shot still sounding.
  void Stop();
  // True while the clip or any of its one-shots is still sounding.
  bool IsPlaying() const;

  // Clamped to [0, 1]; applies at once to everything this player is sounding.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  // Whether Play repeats the clip until stopped; takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }

  // Plays `clip` once over whatever else is sounding, at Volume() x volume_scale, without
  // touching Clip(). A null clip plays nothing.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume_scale = 1.0f);

 private:
  struct OneShot {
    int channel;
    float scale;
    std::shared_ptr<const AudioClip> clip;  // kept alive while it sounds
  };
  bool Sounding(const OneShot& shot) const;
  void ForgetFinishedOneShots();

  AudioDevice& device_;
  int channel_;
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  std::vector<OneShot> one_shots_;
};

}  // namespace burrow
