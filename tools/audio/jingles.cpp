// The end-of-match jingles: a bright fanfare for a win, a drooping brass phrase for a loss.
#include <array>

#include "clips.h"
#include "instruments.h"

namespace burrow::audiogen {
namespace {

constexpr double kJingleTail = 1.0;  // room for the reverb to die away

const FmPatch kFanfare{1.0, 3.0, 1.2, 0.12, {0.012, 0.15, 0.65, 0.25}, 0.15, 5.5, 0.3};

}  // namespace

Sound GameWin() {
  constexpr double kLength = 1.9 + kJingleTail;
  Track lead(kLength, false), bass(kLength, false), bells(kLength, false), drums(kLength, false);
  Noise noise(0x5eed0003u);

  // "da-da-da-da, da-DAAH": a rising C major run into a held tonic chord.
  constexpr std::array<int, 4> kRun = {72, 76, 79, 84};
  for (std::size_t k = 0; k < kRun.size(); ++k)
    FmNote(lead, 0.11 * static_cast<double>(k), 0.08, MidiHz(kRun[k]), 0.8f, kFanfare);
  FmNote(lead, 0.5, 0.1, MidiHz(79), 0.8f, kFanfare);
  for (int note : {76, 79, 84}) FmNote(lead, 0.66, 1.0, MidiHz(note), 0.6f, kFanfare);
  BassNote(bass, 0.0, 0.3, MidiHz(48), 1.0f);
  BassNote(bass, 0.66, 1.0, MidiHz(36), 1.0f);
  Kick(drums, 0.66, 1.0f);
  Snare(drums, 0.66, 0.7f, noise);

  // Sparkles tumbling down over the held chord.
  constexpr std::array<int, 6> kSparkle = {96, 91, 88, 84, 91, 96};
  for (std::size_t k = 0; k < kSparkle.size(); ++k)
    Chime(bells, 0.72 + 0.09 * static_cast<double>(k), MidiHz(kSparkle[k]), 0.5f, 0.8);

  Track send(kLength, false);
  send.Mix(lead, 1.0f);
  send.Mix(bells, 1.0f);
  StereoMix mix(kLength, false);
  mix.Add(lead, 0.35f);
  mix.Add(bass, 0.35f);
  mix.Add(bells, 0.12f);
  mix.Add(drums, 0.35f);
  Reverb room(0.6, 0.4);
  mix.AddReverb(send, room, 0.3f);
  return mix.Mono(-1.0);
}

Sound GameOver() {
  constexpr double kLength = 2.8 + kJingleTail;
  Track horn(kLength, false), low(kLength, false);

  // Three steps down by semitones, then a long last note that sags and wobbles.
  constexpr std::array<int, 3> kSteps = {67, 66, 65};
  for (std::size_t k = 0; k < kSteps.size(); ++k)
    BrassNote(horn, 0.5 * static_cast<double>(k), 0.38, MidiHz(kSteps[k]), 1.0f, 0.1);
  BrassNote(horn, 1.5, 1.25, MidiHz(64), 1.0f, 0.6);
  // A soft A minor underneath the last note, so it lands in a sad key rather than a joke.
  for (int note : {45, 52, 57}) PadNote(low, 1.5, 1.1, MidiHz(note), 0.5f, 900);

  Track send(kLength, false);
  send.Mix(horn, 1.0f);
  send.Mix(low, 1.0f);
  StereoMix mix(kLength, false);
  mix.Add(horn, 0.5f);
  mix.Add(low, 0.3f);
  Reverb room(0.65, 0.5);
  mix.AddReverb(send, room, 0.35f);
  return mix.Mono(-1.0);
}

}  // namespace burrow::audiogen
