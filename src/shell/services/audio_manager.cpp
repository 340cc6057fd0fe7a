/*
 * Plays music and sounds through two sources and remembers, for each, the level the game last
 * asked for, apart from the player's setting. A source receives the product of the two, so either
 * can change without losing the other. Both source handles must be set before these methods are
 * called.
 */
#include "shell/services/audio_manager.h"

#include "shell/services/captions.h"
#include "shell/services/game_settings.h"
#include "shell/services/resources_factory.h"

#include "platform/engine/world.h"

namespace burrow::shell {

void AudioManager::PlayMusic(const std::string& path) {
  AudioSource& music = *MusicAudio;
  if (music.isPlaying()) return;
  // A missing clip leaves the source without one: silence, as asked.
  music.SetClip(ResourcesFactory::GetInstance(world().engine()).GetAudioClip(path));
  music.Play();
}

void AudioManager::StopMusic() {
  AudioSource& music = *MusicAudio;
  if (music.isPlaying()) music.Stop();
}

void AudioManager::SetMusicVolume(float volume) {
  // Kept unscaled: a level of 0.5 under a setting of 0.4 plays at 0.2, and raising the setting to
  // 1 later gives 0.5.
  musicLevel_ = volume;
  MusicAudio->SetVolume(volume * Settings(world().engine()).current().musicVolume);
}

void AudioManager::PlaySound(const std::string& path) {
  SoundAudio->PlayOneShot(ResourcesFactory::GetInstance(world().engine()).GetAudioClip(path));
  CaptionSound(world().engine(), path);
}

void AudioManager::StopSound() {
  AudioSource& sound = *SoundAudio;
  if (sound.isPlaying()) sound.Stop();
}

void AudioManager::SetSoundVolume(float volume) {
  soundLevel_ = volume;
  SoundAudio->SetVolume(volume * Settings(world().engine()).current().soundVolume);
}

void AudioManager::ApplyVolumeSettings() {
  // Setting each remembered level again picks up the new settings.
  SetMusicVolume(musicLevel_);
  SetSoundVolume(soundLevel_);
}

bool AudioManager::MusicIsPlaying() const { return MusicAudio->isPlaying(); }

std::string AudioManager::MusicClipName() const { return MusicAudio->clip() ? MusicAudio->clip()->Name() : std::string(); }

}  // namespace burrow::shell
