// The game on its own content (a fresh engine: the front end's statics as a fresh process has
// them), a preferences store of its own in a temporary folder and the native recorder in place of
// the phone.
#pragma once

#include "../shell/shell_fixture.h"

#include "frontend/facades.h"
#include "frontend/scene_systems.h"
#include "frontend/select_panels.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/native/native_module.h"
#include "platform/native/recording_native_layer.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "shell/services/audio_manager.h"
#include "shell/flow/scene_systems.h"
#include "shell/panels/ui_widget_tool.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace burrow::frontend::testing {

class FrontendTest : public shell::testing::GameTest {
 protected:
  FrontendTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("burrow_frontend_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        phone_(native::InstallNativeRecorder(engine_)) {
    std::filesystem::remove_all(dir_);
    prefs_ = &engine_.AddService(std::make_shared<PrefsStore>(dir_ / "prefs.db"));
    EXPECT_TRUE(engine_.scenes().LoadScene("StartScene"));
  }
  ~FrontendTest() override { std::filesystem::remove_all(dir_); }

  void Click(const std::string& panel, const std::string& child) {
    shell::UIWidgetTool::GetInstance(engine_)->GetChild(panel, child)->GetComponent<Button>()->onClick().Invoke();
  }

  // Through the start screen into the select scene, its three panels started.
  void EnterSelectScene() {
    Frames(1);
    Click("StartPanel", "StartBtn_Inter");
    FramesUntil([&] { return ActiveScene() == "SelectScene"; });
    Frames(1);
  }

  SelectPanel& Select() {
    return dynamic_cast<SelectPanel&>(frontend::SelectFacade::GetInstance(engine_).GetSelectPanel());
  }
  GameModePanel& Mode() {
    const auto& system = frontend::SelectFacade::GetInstance(engine_).SelectSystem;
    if (!system || !system->GameModePanel) throw std::runtime_error("the select scene has not started");
    return dynamic_cast<GameModePanel&>(*system->GameModePanel);
  }

  // The active characters of both lists, by name.
  std::vector<std::string> ActiveCharacters() {
    std::vector<std::string> names;
    for (const auto* list : {&Select().NorMainChars_List, &Select().AbNorMainChars_List})
      for (const Handle<Node>& character : *list)
        if (character && character->activeSelf()) names.push_back(character->name());
    return names;
  }

  std::filesystem::path dir_;
  native::RecordingNativeLayer& phone_;
  PrefsStore* prefs_ = nullptr;
};

}  // namespace burrow::frontend::testing
