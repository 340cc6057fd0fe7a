/*
 * Checks audio sources and clips against the real mixer on SDL's silent dummy driver. The fixture
 * writes sine tones as content files, installs the audio service and puts two sources on one node;
 * tests start and stop them, then compare what a source says with the mixer's own channel count.
 * Decoded clips and one-shots sound on channels, while a long clip plays through the mixer's
 * single music stream, which passes from source to source. The service must be installed before a
 * source is added or a clip loaded. Sound runs in real time, so tests that wait for an end poll
 * with a deadline.
 */
#include "platform/audio/audio.h"
#include "platform/audio/audio_module.h"

#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "../engine/engine_fixture.h"
#include "platform/engine/module_context.h"
#include "tools/audio/ogg_file.h"
#include "tools/audio/wav_file.h"

namespace burrow {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Channels the mixer is sounding right now, over every source.
int SoundingChannels() { return Mix_Playing(-1); }

// Polls in real time: the dummy driver plays a clip for as long as it would sound aloud.
bool BecomesSilent(const AudioSource& source, double seconds) {
  // The steady clock is not moved by changes to the system time, so the deadline holds.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (!source.isPlaying()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last look after the deadline: a thread held up in its sleep still reports the state of
  // now, not a failure.
  return !source.isPlaying();
}

class AudioTest : public testing::EngineTest {
 protected:
  AudioTest() {
    // Long enough that a stalled machine does not see them end while a test counts them.
    WriteTone("Audios/Music", 8.0, 220);
    WriteTone("Audios/Other", 8.0, 330);
    WriteTone("Audios/Door", 8.0, 440);
    WriteTone("Audios/Bell", 8.0, 880);
    // Short enough for a test to wait for its end.
    WriteTone("Audios/Blip", 0.15, 660);
    ModuleOptions options;
    options.headless = true;
    ModuleContext context{engine_, options, nullptr};
    // Has to come before the sources below: one added without the service logs an error and stays
    // silent.
    InstallAudio(context);
    Node& entry = world().CreateNode("Entry");
    music_ = &entry.AddComponent<AudioSource>();
    sound_ = &entry.AddComponent<AudioSource>();
  }

  void WriteTone(const std::string& path, double seconds, double hertz) {
    audiogen::Sound sound;
    // One value for each step of the sound's default rate, so the length in seconds follows from
    // the count.
    sound.samples.resize(static_cast<std::size_t>(seconds * sound.rate));
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
      sound.samples[i] = 0.3f * static_cast<float>(std::sin(2 * 3.14159265358979 * hertz * i / sound.rate));
    const auto bytes = audiogen::EncodeWav(sound);
    // Built from a range and not from a C string, because the bytes of a WAV file include zeros.
    WriteContent(path + ".wav", std::string(bytes.begin(), bytes.end()));
  }

  // The way the game's music player starts a track: never over one that is playing.
  void PlayMusic(const std::string& path) {
    // While the source plays, the request is dropped without even loading the clip. To change
    // tracks a test has to stop the source first.
    if (music_->isPlaying()) return;
    music_->SetClip(LoadAudioClip(path));
    music_->Play();
  }

  AudioSource* music_ = nullptr;
  AudioSource* sound_ = nullptr;
};

TEST_F(AudioTest, InstallsTheServiceOnTheDummyDriver) {
  EXPECT_TRUE(engine_.registry().Has("AudioSource"));
  const AudioService& service = engine_.Service<AudioService>();
  ASSERT_TRUE(service.device()->IsOpen()) << "SDL's dummy audio driver must open anywhere";
  EXPECT_THAT(log_.Matching("audio:"), ElementsAre(HasSubstr("driver dummy")));
}

TEST_F(AudioTest, ClipsLoadByPathWithTheirNames) {
  const auto clip = LoadAudioClip("Audios/Music");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "Music");
  EXPECT_NEAR(clip->Seconds(), 8.0, 0.01);
  // Compares the pointers, not the contents: the second load must return the very same clip.
  EXPECT_EQ(LoadAudioClip("Audios/Music"), clip) << "decoded once";

  // OGG when there is no WAV of that name.
  std::vector<float> hum(22050);
  // 22050 samples at 44100 a second last half a second, which is the length checked below. A step
  // of 0.05 radians makes a tone of about 351 Hz.
  for (std::size_t i = 0; i < hum.size(); ++i) hum[i] = 0.3f * static_cast<float>(std::sin(0.05 * i));
  const auto ogg = audiogen::EncodeOgg({44100, 1, hum});
  WriteContent("Audios/Hum.ogg", std::string(ogg.begin(), ogg.end()));
  const auto hum_clip = LoadAudioClip("Audios/Hum");
  ASSERT_TRUE(hum_clip);
  EXPECT_EQ(hum_clip->Name(), "Hum");
  EXPECT_NEAR(hum_clip->Seconds(), 0.5, 0.01);

  // From here the log holds only the three failed loads, each of which must write exactly one line
  // and return no clip.
  log_.Clear();
  EXPECT_FALSE(LoadAudioClip("Audios/Missing"));
  EXPECT_FALSE(LoadAudioClip("../Audios/Music"));
  WriteContent("Audios/Broken.wav", "RIFF but not really");
  EXPECT_FALSE(LoadAudioClip("Audios/Broken"));
  const auto lines = log_.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[error] audio: no clip \"Audios/Missing\" (no .wav or .ogg file)");
  // A path that climbs out of the content folder gets its own message, different from that for a
  // missing file.
  EXPECT_EQ(lines[1], "[error] audio: invalid clip path \"../Audios/Music\"");
  EXPECT_THAT(lines[2], HasSubstr("[error] audio: cannot decode clip "));
}

// The mixer keeps a channel count in a byte and divides by it: 0 or 256 channels used to
// stop the game with a floating-point exception; a rate of a billion overflowed the
// resampler's allocation. Other formats it would read are refused.
TEST_F(AudioTest, ClipHeadersTheMixerCannotHandleAreRefused) {
  audiogen::Sound sound;
  sound.samples.resize(2205);
  const auto bytes = audiogen::EncodeWav(sound);
  const std::string wav(bytes.begin(), bytes.end());
  // The offsets used below rest on this. The format chunk starts at 12; its name and size take 8
  // bytes and the format tag 2, so the channel count is at 22 and the rate at 24.
  ASSERT_EQ(wav.substr(12, 4), "fmt ");
  // Writes the value lowest byte first, as WAV stores numbers. A channel count of 256 becomes the
  // bytes 0 and 1, so its low byte alone reads as no channels. The file is taken by value, so the
  // good original stays as it was for the next case.
  const auto with_field = [](std::string file, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
    return file;
  };
  const auto with_channels = [&](const std::string& file, unsigned channels) { return with_field(file, 22, channels, 2); };
  const auto with_rate = [&](const std::string& file, std::uint32_t rate) { return with_field(file, 24, rate, 4); };
  // An odd chunk with no pad byte: one reader finds the format chunk right after it.
  std::string unpadded = with_channels(wav, 0);
  // Nine bytes: a name of 4, a size of 4 that says 1, and one byte of data. The length is given
  // because the text contains zeros. The format chunk now starts at 21, an odd offset, where a
  // reader that expects padding would look at 22.
  unpadded.insert(12, std::string("junk\x01\0\0\0x", 9));
  std::string aiff = "FORM\0\0\0\x2e" "AIFFCOMM\0\0\0\x12\x01\0\0\0\0\x10\0\x10\x40\x0e\xac\x44" +
                     std::string(6, '\0') + "SSND" + std::string(8, '\0');
  // Each case pairs a file with the reason its error must give. "NoFormat" keeps the 12 bytes of
  // the RIFF header and goes straight to an empty data chunk.
  const struct {
    const char* name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"NoChannels", with_channels(wav, 0), "(0 channels)"},
      {"ByteWraps", with_channels(wav, 256), "(256 channels)"},
      {"GigaHertz", with_rate(wav, 1229018658), "(1229018658 Hz)"},
      {"Unpadded", unpadded, "(0 channels)"},
      {"NoFormat", wav.substr(0, 12) + "data" + std::string(4, '\0'), "(no format chunk)"},
      {"Aiff", aiff, "(not a WAV or OGG file)"},
  };
  for (const auto& c : cases) {
    log_.Clear();
    WriteContent(std::string("Audios/") + c.name + ".wav", c.file);
    EXPECT_FALSE(LoadAudioClip(std::string("Audios/") + c.name)) << c.name;
    EXPECT_THAT(log_.Lines(), ElementsAre(AllOf(HasSubstr("[error] audio: cannot decode clip "), HasSubstr(c.reason))))
        << c.name;
  }
  WriteContent("Audios/Plain.wav", wav);
  // The unchanged file loads, which shows that the patched fields caused the refusals and not the
  // way the files are made.
  EXPECT_TRUE(LoadAudioClip("Audios/Plain")) << "the file they were made from";
}

TEST_F(AudioTest, TheGamesClipsDecode) {
  // These clips come from the game's own content folder, not the temporary one of the fixture, so
  // they are loaded with the device directly and not by content path.
  const auto& device = engine_.Service<AudioService>().device();
  // Music and long sounds come as Ogg Vorbis, short effects as WAV.
  for (const std::string file : {"StartSceneBg.ogg", "Breathe.ogg", "GameWin.wav", "GameOver.ogg", "OpenDoor.wav",
                                 "RingDown.wav", "DisAppear.wav", "Appear.wav"}) {
    const std::string name = file.substr(0, file.find('.'));
    const auto clip = AudioClip::Load(device, std::filesystem::path(BURROW_CONTENT_DIR) / "Audios" / file, name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->Seconds(), 0.2) << name;
    if (clip->Name() == "StartSceneBg") {
      EXPECT_GE(clip->Seconds(), 20.0);
      EXPECT_LE(clip->Seconds(), 40.0);
    }
  }
}

TEST_F(AudioTest, OneShotsOverlapKeepTheClipAndStopWithTheirSource) {
  const auto bell = LoadAudioClip("Audios/Bell");
  sound_->PlayOneShot(LoadAudioClip("Audios/Door"));
  sound_->PlayOneShot(LoadAudioClip("Audios/Door"));
  sound_->PlayOneShot(bell);
  EXPECT_TRUE(sound_->isPlaying());
  // Two of the three are the same clip, so a clip may sound on several channels at once.
  EXPECT_EQ(SoundingChannels(), 3) << "each one-shot sounds at once, none cuts another";
  EXPECT_FALSE(sound_->clip()) << "a one-shot leaves the source's clip alone";

  PlayMusic("Audios/Music");
  ASSERT_EQ(SoundingChannels(), 4);
  sound_->Stop();
  EXPECT_FALSE(sound_->isPlaying());
  // Of the four channels, the three one-shots belonged to this source. Both sources sit on the
  // same node, so stopping goes by source and not by node.
  EXPECT_EQ(SoundingChannels(), 1) << "stopping the sounds cuts every one-shot and leaves the music";
  EXPECT_TRUE(music_->isPlaying());

  // A source with a clip of its own: one-shots go over it, and Stop cuts both.
  music_->PlayOneShot(bell);
  EXPECT_EQ(music_->clip()->Name(), "Music");
  EXPECT_EQ(SoundingChannels(), 2);
  music_->Stop();
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_EQ(SoundingChannels(), 0);

  sound_->Stop();  // on a silent source: nothing happens
  // A one-shot without a clip is accepted and makes no sound, so a failed load can be passed
  // straight on.
  sound_->PlayOneShot(nullptr);
  EXPECT_FALSE(sound_->isPlaying());
}

TEST_F(AudioTest, PlayingMusicIsNotSwitchedOrRestarted) {
  PlayMusic("Audios/Music");
  ASSERT_TRUE(music_->isPlaying());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Neither call gets past the check in PlayMusic, whether it names another track or the same one.
  // So the clip is unchanged and one channel sounds.
  PlayMusic("Audios/Other");
  PlayMusic("Audios/Music");
  EXPECT_EQ(music_->clip()->Name(), "Music");
  EXPECT_TRUE(music_->isPlaying());
  EXPECT_EQ(SoundingChannels(), 1);

  music_->Stop();
  PlayMusic("Audios/Other");
  EXPECT_EQ(music_->clip()->Name(), "Other");
  EXPECT_TRUE(music_->isPlaying());

  // A missing track: the source starts without a clip, which is silence.
  music_->Stop();
  PlayMusic("Audios/Missing");
  EXPECT_FALSE(music_->clip());
  EXPECT_FALSE(music_->isPlaying());
}

TEST_F(AudioTest, IsPlayingFollowsTheSoundInRealTime) {
  sound_->PlayOneShot(LoadAudioClip("Audios/Blip"));
  EXPECT_TRUE(sound_->isPlaying());
  // The deadline is far longer than the clip to allow for a slow machine; the wait returns as soon
  // as the sound ends.
  EXPECT_TRUE(BecomesSilent(*sound_, 10.0)) << "a 0.15 s one-shot must end";
  EXPECT_EQ(SoundingChannels(), 0);

  music_->SetLoop(true);
  music_->SetClip(LoadAudioClip("Audios/Blip"));
  music_->Play();
  // 400 ms is more than twice the 150 ms of the clip, so without the loop it would have ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(music_->isPlaying()) << "a looping clip plays on past its length";
  music_->SetLoop(false);
  music_->Play();  // restarts it, now once
  EXPECT_TRUE(BecomesSilent(*music_, 10.0));
  EXPECT_EQ(music_->clip()->Name(), "Blip") << "the clip stays set after it ends";
}

TEST_F(AudioTest, LongClipsStreamThroughTheOneStreamOneSourceHolds) {
  // Both are long enough to be streamed, while the 8 s tone below is still decoded: the limit lies
  // somewhere between 8 and 12 seconds.
  WriteTone("Audios/Long", 12.0, 262);
  WriteTone("Audios/Longer", 14.0, 294);
  const auto song = LoadAudioClip("Audios/Long");
  ASSERT_TRUE(song);
  EXPECT_TRUE(song->Stream());
  EXPECT_FALSE(song->Chunk()) << "not decoded into memory";
  EXPECT_NEAR(song->Seconds(), 12.0, 0.01);
  EXPECT_FALSE(LoadAudioClip("Audios/Music")->Stream()) << "8 s is decoded";

  music_->SetLoop(true);
  music_->SetClip(song);
  music_->Play();
  EXPECT_TRUE(music_->isPlaying());
  // Mix_Playing counts only mixing channels. Music is a separate player in SDL_mixer, so the
  // stream does not show up here and has to be asked for with Mix_PlayingMusic.
  EXPECT_EQ(SoundingChannels(), 0) << "the stream takes no mixing channel";
  // Changing the volume must reach the stream without stopping it.
  music_->SetVolume(0.5f);
  EXPECT_TRUE(music_->isPlaying());

  // As a one-shot it is decoded and layers over the stream.
  sound_->PlayOneShot(song);
  // The same clip now sounds twice, once from the stream and once decoded on a channel, so a
  // one-shot never takes the stream from the music.
  EXPECT_EQ(SoundingChannels(), 1);
  EXPECT_TRUE(music_->isPlaying());
  sound_->Stop();

  // Another source starting a long clip takes the stream; the first one no longer plays, and
  // stopping it leaves the other alone.
  Node& child = world().CreateNode("Radio");
  auto& radio = child.AddComponent<AudioSource>();
  radio.SetClip(LoadAudioClip("Audios/Longer"));
  radio.Play();
  EXPECT_TRUE(radio.isPlaying());
  EXPECT_FALSE(music_->isPlaying());
  // This source lost the stream to the other one. Its Stop must halt the stream only if it still
  // holds it, or it would silence the radio.
  music_->Stop();
  EXPECT_TRUE(radio.isPlaying());

  radio.SetClip(LoadAudioClip("Audios/Door"));
  EXPECT_FALSE(radio.isPlaying()) << "changing the clip stops the stream";
  EXPECT_FALSE(Mix_PlayingMusic());
  radio.SetClip(song);
  radio.Play();
  ASSERT_TRUE(Mix_PlayingMusic());
  // The source is gone after this, so the mixer itself has to be asked whether the music stopped.
  world().DestroyImmediate(child);
  EXPECT_FALSE(Mix_PlayingMusic()) << "a destroyed source stops the stream it held";
}

TEST_F(AudioTest, VolumeIsClampedToUnit) {
  // NaN becomes 0, so a bad calculation gives silence and the stored volume stays a number from 0
  // to 1.
  for (const auto& [given, kept] : std::vector<std::pair<float, float>>{
           {0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {std::nanf(""), 0.0f}}) {
    music_->SetVolume(given);
    EXPECT_EQ(music_->volume(), kept) << given;
  }
}

TEST_F(AudioTest, ReadsItsFieldsFromContent) {
  // Only the second source asks to play on waking. The first has a clip and a loop but must stay
  // silent until Play is called.
  WriteContent("Entry.json", R"({"name": "Entry", "components": [
      {"type": "AudioSource", "clip": "Audios/Music", "volume": 0.5, "loop": true},
      {"type": "AudioSource", "clip": "Audios/Door", "playOnAwake": true}]})");
  const Handle<Node> entry = engine_.resources().Instantiate("Entry");
  ASSERT_TRUE(entry);
  const auto sources = entry->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0]->clip()->Name(), "Music");
  EXPECT_EQ(sources[0]->volume(), 0.5f);
  EXPECT_TRUE(sources[0]->loop());
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying()) << "playOnAwake starts it as it wakes";

  WriteContent("Loud.json", R"({"name": "Loud", "components": [{"type": "AudioSource", "volume": 3}]})");
  log_.Clear();
  // Content is stricter than code: SetVolume clamps 1.5 to 1, but a volume of 3 in a file fails
  // the whole node, and the error gives the path of the field.
  EXPECT_FALSE(engine_.resources().Instantiate("Loud"));
  EXPECT_THAT(log_.Lines(), ElementsAre(HasSubstr("/components/0/volume: expected a volume from 0 to 1")));
}

TEST_F(AudioTest, DisablingOrDestroyingASourceSilencesIt) {
  Node& child = world().CreateNode("Speaker");
  auto& speaker = child.AddComponent<AudioSource>();
  speaker.SetClip(LoadAudioClip("Audios/Music"));
  speaker.Play();
  speaker.PlayOneShot(LoadAudioClip("Audios/Door"));
  sound_->PlayOneShot(LoadAudioClip("Audios/Door"));
  // The speaker's clip, its one-shot, and the one-shot of the other source. Disabling the
  // speaker's node must take away exactly the first two.
  ASSERT_EQ(SoundingChannels(), 3);
  child.SetActive(false);
  EXPECT_FALSE(speaker.isPlaying());
  EXPECT_EQ(SoundingChannels(), 1) << "another source's sound goes on";

  child.SetActive(true);
  // Back to two sounds, so that destroying the node has something to silence; the count below
  // returns to the other source's one.
  speaker.Play();
  world().DestroyImmediate(child);
  EXPECT_EQ(SoundingChannels(), 1);
}

TEST(AudioShutdownTest, SourcesStillSoundingWhenTheEngineEnds) {
  // The engine lets go of its services before its nodes: the sources and clips still sounding
  // then must keep the device until they have stopped.
  const auto root = std::filesystem::temp_directory_path() / ("burrow-audio-shutdown-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Audios");
  {
    audiogen::Sound sound;
    sound.samples.assign(44100, 0.25f);
    const auto bytes = audiogen::EncodeWav(sound);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the engine loads it.
    std::ofstream(root / "Audios" / "Hum.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  {
    // The engine lives in a block of its own, so its whole teardown, with sounds still running,
    // happens before the device is opened again below.
    Engine engine(EngineConfig{root, 1.0 / 60.0, 1});
    ModuleOptions options;
    options.headless = true;
    ModuleContext context{engine, options, nullptr};
    InstallAudio(context);
    auto& source = engine.world().CreateNode("Speaker").AddComponent<AudioSource>();
    source.SetClip(LoadAudioClip("Audios/Hum"));
    source.Play();
    // Leaves a sound of each kind running at the end, the source's own clip and a one-shot.
    source.PlayOneShot(LoadAudioClip("Audios/Hum"));
    ASSERT_TRUE(source.isPlaying());
  }
  // The last source closed the device behind it: the next engine opens it afresh.
  const AudioDevice next(AudioDeviceOptions::Headless());
  EXPECT_TRUE(next.IsOpen());
  std::filesystem::remove_all(root);
}

// The plain engine fixture, with no call to InstallAudio.
class AudioWithoutServiceTest : public testing::EngineTest {};

TEST_F(AudioWithoutServiceTest, ASourceStaysSilent) {
  auto& source = world().CreateNode("Mute").AddComponent<AudioSource>();
  // Adding the component logs the one line; playing afterwards adds no exception.
  EXPECT_THAT(log_.Lines(),
              ElementsAre("[error] audio: no audio service; the AudioSource on 'Mute' stays silent"));
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());
  // Without the service a load throws, because nothing could decode the clip. With the service a
  // missing file is only logged and gives an empty result.
  EXPECT_THROW(LoadAudioClip("Audios/Music"), EngineError);
}

// A scene loading in the background decodes the clips its templates' sources name, so the
// frame that first plays one only looks it up: here the file is gone by then.
TEST_F(AudioTest, ABackgroundLoadDecodesTheClipsItsPreloadedTemplatesName) {
  WriteContent("Sounds.json", R"({"name": "Sounds", "components": [{"type": "AudioSource", "clip": "Audios/Blip"}]})");
  // The scene has no nodes and names the template only in its preload list, so the clip can be
  // reached only through the component inside that template.
  WriteContent("Scenes/Next.json", R"({"name": "Next", "settings": {"preload": ["Sounds"]}, "nodes": []})");
  const auto load = engine_.scenes().LoadSceneAsync("Next");
  // Loading in the background needs real time as well as frames, hence the short sleep. The limit
  // of 2000 frames turns a load that never ends into a failure instead of a hang.
  for (int i = 0; i < 2000 && !load->isDone(); ++i) {
    engine_.Frame(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(load->isDone());
  // With the file removed, the load below can succeed only from a clip decoded earlier; otherwise
  // it would log "no clip".
  std::filesystem::remove(root_ / "Audios/Blip.wav");
  const auto clip = LoadAudioClip("Audios/Blip");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Seconds(), 0.15, 0.01);
  EXPECT_THAT(log_.Matching("no clip"), ::testing::IsEmpty());
}

}  // namespace
}  // namespace burrow
