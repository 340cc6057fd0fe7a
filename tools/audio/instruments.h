// The voices the clips play: each renders one note or hit into a Track.
#pragma once

#include <initializer_list>
#include <vector>

#include "dsp.h"
#include "mix.h"

namespace burrow::audiogen {

struct Mode {
  double hz, decay;  // decay: seconds to fall by 60 dB
  float level;
};

// A body that rings in several modes when it is struck or rubbed: bells, wood, a gong.
class Body {
 public:
  explicit Body(std::initializer_list<Mode> modes);
  float Process(float excitation);

 private:
  std::vector<Resonator> resonators_;
  std::vector<float> levels_;
};

// Two-operator FM: the modulator's index falls from `index_start` toward `index_end`, which
// gives the bright attack and mellow body of a struck or plucked note.
struct FmPatch {
  double ratio = 1.0;
  double index_start = 2.0;
  double index_end = 0.5;
  double index_time = 0.3;  // seconds for the index to fall most of the way
  Adsr envelope;
  double vibrato_semitones = 0.0;
  double vibrato_hz = 5.0;
  double vibrato_delay = 0.25;  // vibrato fades in after this, as a player's would
};

void FmNote(Track& track, double start, double held, double hz, float gain, const FmPatch& patch);

// Round sine bass with a touch of second and third harmonic so it carries on small speakers.
void BassNote(Track& track, double start, double held, double hz, float gain);

// Two detuned saws through a low-pass: a soft string-machine pad.
void PadNote(Track& track, double start, double held, double hz, float gain, double cutoff_hz);

// A saw through a low-pass that opens and closes with the note: a muted-brass "wah".
// The pitch sags by `droop_semitones` over the note, as a tired player's does.
void BrassNote(Track& track, double start, double held, double hz, float gain, double droop_semitones);

// Inharmonic partials with their own decays: a small bell or celesta strike.
void Chime(Track& track, double start, double hz, float gain, double decay);

void Kick(Track& track, double start, float gain);
void Snare(Track& track, double start, float gain, Noise& noise);
void HiHat(Track& track, double start, float gain, Noise& noise);

}  // namespace burrow::audiogen
