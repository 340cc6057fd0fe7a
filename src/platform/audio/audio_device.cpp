/*
 * Opens SDL_mixer's global mixer and keeps one channels_ entry per mixer channel: whether a player
 * has reserved it, and who last borrowed it. Whether a channel is sounding is not stored but asked
 * of the mixer through Mix_Playing. A player's reserved channel number doubles as its identity,
 * both for the one-shots it borrows channels for and for the single music stream. After a failed
 * open, open_ stays false and the playback calls return early.
 */
#include "audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/engine/log.h"

namespace burrow {
namespace {

// Enough for a sound source to stack dozens of one-shots; past this a one-shot is dropped
// rather than letting a runaway caller grow the mixer without bound.
constexpr int kMaxMixingChannels = 256;

bool g_device_open = false;  // SDL_mixer has one global mixer

}  // namespace

AudioDevice::AudioDevice(const AudioDeviceOptions& options) {
  if (g_device_open) {
    log::Error("audio: a device is already open; this one stays silent");
    return;
  }
  // Resetting the hint drops an override left by an earlier device, so SDL_AUDIODRIVER counts
  // again; a named driver needs override priority to win over that variable.
  if (options.driver.empty()) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  } else {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Error("audio: cannot start SDL audio ({}); sound is off", SDL_GetError());
    return;
  }
  if (Mix_OpenAudioDevice(options.frequency, MIX_DEFAULT_FORMAT, 2, std::max(options.chunk_samples, 64), nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    log::Error("audio: cannot open the audio device ({}); sound is off", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // The two flags let the device settle on another rate or channel count than requested, so the
  // real rate is read back.
  Uint16 format = 0;
  int output_channels = 0;
  Mix_QuerySpec(&frequency_, &format, &output_channels);
  const int mixing = std::clamp(options.mixing_channels, 1, kMaxMixingChannels);
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(mixing)));
  open_ = true;
  g_device_open = true;
  log::Info("audio: {} Hz, {} mixing channels, driver {}", frequency_, channels_.size(),
            SDL_GetCurrentAudioDriver());
}

AudioDevice::~AudioDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_device_open = false;
}

int AudioDevice::ReserveChannel() {
  if (!open_) return -1;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const int channel = static_cast<int>(i);
    if (!channels_[i].reserved && !Mix_Playing(channel)) {
      // Clearing the borrower matters: a player whose finished one-shot used this channel may
      // still list it, and would otherwise halt or re-volume the new owner's clip.
      channels_[i] = {.reserved = true, .borrower = -1};
      return channel;
    }
  }
  // Every free channel is sounding a one-shot; let those finish and make a new one.
  if (!Grow()) {
    log::Error("audio: all {} mixing channels are in use; a player gets none", channels_.size());
    return -1;
  }
  return ReserveChannel();
}

void AudioDevice::ReleaseChannel(int channel) {
  if (!open_ || channel < 0 || channel >= MixingChannels()) return;
  Mix_HaltChannel(channel);
  channels_[static_cast<std::size_t>(channel)] = {};
}

int AudioDevice::BorrowChannel(int owner) {
  if (!open_) return -1;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const int channel = static_cast<int>(i);
    if (!channels_[i].reserved && !Mix_Playing(channel)) {
      // Nothing marks the channel as busy until the caller plays on it, so it must do so before
      // the next reserve or borrow. The borrower stays recorded after the sound ends, which is why
      // ownership is tested together with Mix_Playing.
      channels_[i].borrower = owner;
      return channel;
    }
  }
  if (!Grow()) {
    log::Error("audio: all {} mixing channels are busy; a one-shot is dropped", channels_.size());
    return -1;
  }
  return BorrowChannel(owner);
}

bool AudioDevice::IsBorrowedBy(int channel, int owner) const {
  return open_ && channel >= 0 && channel < MixingChannels() &&
         channels_[static_cast<std::size_t>(channel)].borrower == owner;
}

void AudioDevice::PlayStream(int owner, _Mix_Music* stream, bool loop, int volume) {
  if (!open_ || owner < 0 || stream == nullptr) return;
  streamOwner_ = owner;
  Mix_VolumeMusic(volume);
  Mix_PlayMusic(stream, loop ? -1 : 0);
}

void AudioDevice::StopStream(int owner) {
  // streamOwner_ is -1 while nobody holds the stream, so without the owner < 0 test a player with
  // no channel would match it.
  if (!open_ || owner < 0 || owner != streamOwner_) return;
  Mix_HaltMusic();
  streamOwner_ = -1;
}

void AudioDevice::SetStreamVolume(int owner, int volume) {
  if (open_ && owner >= 0 && owner == streamOwner_) Mix_VolumeMusic(volume);
}

bool AudioDevice::IsStreaming(int owner) const {
  return open_ && owner >= 0 && owner == streamOwner_ && Mix_PlayingMusic();
}

bool AudioDevice::Grow() {
  // Doubles up to the cap: 32, 64, 128, 256. At 256 the wanted count no longer exceeds the present
  // one and the caller is told to give up.
  const int wanted = std::min(MixingChannels() * 2, kMaxMixingChannels);
  if (wanted <= MixingChannels()) return false;
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(wanted)));
  return true;
}

}  // namespace burrow
