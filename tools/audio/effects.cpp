// Sound effects: a creaking wooden door, an electric alarm bell, the two magic cues for the
// rabbit turning into a prop and back, and the seeker's entry.
#include <array>
#include <cmath>
#include <initializer_list>

#include "clips.h"
#include "instruments.h"

namespace burrow::audiogen {
namespace {

// Band-passed noise whose centre glides exponentially: the "whoosh" of air moving past.
void Whoosh(Track& track, double start, double length, double from_hz, double to_hz, float gain, Noise& noise) {
  Biquad band;
  track.Render(start, length, [&](double t) {
    const double u = t / length;
    band.SetBandPass(from_hz * std::pow(to_hz / from_hz, u), 2.0);
    const double shape = std::sin(kPi * std::pow(u, 0.6));  // swells early, fades slowly
    return static_cast<float>(gain * shape) * band.Process(noise.Next());
  });
}

// Two slightly detuned FM tones gliding together: a shimmering magic tone.
void Glide(Track& track, double start, double length, double from_hz, double to_hz, float gain) {
  std::array<double, 2> carrier{}, modulator{};
  constexpr std::array<double, 2> kDetune = {0.995, 1.005};
  track.Render(start, length, [&](double t) {
    const double u = t / length;
    const double hz = from_hz * std::pow(to_hz / from_hz, u);
    double s = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      s += std::sin(carrier[k] + 0.8 * std::sin(modulator[k]));
      carrier[k] += kTwoPi * hz * kDetune[k] / kRate;
      modulator[k] += kTwoPi * hz * kDetune[k] * 1.5 / kRate;
    }
    return static_cast<float>(gain * std::sin(kPi * u) * 0.5 * s);
  });
}

void ChimeRun(Track& track, double start, double step, std::initializer_list<int> notes, float gain, double decay) {
  double at = start;
  for (int note : notes) {
    Chime(track, at, MidiHz(note), gain, decay);
    at += step;
  }
}

Sound Finish(const Track& dry, float dry_gain, double room, float wet_gain) {
  StereoMix mix(static_cast<double>(dry.Frames()) / kRate, false);
  mix.Add(dry, dry_gain);
  Reverb reverb(room, 0.5);
  mix.AddReverb(dry, reverb, wet_gain);
  return mix.Mono(-1.0);
}

}  // namespace

Sound OpenDoor() {
  constexpr double kCreak = 0.85, kLength = 1.5;
  Track door(kLength, false);
  Noise noise(0x5eed0004u);

  // Stick-slip friction in the hinge: a train of tiny catches whose rate wanders, each
  // ringing the panel's wooden modes. The rate is the creak's pitch.
  Body panel{{330, 0.05, 1.0f}, {710, 0.04, 0.8f}, {1190, 0.03, 0.55f}, {1840, 0.025, 0.35f}, {2750, 0.02, 0.2f}};
  double slip = 0;
  door.Render(0.0, kCreak, [&](double t) {
    const double u = t / kCreak;
    // Slow catches speed up into a squeal and slow again as the door swings: "crr-eee-ak".
    const double rate = 45 + 190 * std::sin(kPi * std::pow(u, 0.8)) + 12 * std::sin(kTwoPi * 3.3 * t);
    slip += rate / kRate;
    float catch_ = 0.03f * noise.Next();
    if (slip >= 1) {
      slip -= 1;
      catch_ += 0.75f + 0.25f * noise.Next();
    }
    return static_cast<float>(12.0 * std::sqrt(std::sin(kPi * u))) * panel.Process(catch_);
  });

  // The door meeting its stop: a dull thud of the heavy panel and a short latch click.
  Body thud{{92, 0.22, 1.0f}, {185, 0.14, 0.7f}, {420, 0.07, 0.4f}, {960, 0.03, 0.2f}};
  Body latch{{2600, 0.02, 1.0f}, {4100, 0.012, 0.6f}};
  Biquad soft;
  soft.SetLowPass(900, 0.7);
  door.Render(kCreak + 0.05, kLength - kCreak - 0.05, [&](double t) {
    const float knock = t < 0.012 ? soft.Process(noise.Next()) * 6.0f : soft.Process(0.0f);
    const float click = (t >= 0.03 && t < 0.034) ? noise.Next() : 0.0f;
    return 0.35f * thud.Process(knock) + 0.15f * latch.Process(click);
  });
  return Finish(door, 1.0f, 0.3, 0.3f);
}

Sound RingDown() {
  constexpr double kRinging = 1.9, kLength = 2.9;
  Track bell(kLength, false);
  Noise noise(0x5eed0005u);

  // An electric bell: a hammer on a spring strikes the gong about 17 times a second.
  Body gong{{1240, 1.3, 1.0f}, {2890, 0.9, 0.55f}, {4310, 0.6, 0.35f}, {5760, 0.35, 0.2f}};
  Biquad click;
  click.SetHighPass(3000, 0.7);
  double hammer = 1;  // the first strike lands at once
  bell.Render(0.0, kLength, [&](double t) {
    float strike = 0;
    if (t < kRinging) {
      hammer += 17.0 / kRate;
      if (hammer >= 1) {
        hammer -= 1;
        strike = 0.8f + 0.2f * noise.Next();
      }
    }
    return gong.Process(strike) + 0.4f * click.Process(strike);
  });
  return Finish(bell, 1.0f, 0.35, 0.25f);
}

Sound DisAppear() {
  constexpr double kLength = 2.2;
  Track magic(kLength, false);
  Noise noise(0x5eed0006u);
  Whoosh(magic, 0.0, 1.3, 4500, 250, 1.0f, noise);
  Glide(magic, 0.02, 1.2, 1500, 180, 0.35f);
  ChimeRun(magic, 0.0, 0.06, {96, 93, 91, 88, 86, 84, 81, 79}, 0.22f, 0.5);
  return Finish(magic, 1.0f, 0.7, 0.45f);
}

Sound Appear() {
  constexpr double kLength = 2.2;
  Track magic(kLength, false);
  Noise noise(0x5eed0007u);
  Whoosh(magic, 0.0, 0.7, 300, 4000, 0.7f, noise);
  Glide(magic, 0.0, 0.6, 300, 1500, 0.25f);
  ChimeRun(magic, 0.0, 0.055, {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96}, 0.22f, 0.5);
  // The shimmer that it lands on.
  for (int note : {84, 88, 91, 96}) Chime(magic, 0.62, MidiHz(note), 0.18f, 1.0);
  return Finish(magic, 1.0f, 0.7, 0.45f);
}

// A wood block struck once: the count before the seeker enters, soft beside the alarm.
Sound Tick() {
  constexpr double kLength = 0.3;
  Track wood(kLength, false);
  Body block{{1750, 0.09, 1.0f}, {3420, 0.05, 0.45f}, {5230, 0.03, 0.2f}};
  wood.Render(0.0, kLength, [&, struck = false](double) mutable {
    const float strike = struck ? 0.0f : 1.0f;
    struck = true;
    return block.Process(strike);
  });
  StereoMix mix(kLength, false);
  mix.Add(wood, 1.0f);
  return mix.Mono(-5.0);
}

// Two rising brass blasts: the seeker is in the house.
Sound SeekerIn() {
  constexpr double kLength = 1.3;
  Track horn(kLength, false);
  BrassNote(horn, 0.0, 0.22, MidiHz(62), 0.8f, 0.0);
  BrassNote(horn, 0.3, 0.6, MidiHz(69), 0.9f, 0.4);
  BrassNote(horn, 0.3, 0.6, MidiHz(74), 0.5f, 0.4);
  return Finish(horn, 1.0f, 0.3, 0.2f);
}

Sound CatchPuff() {
  constexpr double kLength = 1.0;
  Track puff(kLength, false);
  Noise noise(0x5eed0008u);
  // A soft pop of air, a quick upward swish and a bright sparkle as the body lands.
  Body pop{{140, 0.09, 1.0f}, {310, 0.05, 0.5f}};
  Biquad soft;
  soft.SetLowPass(1200, 0.7);
  puff.Render(0.0, 0.25, [&](double t) {
    const float burst = t < 0.02 ? soft.Process(noise.Next()) * 5.0f : soft.Process(0.0f);
    return 0.5f * pop.Process(burst);
  });
  Whoosh(puff, 0.0, 0.35, 600, 5000, 0.8f, noise);
  ChimeRun(puff, 0.05, 0.035, {84, 88, 91, 96}, 0.16f, 0.35);
  return Finish(puff, 1.0f, 0.4, 0.3f);
}

}  // namespace burrow::audiogen
