// "StartSceneBg": a light 16-bar menu tune in C major at 120 bpm (32 s) that loops seamlessly.
// Two eight-bar halves: a bright theme over I-V-vi-IV, then a calmer answer through the
// relative minor that ends on the dominant, so the loop's seam resolves home.
#include <array>

#include "clips.h"
#include "instruments.h"

namespace burrow::audiogen {
namespace {

constexpr double kBeat = 0.5;  // seconds at 120 bpm
constexpr int kBars = 16;
constexpr double kLength = kBars * 4 * kBeat;

struct Chord {
  int bass;                 // root for the bass line
  std::array<int, 3> pad;   // close voicing around middle C
};
constexpr Chord kC{48, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {60, 64, 69}}, kF{41, {60, 65, 69}},
    kEm{40, {59, 64, 67}}, kDm{50, {62, 65, 69}};

// Two chords a bar (one per half), so a bar can turn on its third beat.
constexpr std::array<Chord, kBars * 2> kChords = {
    kC, kC, kG, kG, kAm, kAm, kF, kF, kC, kC, kG, kG, kF, kG, kC, kC,
    kAm, kAm, kEm, kEm, kF, kF, kC, kC, kDm, kDm, kG, kG, kC, kC, kG, kG};

struct Note {
  int bar;
  double beat, length;
  int midi;
};

constexpr Note kMelody[] = {
    {0, 0, .5, 67}, {0, .5, .5, 72}, {0, 1, 1, 76}, {0, 2, .5, 74}, {0, 2.5, .5, 76}, {0, 3, 1, 79},
    {1, 0, .5, 71}, {1, .5, .5, 74}, {1, 1, 1, 79}, {1, 2, .5, 81}, {1, 2.5, .5, 79}, {1, 3, 1, 74},
    {2, 0, .5, 72}, {2, .5, .5, 76}, {2, 1, 1, 81}, {2, 2, .5, 79}, {2, 2.5, .5, 76}, {2, 3, 1, 72},
    {3, 0, 1, 69}, {3, 1, .5, 72}, {3, 1.5, .5, 77}, {3, 2, 1, 76}, {3, 3, 1, 74},
    {4, 0, .5, 76}, {4, .5, .5, 79}, {4, 1, 1, 84}, {4, 2, .5, 83}, {4, 2.5, .5, 79}, {4, 3, 1, 76},
    {5, 0, .5, 74}, {5, .5, .5, 79}, {5, 1, 1, 83}, {5, 2, .5, 81}, {5, 2.5, .5, 79}, {5, 3, 1, 74},
    {6, 0, 1, 81}, {6, 1, 1, 77}, {6, 2, 1, 79}, {6, 3, 1, 83},
    {7, 0, 2, 84}, {7, 2, 1, 79}, {7, 3, 1, 76},
    {8, 0, 1.5, 76}, {8, 1.5, .5, 74}, {8, 2, 1, 72}, {8, 3, 1, 76},
    {9, 0, 1.5, 79}, {9, 1.5, .5, 76}, {9, 2, 1, 71}, {9, 3, 1, 76},
    {10, 0, 1.5, 81}, {10, 1.5, .5, 79}, {10, 2, 1, 77}, {10, 3, 1, 81},
    {11, 0, 2, 79}, {11, 2, 1, 76}, {11, 3, 1, 72},
    {12, 0, .5, 74}, {12, .5, .5, 77}, {12, 1, 1, 81}, {12, 2, .5, 79}, {12, 2.5, .5, 77}, {12, 3, 1, 74},
    {13, 0, .5, 71}, {13, .5, .5, 74}, {13, 1, 1, 79}, {13, 2, .5, 81}, {13, 2.5, .5, 83}, {13, 3, 1, 86},
    {14, 0, 1.5, 84}, {14, 1.5, .5, 79}, {14, 2, 1, 76}, {14, 3, 1, 79},
    {15, 0, 1, 74}, {15, 1, 1, 79}, {15, 2, 1, 77}, {15, 3, .5, 74}, {15, 3.5, .5, 71},
};

double At(int bar, double beat) { return (bar * 4 + beat) * kBeat; }

const FmPatch kLead{1.0, 1.8, 0.35, 0.15, {0.005, 0.3, 0.45, 0.2}, 0.12, 5.2, 0.25};

void PlayMelody(Track& lead, Track& sparkle) {
  for (const Note& n : kMelody) {
    const double start = At(n.bar, n.beat), held = n.length * kBeat * 0.85, hz = MidiHz(n.midi);
    FmNote(lead, start, held, hz, 1.0f, kLead);
    Chime(sparkle, start, hz * 2, 0.35f, 0.6);  // a music-box octave above
  }
}

void PlayHarmony(Track& bass, Track& pad, Track& arp) {
  for (int half = 0; half < kBars * 2; ++half) {
    const Chord& chord = kChords[static_cast<std::size_t>(half)];
    const double start = half * 2 * kBeat;
    for (int note : chord.pad) PadNote(pad, start, 2 * kBeat * 0.95, MidiHz(note), 0.33f, 1600);

    // A bouncing root-octave-fifth figure.
    const double root = MidiHz(chord.bass);
    BassNote(bass, start, 0.42, root, 1.0f);
    BassNote(bass, start + 0.75 * kBeat * 2, 0.2, root * 2, 0.55f);

    // The calmer second half gets a harp-like arpeggio in place of the theme's energy.
    if (half >= kBars) {
      constexpr std::array<std::size_t, 4> kOrder = {0, 1, 2, 1};
      for (std::size_t k = 0; k < 4; ++k)
        Chime(arp, start + static_cast<double>(k) * kBeat / 2, MidiHz(chord.pad[kOrder[k]] + 12), 0.5f, 0.7);
    }
  }
}

void PlayDrums(Track& kick, Track& snare, Track& hats) {
  Noise noise(0x5eed0001u);
  for (int bar = 0; bar < kBars; ++bar) {
    Kick(kick, At(bar, 0), 1.0f);
    Kick(kick, At(bar, 2), 0.9f);
    if (bar % 4 == 3) Kick(kick, At(bar, 2.5), 0.6f);
    Snare(snare, At(bar, 1), 0.8f, noise);
    Snare(snare, At(bar, 3), 0.8f, noise);
    if (bar == kBars - 1) Snare(snare, At(bar, 3.5), 0.5f, noise);  // a pickup back into the top
    for (int eighth = 0; eighth < 8; ++eighth) HiHat(hats, At(bar, eighth * 0.5), eighth % 2 ? 0.9f : 0.5f, noise);
  }
}

}  // namespace

Sound StartSceneBg() {
  Track lead(kLength, true), sparkle(kLength, true), bass(kLength, true), pad(kLength, true), arp(kLength, true),
      kick(kLength, true), snare(kLength, true), hats(kLength, true);
  PlayMelody(lead, sparkle);
  PlayHarmony(bass, pad, arp);
  PlayDrums(kick, snare, hats);

  Track send(kLength, true);
  send.Mix(lead, 0.35f);
  send.Mix(sparkle, 0.5f);
  send.Mix(pad, 0.5f);
  send.Mix(arp, 0.6f);
  send.Mix(snare, 0.3f);

  StereoMix mix(kLength, true);
  mix.Add(lead, 0.30f, 0.15f);
  mix.Add(sparkle, 0.07f, 0.35f);
  mix.Add(pad, 0.10f, 0.0f);
  mix.Add(arp, 0.10f, -0.4f);
  mix.Add(bass, 0.30f);
  mix.Add(kick, 0.40f);
  mix.Add(snare, 0.10f, 0.05f);
  mix.Add(hats, 0.05f, -0.25f);
  Reverb room(0.55, 0.5);
  mix.AddReverb(send, room, 0.45f);
  return mix.Stereo(-1.0);
}

}  // namespace burrow::audiogen
