// The audio manager's music and sound rules, the loading screen's tip rotation, and the
// bundle factory's download check.
#include "shell_fixture.h"

#include "platform/audio/audio_source.h"
#include "platform/bundles/bundles_module.h"
#include "platform/engine/node.h"
#include "platform/ui/text.h"
#include "shell/services/assets_bundle_factory.h"
#include "shell/services/audio_manager.h"
#include "shell/services/captions.h"
#include "shell/services/game_settings.h"
#include "platform/ui/canvas.h"

#include <gmock/gmock.h>

#include <set>

namespace burrow::shell {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The audio cases call the manager directly and read its two sources straight away, with no frames
// in between. Captions and loading tips depend on time, so their cases step the engine in frames
// of 1/60 s and count them. The two follow different clocks: a time scale of 0 holds the tip timer
// but still lets a caption expire. The bundle case instead waits for a download to fail and
// compares node counts around it.
class AudioManagerTest : public testing::GameTest {
 protected:
  AudioManagerTest() {
    Node& entry = engine_.world().CreateNode("Entry");
    Handle<AudioSource> music(&entry.AddComponent<AudioSource>());
    Handle<AudioSource> sound(&entry.AddComponent<AudioSource>());
    audio_ = &entry.AddComponent<AudioManager>();
    // No start-up code runs in this fixture, so the sources are assigned by hand; the manager
    // needs both before a case plays or stops anything.
    audio_->MusicAudio = music;
    audio_->SoundAudio = sound;
  }
  AudioManager* audio_;
};

TEST_F(AudioManagerTest, PlayMusicNeverSwitchesOrRestartsARunningTrack) {
  audio_->PlayMusic("Audios/StartSceneBg");
  EXPECT_TRUE(audio_->MusicIsPlaying());
  // A request made while a track runs is dropped, not queued: after StopMusic the new track has to
  // be asked for again.
  audio_->PlayMusic("Audios/Breathe");
  EXPECT_EQ(audio_->MusicClipName(), "StartSceneBg");
  audio_->StopMusic();
  EXPECT_FALSE(audio_->MusicIsPlaying());
  audio_->PlayMusic("Audios/Breathe");
  EXPECT_EQ(audio_->MusicClipName(), "Breathe");
  EXPECT_TRUE(AudioManager::GetInstance() == Handle<AudioManager>(audio_));
}

TEST_F(AudioManagerTest, SoundsOverlapWithoutTouchingTheSourcesClip) {
  audio_->PlaySound("Audios/OpenDoor");
  audio_->PlaySound("Audios/Appear");
  EXPECT_TRUE(audio_->SoundAudio->isPlaying());
  // The source plays without a clip of its own, so a second sound has nothing to replace and the
  // first can go on.
  EXPECT_FALSE(audio_->SoundAudio->clip());
  audio_->StopSound();
  EXPECT_FALSE(audio_->SoundAudio->isPlaying());
  // Stopping silent sources does nothing.
  audio_->StopSound();
  audio_->StopMusic();
  audio_->SetSoundVolume(0.25f);
  audio_->SetMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(audio_->SoundAudio->volume(), 0.25f);
  EXPECT_FLOAT_EQ(audio_->MusicAudio->volume(), 0.5f);
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

TEST_F(AudioManagerTest, VolumesFollowThePlayersSettingsAtOnce) {
  audio_->SetMusicVolume(0.5f);
  Settings().SetMusicVolume(0.4f);
  Settings().SetSoundVolume(0.0f);
  audio_->ApplyVolumeSettings();
  // The source gets the manager's volume times the player's setting: 0.5 * 0.4 = 0.2. A setting of
  // 0 therefore mutes whatever the manager's volume is.
  EXPECT_FLOAT_EQ(audio_->MusicAudio->volume(), 0.2f);
  EXPECT_FLOAT_EQ(audio_->SoundAudio->volume(), 0.0f);
}

class CaptionTest : public AudioManagerTest {
 protected:
  CaptionTest() {
    Node& canvas = engine_.world().CreateNode("Canvas");
    canvas.SetTag("Canvas");
    canvas.AddComponent<Canvas>();
  }
  // The bar is looked up by name on each call, so the result is empty once the caption has gone
  // and finds the new bar after the next sound.
  Handle<Node> Bar() { return engine_.world().Find("CaptionBar"); }
  // Needs a bar on screen whose first child holds the Text, so callers assert Bar() first.
  std::string BarText() { return Bar()->children()[0]->GetComponent<Text>()->text(); }
};

TEST_F(CaptionTest, AMeaningfulSoundShowsItsCaptionForTwoSecondsOfRealTimeWhenCaptionsAreOn) {
  audio_->PlaySound("Audios/RingDown");
  EXPECT_FALSE(Bar()) << "captions start off";

  Settings().SetCaptions(true);
  audio_->PlaySound("Audios/RingDown");
  ASSERT_TRUE(Bar());
  EXPECT_EQ(BarText(), "[警报] 寻找者被叫到你这里来了!");
  // Real time: a paused match still clears its caption.
  engine_.time().SetTimeScale(0);
  // 118 frames are about 1.97 s, just inside the two seconds; the three frames after them bring it
  // to 121, about 2.02 s, just past the end.
  Frames(60 * 2 - 2);
  EXPECT_TRUE(Bar());
  Frames(3);
  EXPECT_FALSE(Bar());

  // The time scale is still 0 here, so a caption can also appear during a pause, and the earlier
  // one leaves nothing behind.
  audio_->PlaySound("Audios/GameOver");
  ASSERT_TRUE(Bar());
  EXPECT_EQ(BarText(), "[失败]");
}

TEST(CaptionTableTest, OnlySoundsThatCarryMeaningHaveACaption) {
  for (const char* clip : {"Audios/RingDown", "Audios/OpenDoor", "Audios/DisAppear", "Audios/Appear",
                           "Audios/GameWin", "Audios/GameOver"})
    EXPECT_TRUE(CaptionFor(clip)) << clip;
  // The lookup is exact and case-sensitive: "Audios/ringdown" has no caption although
  // "Audios/RingDown" has one. An empty name is accepted and finds nothing.
  for (const char* clip : {"Audios/Breathe", "Audios/StartSceneBg", "", "Audios/ringdown"})
    EXPECT_FALSE(CaptionFor(clip)) << clip;
}

TEST_F(AudioManagerTest, MissingClipPlaysSilence) {
  audio_->PlayMusic("Audios/NoSuchTrack");
  EXPECT_FALSE(audio_->MusicIsPlaying());
  audio_->PlaySound("Audios/NoSuchSound");
  EXPECT_FALSE(audio_->SoundAudio->isPlaying());
  // One error per missing clip, and neither call throws.
  EXPECT_EQ(log_.Matching("[error]").size(), 2u);
}

class LoadingTipsTest : public testing::GameTest {};

TEST_F(LoadingTipsTest, TipShowsFromTheFirstFrameAndChangesEveryShowTimeGameSeconds) {
  Node& canvas = engine_.world().CreateNode("Canvas");
  const Handle<Node> panel = engine_.resources().Instantiate("LoadingTool/BgPanel", &canvas);
  Handle<AsyncProgressBar> bar = panel->GetComponent<AsyncProgressBar>();
  bar->nextSceneName = "NoSuchScene";  // the load fails and the screen stays up
  Frames(1);
  EXPECT_EQ(TipMsgList::TipMsgs().size(), 5u);
  const std::string first = bar->TipMsgText->text();
  // RandomValue, from 1 to 5, is the number at the end of the tip's key, so a draw of 3 shows the
  // text under "LoadingTip3".
  EXPECT_EQ(first, "Tips: " + TipMsgList::TipMsgs().at("LoadingTip" + std::to_string(bar->RandomValue)));
  std::set<int> drawn;
  // The first tip was drawn in frame 1, which is the starting point for the first gap.
  std::vector<int> drawFrames{1};
  for (int frame = 2; frame <= 60 * 30; ++frame) {
    // The timer grows until a draw sets it back, so a fall marks a draw even when the same number
    // comes up again.
    const float before = bar->ShowTimer;
    Frames(1);
    EXPECT_GE(bar->RandomValue, 1);
    EXPECT_LE(bar->RandomValue, 5);
    drawn.insert(bar->RandomValue);
    if (bar->ShowTimer < before) drawFrames.push_back(frame);
  }
  // A new draw every 3 s of game clock (180 frames; 181 where the float sum falls just short).
  ASSERT_GE(drawFrames.size(), 10u);
  // With gaps of 180 the draws fall in frames 1, 181 and so on up to 1621, ten in 1800 frames;
  // gaps of 181 end at 1630 and also give ten.
  for (std::size_t i = 1; i < drawFrames.size(); ++i) {
    EXPECT_GE(drawFrames[i] - drawFrames[i - 1], 180);
    EXPECT_LE(drawFrames[i] - drawFrames[i - 1], 181);
  }
  EXPECT_GE(drawn.size(), 3u);
  // A paused game keeps its tip.
  engine_.time().SetTimeScale(0);
  const float held = bar->ShowTimer;
  // 600 frames are 10 s of real time, more than three tip periods, so a timer on the real clock
  // would have moved.
  Frames(600);
  EXPECT_FLOAT_EQ(bar->ShowTimer, held);
}

class BundleFactoryTest : public testing::GameTest {
 protected:
  BundleFactoryTest() {
    ModuleContext context{engine_, options_, nullptr};
    InstallBundles(context);
  }
};

TEST_F(BundleFactoryTest, FailedDownloadIsLoggedAndNothingIsInstantiated) {
  Node& host = engine_.world().CreateNode("Host");
  auto& runner = host.AddComponent<AudioManager>();  // any behaviour can run the routine
  // Counted after the host exists, so any extra node at the end would have come from the routine.
  const std::size_t nodesBefore = engine_.world().nodeCount();
  runner.StartRoutine(AssetsBundleFactory::WebLoadAsset("http://127.0.0.1:9/none.bundle", true));
  // The download's own line comes from its thread first; the factory's follows a frame later.
  const std::string failed = "bundle download http://127.0.0.1:9/none.bundle failed:";
  // FramesUntil sleeps a millisecond per frame, so this limit gives the download thread at least
  // three seconds of wall time to report.
  FramesUntil([&] { return !log_.Matching(failed).empty(); }, 3000);
  EXPECT_THAT(log_.Matching(failed), ::testing::SizeIs(1));
  EXPECT_EQ(engine_.world().nodeCount(), nodesBefore);
}

}  // namespace
}  // namespace burrow::shell
