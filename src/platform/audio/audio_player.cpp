/*
 * Maps one player's state (clip, volume, loop flag, list of one-shots) onto mixer calls. The clip
 * sounds either on the reserved channel or through the device's music stream, while one-shots go
 * to borrowed channels tagged with channel_. A borrowed channel can pass to another player once
 * silent, so list entries are checked with Sounding before their channels are touched.
 */
#include "audio_player.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"

namespace burrow {
namespace {

float ClampUnit(float value) {
  if (!(value > 0.0f)) return 0.0f;  // negative or NaN
  return std::min(value, 1.0f);
}

// With MIX_MAX_VOLUME at 128, 0.5 gives 64 and 0.8 gives 102 (102.4 rounded).
int MixerVolume(float volume) { return static_cast<int>(std::lround(ClampUnit(volume) * MIX_MAX_VOLUME)); }

}  // namespace

AudioPlayer::AudioPlayer(AudioDevice& device) : device_(device), channel_(device.ReserveChannel()) {}

AudioPlayer::~AudioPlayer() {
  // Stop comes first because one-shots are recognised by channel_ as their borrower, and once
  // released that number can go to another player.
  Stop();
  device_.ReleaseChannel(channel_);
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  // The sound is halted before the assignment below, which may drop the last reference to the clip
  // being played.
  if (channel_ >= 0) Mix_HaltChannel(channel_);
  device_.StopStream(channel_);
  clip_ = std::move(clip);
}

std::string_view AudioPlayer::ClipName() const { return clip_ ? std::string_view(clip_->Name()) : std::string_view(); }

void AudioPlayer::Play() {
  if (channel_ < 0) return;
  Mix_HaltChannel(channel_);
  if (clip_ && clip_->Stream() != nullptr) {
    device_.PlayStream(channel_, clip_->Stream(), loop_, MixerVolume(volume_));
    return;
  }
  device_.StopStream(channel_);
  if (!clip_ || clip_->Chunk() == nullptr) return;
  // The channel may still carry the volume of a one-shot that used it before it was reserved.
  Mix_Volume(channel_, MixerVolume(volume_));
  Mix_PlayChannel(channel_, clip_->Chunk(), loop_ ? -1 : 0);
}

void AudioPlayer::Stop() {
  if (channel_ >= 0) Mix_HaltChannel(channel_);
  device_.StopStream(channel_);
  for (const OneShot& shot : one_shots_)
    if (Sounding(shot)) Mix_HaltChannel(shot.channel);
  one_shots_.clear();
}

bool AudioPlayer::IsPlaying() const {
  if (channel_ >= 0 && (Mix_Playing(channel_) || device_.IsStreaming(channel_))) return true;
  return std::any_of(one_shots_.begin(), one_shots_.end(), [this](const OneShot& shot) { return Sounding(shot); });
}

void AudioPlayer::SetVolume(float volume) {
  volume_ = ClampUnit(volume);
  if (channel_ < 0) return;
  Mix_Volume(channel_, MixerVolume(volume_));
  device_.SetStreamVolume(channel_, MixerVolume(volume_));
  ForgetFinishedOneShots();
  for (const OneShot& shot : one_shots_) Mix_Volume(shot.channel, MixerVolume(volume_ * shot.scale));
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume_scale) {
  if (channel_ < 0 || !clip) return;
  Mix_Chunk* const chunk = clip->OneShotChunk();
  if (chunk == nullptr) return;
  // Finished entries must go before borrowing: the same channel may come back, and an old entry
  // for it would then seem to be sounding again.
  ForgetFinishedOneShots();
  const int channel = device_.BorrowChannel(channel_);
  if (channel < 0) return;
  const float scale = ClampUnit(volume_scale);
  Mix_Volume(channel, MixerVolume(volume_ * scale));
  if (Mix_PlayChannel(channel, chunk, 0) < 0) return;
  one_shots_.push_back({channel, scale, std::move(clip)});
}

bool AudioPlayer::Sounding(const OneShot& shot) const {
  return device_.IsBorrowedBy(shot.channel, channel_) && Mix_Playing(shot.channel);
}

void AudioPlayer::ForgetFinishedOneShots() {
  std::erase_if(one_shots_, [this](const OneShot& shot) { return !Sounding(shot); });
}

}  // namespace burrow
