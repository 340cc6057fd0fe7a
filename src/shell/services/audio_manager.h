// Music and sounds through the entry node's two sources: one music track at a time, sounds
// as overlapping one-shots.
#pragma once

#include "platform/audio/audio_source.h"
#include "shell/services/instance_base.h"

#include <string>

namespace burrow::shell {


class AudioManager : public MonoInstanceBase<AudioManager> {
  BURROW_COMPONENT(AudioManager)
 public:
  Handle<AudioSource> SoundAudio;
  Handle<AudioSource> MusicAudio;

  // Volumes are the game's levels, scaled by the player's music and sound settings.
  // Nothing when music is playing already, whatever the track: stop it first to switch.
  void PlayMusic(const std::string& path);
  void StopMusic();
  void SetMusicVolume(float volume);
  // Once, over whatever else sounds; the sound source's own clip stays. A sound that carries
  // meaning also shows its caption.
  void PlaySound(const std::string& path);
  // Cuts every sound still playing.
  void StopSound();
  void SetSoundVolume(float volume);

  bool MusicIsPlaying() const;
  // The music source's clip name, "" without a clip.
  std::string MusicClipName() const;
  // After the player changed a volume setting: the sources follow at once.
  void ApplyVolumeSettings();

 private:
  float musicLevel_ = 1.0f;
  float soundLevel_ = 1.0f;
};

}  // namespace burrow::shell
