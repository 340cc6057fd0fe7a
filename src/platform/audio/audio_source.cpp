/*
 * Connects a component's life cycle to an AudioPlayer. Deserialize only stores settings; Awake
 * creates the player and hands them over, enabling may start the clip, disabling stops it and
 * OnDestroy drops the player. The source keeps its own clip, volume and loop flag, so setters work
 * before waking, while play calls without a player do nothing.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace burrow {

// Defined here because unique_ptr needs the complete AudioPlayer type to delete it, and the header
// only declares it.
AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::Deserialize(const ContentFields& fields) {
  clipPath_ = fields.String("clip");
  const float volume = fields.Float("volume", volume_);
  if (volume < 0.0f || volume > 1.0f) fields.Fail("volume", "expected a volume from 0 to 1");
  volume_ = volume;
  loop_ = fields.Bool("loop", loop_);
  playOnAwake_ = fields.Bool("playOnAwake", playOnAwake_);
}

void AudioSource::Awake() {
  AudioService* service = Engine::HasCurrent() ? Engine::Current().TryService<AudioService>() : nullptr;
  if (!service) {
    log::Error("audio: no audio service; the AudioSource on '{}' stays silent", node().name());
  } else {
    device_ = service->device();
    player_ = std::make_unique<AudioPlayer>(*device_);
    player_->SetVolume(volume_);
    player_->SetLoop(loop_);
    // A clip given through SetClip before waking takes precedence over the path from content.
    if (!clipPath_.empty() && !clip_) clip_ = service->LoadClip(clipPath_);
    player_->SetClip(clip_);
  }
}

void AudioSource::OnEnable() {
  // This runs on each enable, not just the first, so re-enabling the source starts its clip from
  // the beginning.
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { player_.reset(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  clip_ = std::move(clip);
  if (player_) player_->SetClip(clip_);
}

void AudioSource::Play() {
  if (player_) player_->Play();
}

void AudioSource::Stop() {
  if (player_) player_->Stop();
}

bool AudioSource::isPlaying() const { return player_ && player_->IsPlaying(); }

void AudioSource::SetVolume(float volume) {
  // NaN passes through std::clamp unchanged, since its comparisons are both false, and is caught
  // by the self-comparison below.
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!(volume_ == volume_)) volume_ = 0.0f;  // NaN
  if (player_) player_->SetVolume(volume_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (player_) player_->SetLoop(loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (player_) player_->PlayOneShot(std::move(clip), volumeScale);
}

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

}  // namespace burrow
