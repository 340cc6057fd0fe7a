#include "shell/services/audio_manager.h"

#include "shell/services/resources_factory.h"

namespace burrow::shell {

void AudioManager::PlayMusic(const std::string& path) {
  AudioSource& music = *MusicAudio;
  if (music.isPlaying()) return;
  // A missing clip leaves the source without one: silence, as asked.
  music.SetClip(ResourcesFactory::GetInstance().GetAudioClip(path));
  music.Play();
}

void AudioManager::StopMusic() {
  AudioSource& music = *MusicAudio;
  if (music.isPlaying()) music.Stop();
}

void AudioManager::SetMusicVolume(float volume) { MusicAudio->SetVolume(volume); }

void AudioManager::PlaySound(const std::string& path) {
  SoundAudio->PlayOneShot(ResourcesFactory::GetInstance().GetAudioClip(path));
}

void AudioManager::StopSound() {
  AudioSource& sound = *SoundAudio;
  if (sound.isPlaying()) sound.Stop();
}

void AudioManager::SetSoundVolume(float volume) { SoundAudio->SetVolume(volume); }

bool AudioManager::MusicIsPlaying() const { return MusicAudio->isPlaying(); }

std::string AudioManager::MusicClipName() const { return MusicAudio->clip() ? MusicAudio->clip()->Name() : std::string(); }

}  // namespace burrow::shell
