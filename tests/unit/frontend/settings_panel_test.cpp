// The settings panel from the start screen's gear: what it shows is what is stored, a change
// is stored and reaches the mixer at once, and it closes with its button or Escape.
#include "frontend_fixture.h"

#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/services/audio_manager.h"
#include "shell/services/game_settings.h"

namespace burrow::frontend::testing {
namespace {

// Drives the settings panel through its own widgets in a running start scene and checks the values
// at three places: the slider or caption, the settings service and the audio manager. Nodes are
// looked up by name on each call, because closing the panel takes them out of the world and a kept
// reference would not outlive it. Open must come before any use of a slider or button inside the
// panel.
class SettingsPanelTest : public FrontendTest {
 protected:
  SettingsPanelTest() { Frames(1); }
  // Throws on a missing node, so a renamed or inactive widget fails with its name instead of
  // through an empty handle.
  Node& Named(std::string_view name) {
    const Handle<Node> node = engine_.world().Find(name);
    if (!node) throw EngineError("no active node " + std::string(name));
    return node.Get();
  }
  void Open() {
    Named("SettingsBtn").GetComponent<Button>()->OnPointerClick({});
    Frames(1);
  }
  Slider& SliderOf(std::string_view name) { return *Named(name).GetComponent<Slider>(); }
  std::string CaptionsLabel() { return Named("CaptionsBtn").FindChild("Label")->GetComponent<Text>()->text(); }
};

TEST_F(SettingsPanelTest, ChangesAreStoredAndAppliedAtOnce) {
  shell::Settings(engine_).SetSoundVolume(0.4f);
  Open();
  EXPECT_FLOAT_EQ(SliderOf("SoundSlider").value(), 0.4f) << "shows what is stored";
  EXPECT_FLOAT_EQ(SliderOf("MusicSlider").value(), 1.0f);
  EXPECT_FLOAT_EQ(SliderOf("SensitivitySlider").value(), 1.0f);
  EXPECT_EQ(CaptionsLabel(), "字幕:关");

  SliderOf("MusicSlider").SetValue(0.25f);
  SliderOf("SensitivitySlider").SetValue(2.5f);
  Named("CaptionsBtn").GetComponent<Button>()->OnPointerClick({});
  EXPECT_FLOAT_EQ(shell::Settings(engine_).current().musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(shell::Settings(engine_).current().cameraSensitivity, 2.5f);
  EXPECT_TRUE(shell::Settings(engine_).current().captions);
  EXPECT_EQ(CaptionsLabel(), "字幕:开");
  const auto audio = shell::AudioManager::GetInstance(engine_);
  ASSERT_TRUE(audio && audio->MusicAudio);
  EXPECT_NEAR(audio->MusicAudio->volume(), 0.25f, 1e-4f) << "the music follows at once";

  // Reloaded from the store as the next run would read it.
  shell::SettingsStore reread(engine_.Service<PrefsStore>());
  // A second store built on the same PrefsStore holds none of the first one's state, so these
  // values must have been written through.
  EXPECT_FLOAT_EQ(reread.current().musicVolume, 0.25f);
  EXPECT_TRUE(reread.current().captions);
}

TEST_F(SettingsPanelTest, ClosesWithItsButtonOrEscapeAndReopensWithTheStoredValues) {
  Open();
  Named("CloseSettingsBtn").GetComponent<Button>()->OnPointerClick({});
  // No frame runs after the click, so the panel must be gone at once; the Escape below is queued
  // and needs a frame.
  EXPECT_FALSE(engine_.world().Find("SettingsPanel"));
  // Changed while the panel is shut, so 0.5 can only reach the slider by being read on reopening.
  shell::Settings(engine_).SetMusicVolume(0.5f);
  Open();
  EXPECT_FLOAT_EQ(SliderOf("MusicSlider").value(), 0.5f);
  InputEvent escape;
  escape.kind = InputEvent::Kind::KeyDown;
  escape.key = "escape";
  engine_.Service<Input>().Push(escape);
  Frames(1);
  EXPECT_FALSE(engine_.world().Find("SettingsPanel"));
  EXPECT_EQ(ActiveScene(), "StartScene");
}

}  // namespace
}  // namespace burrow::frontend::testing
