// The synthesised clips: lengths the game expects, a sane level, loops that join without a
// click and one-shots that end on silence. Listening is the real check; these catch a broken
// generator.
#include "tools/audio/clips.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace burrow {
namespace {

// The accepted length in seconds, both ends included, and which rule the clip's ends must meet: a
// smooth seam for loops, silence for the rest.
struct Expected {
  double min_seconds;
  double max_seconds;
  bool loops;
};

// Full scale is 0 dB and an amplitude of 0.5 is about -6 dB. The floor of 1e-9 gives -180 dB for
// pure silence, where the logarithm of zero would be minus infinity.
double Decibels(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

TEST(AudioClips, HaveGameLengthsLevelsAndCleanEnds) {
  const std::map<std::string, Expected> expected{
      {"StartSceneBg", {20, 40, true}}, {"Breathe", {2, 12, true}},   {"GameWin", {1, 6, false}},
      {"GameOver", {1, 6, false}},      {"OpenDoor", {0.3, 3, false}}, {"RingDown", {1, 6, false}},
      {"DisAppear", {0.3, 4, false}},   {"Appear", {0.3, 4, false}},   {"Tick", {0.1, 0.5, false}},
      {"SeekerIn", {0.5, 3, false}},
  };
  const auto clips = audiogen::SynthesiseClips();
  std::vector<std::string> names;
  for (const auto& clip : clips) names.push_back(clip.name);
  // Checks the order as well as the names. A new clip needs an entry in the table above too, since
  // the lookup below throws for an unknown name.
  EXPECT_THAT(names, ::testing::ElementsAre("StartSceneBg", "Breathe", "GameWin", "GameOver", "OpenDoor",
                                            "RingDown", "DisAppear", "Appear", "Tick", "SeekerIn"));

  for (const auto& clip : clips) {
    SCOPED_TRACE(clip.name);
    const auto& sound = clip.sound;
    const Expected& want = expected.at(clip.name);
    EXPECT_GE(sound.Seconds(), want.min_seconds);
    EXPECT_LE(sound.Seconds(), want.max_seconds);
    // The average below divides by the number of samples, and the end check indexes them, so an
    // empty clip has to stop here.
    ASSERT_FALSE(sound.samples.empty());

    double peak = 0, energy = 0;
    for (float s : sound.samples) {
      // Needed before the peak: std::max keeps the old peak when compared with a NaN, so a broken
      // sample would not show there.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, static_cast<double>(std::fabs(s)));
      energy += static_cast<double>(s) * s;
    }
    // The root mean square measures loudness over the whole clip, which the peak cannot: one loud
    // sample in a silent clip has a high peak and a very low average. A full-scale sine is at
    // about -3 dB.
    const double rms = std::sqrt(energy / static_cast<double>(sound.samples.size()));
    EXPECT_LE(peak, 1.0) << "clips when written";
    EXPECT_GT(Decibels(peak), -6.0) << "too quiet beside the others";
    EXPECT_GT(Decibels(rms), -35.0) << "mostly silence";
    EXPECT_LT(Decibels(rms), -3.0) << "a wall of noise";

    const auto channels = static_cast<std::size_t>(sound.channels);
    // Samples of the channels are interleaved, so each channel has its own first and last one.
    // With 2 channels and 10 samples, channel 1 begins at index 1 and ends at 10 - 2 + 1 = 9.
    for (std::size_t c = 0; c < channels; ++c) {
      const float first = sound.samples[c];
      const float last = sound.samples[sound.samples.size() - channels + c];
      if (want.loops) {
        EXPECT_LT(std::fabs(last - first), 0.05f) << "the loop seam clicks";
      } else {
        EXPECT_LT(std::fabs(last), 1e-3f) << "a one-shot must end on silence";
      }
    }
  }
}

TEST(AudioClips, MusicAndLongSoundsAreOggShortEffectsWav) {
  // Whatever does not have the extension ".ogg" lands in the WAV list, so a third format would
  // show up there.
  std::vector<std::string> ogg, wav;
  for (const auto& clip : audiogen::SynthesiseClips())
    (std::string(audiogen::FileExtension(clip)) == ".ogg" ? ogg : wav).push_back(clip.name);
  // tools/audio/CMakeLists.txt names the same files, so the build knows what the tool writes.
  EXPECT_THAT(ogg, ::testing::ElementsAre("StartSceneBg", "Breathe", "GameOver"));
  EXPECT_THAT(wav, ::testing::ElementsAre("GameWin", "OpenDoor", "RingDown", "DisAppear", "Appear", "Tick", "SeekerIn"));
}

TEST(AudioClips, AreTheSameOnEveryRun) {
  const auto a = audiogen::SynthesiseClips();
  const auto b = audiogen::SynthesiseClips();
  // Equal sizes come first because the loop indexes both lists. The samples are then compared
  // exactly, without a tolerance, so unseeded noise in a generator would fail here.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].sound.samples, b[i].sound.samples) << a[i].name;
}

}  // namespace
}  // namespace burrow
