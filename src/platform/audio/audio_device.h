// The audio device and its mixing channels: the service every AudioPlayer plays through.
//
// One device is open per process (SDL_mixer's state is global). It must outlive the players
// and clips made with it. When it cannot open, it logs one error line and stays silent:
// players made on it accept every call and play nothing, and clips still load with their
// names, so game logic that asks what is playing behaves as it would with sound.
#pragma once

#include <string>
#include <vector>

struct _Mix_Music;

namespace burrow {

struct AudioDeviceOptions {
  // The SDL audio driver: empty lets SDL choose (honouring SDL_AUDIODRIVER). "dummy" plays
  // to no speaker but still mixes in real time, so a clip is "playing" for as long as it
  // would be aloud: headless runs and tests use it.
  std::string driver;
  int frequency = 44100;
  int mixing_channels = 32;  // more are added when that many one-shots overlap
  // Samples the mixer fills at a time. SDL's audio thread sleeps that long between fills, and
  // closing the device waits for the fill and then two chunks' worth (in whole milliseconds)
  // for the output to drain: the silent driver takes the smallest chunk that still sleeps, so
  // a run ends at once (64: 1 ms a fill, 2 ms of drain; 128 took 2 and 4).
  int chunk_samples = 1024;  // ~23 ms at 44.1 kHz: low latency without underruns

  static AudioDeviceOptions Headless() { return {.driver = "dummy", .chunk_samples = 64}; }
};

class AudioDevice {
 public:
  explicit AudioDevice(const AudioDeviceOptions& options = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return open_; }
  // The output rate, and the rate clips are converted to when they load; 0 when silent.
  int Frequency() const { return frequency_; }
  int MixingChannels() const { return static_cast<int>(channels_.size()); }

  // Channel bookkeeping for AudioPlayer. A player reserves one channel for its own clip and
  // borrows free ones for one-shots; a borrowed channel is free again once it falls silent.
  // All return -1 when the device is silent (or, for Borrow, when every channel is busy).
  int ReserveChannel();
  void ReleaseChannel(int channel);
  int BorrowChannel(int owner);
  bool IsBorrowedBy(int channel, int owner) const;

  // The mixer's one music stream (long clips play through it), held by one player at a time,
  // named by its reserved channel: starting it takes it from whoever held it. The other calls
  // do nothing unless `owner` holds it.
  void PlayStream(int owner, _Mix_Music* stream, bool loop, int volume);
  void StopStream(int owner);
  void SetStreamVolume(int owner, int volume);
  bool IsStreaming(int owner) const;  // holds it, and it is sounding

 private:
  struct Channel {
    bool reserved = false;
    int borrower = -1;
  };
  bool Grow();

  bool open_ = false;
  int frequency_ = 0;
  std::vector<Channel> channels_;
  int streamOwner_ = -1;
};

}  // namespace burrow
