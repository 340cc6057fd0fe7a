// A scene loaded in the background gets its GPU work done during the loading hold: its
// meshes uploaded, its materials' shader variants linked and drawn once, before its first
// frame, which then uploads and links nothing. Offscreen, on wall-clock frames (a run with
// fixed steps waits for no warm-up), with no figure of time checked.
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_scene.h"
#include "support/offscreen_gl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {
// LeakSanitizer's tracer crashes at the exit of a process that ran these tests ("Tracer caught
// signal 11", after they passed): the software driver's threads, left by a hold's warm-up
// draws, stop it from reading their stacks. Such a process skips the leak check; every other
// test keeps it.
bool g_warmUpRan = false;
}  // namespace

extern "C" int __lsan_is_turned_off() { return g_warmUpRan ? 1 : 0; }

namespace burrow::testing {
namespace {

class WarmUpTest : public ::testing::Test {
 protected:
  WarmUpTest()
      : root_(std::filesystem::temp_directory_path() / ("burrow-warm-up-" + std::to_string(::getpid()))),
        engine_(EngineConfig{MakeRoot(root_), std::nullopt, 7}) {
    g_warmUpRan = true;
    log::SetConsoleEnabled(false);
  }
  ~WarmUpTest() override {
    log::SetConsoleEnabled(true);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void SetUp() override {
    if (const auto skip = InstallOffscreen(engine_, options_, 320, 180)) GTEST_SKIP() << *skip;
    Write("Scenes/First.json", R"({"name": "First", "nodes": [
        {"name": "Eye", "components": [{"type": "Camera", "clear": "color"}]}]})");
    // Flat and textured: variants the renderer does not link as it starts.
    Write("Materials/Flat.json", R"({"shader": "lit", "properties": {"_Color": "#20A020", "_Flat": 1}})");
    Write("Materials/Glass.json", R"({"shader": "transparent", "properties": {"_Color": "#FFFFFF80", "_Flat": 1}})");
    Write("Scenes/Next.json", R"({"name": "Next", "nodes": [
        {"name": "Eye", "position": [0, 1, -6], "components": [{"type": "Camera", "clear": "sky"}]},
        {"name": "Ball", "components": [{"type": "MeshFilter", "mesh": "primitive:sphere"},
                                        {"type": "MeshRenderer", "material": "Materials/Flat"}]},
        {"name": "Pane", "position": [1, 0, 0], "components": [{"type": "MeshFilter", "mesh": "primitive:cylinder"},
                                                               {"type": "MeshRenderer", "material": "Materials/Glass"}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]})");
    ASSERT_TRUE(engine_.scenes().LoadScene("First"));
    Frame();
  }

  static std::filesystem::path MakeRoot(const std::filesystem::path& root) {
    std::filesystem::create_directories(root);
    return root;
  }
  void Write(const std::string& path, const std::string& text) {
    const auto file = root_ / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void Frame() { engine_.Frame(1.0 / 60.0); }
  const RenderStats& Stats() { return engine_.Service<RenderBackend>().renderer().stats(); }
  RenderScene& Scene() { return engine_.Service<RenderScene>(); }

  // Frames until `done` (the loading thread runs meanwhile); false after a generous bound.
  template <class Done>
  bool FramesUntil(Done done, RenderStats* sum = nullptr) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      Frame();
      if (sum) {
        sum->warmUps += Stats().warmUps;
        sum->meshUploads += Stats().meshUploads;
        sum->programsLinked += Stats().programsLinked;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  std::filesystem::path root_;
  Engine engine_;
  ModuleOptions options_;
};

TEST_F(WarmUpTest, TheHoldUploadsAndLinksWhatTheScenesFirstFrameDraws) {
  const auto load = engine_.scenes().LoadSceneAsync("Next");
  load->SetAllowSceneActivation(false);
  RenderStats hold;
  // The read, the preload and then the queued GPU work, while the old scene draws on.
  ASSERT_TRUE(FramesUntil([&] { return load->progress() >= 0.9f && hold.warmUps > 0 && Scene().warmUpsQueued() == 0; },
                          &hold));
  EXPECT_EQ(engine_.scenes().activeSceneName(), "First");
  EXPECT_GE(hold.meshUploads, 2);     // the sphere and the cylinder
  EXPECT_GE(hold.programsLinked, 2);  // flat lit, flat transparent

  load->SetAllowSceneActivation(true);
  Frame();
  ASSERT_EQ(engine_.scenes().activeSceneName(), "Next");
  EXPECT_EQ(Stats().meshUploads, 0);
  EXPECT_EQ(Stats().programsLinked, 0);
  EXPECT_EQ(Stats().warmUps, 0);
  EXPECT_GE(Stats().drawCalls, 3);  // sky, ball, pane: drawn, with nothing left to prepare
}

TEST_F(WarmUpTest, TheHoldAlsoLinksTheVariantThatFadesInTheCamerasWay) {
  Write("Materials/Wall.json", R"({"shader": "lit", "properties": {"_Color": "#F0F0F0", "_FadeInTheWay": 1}})");
  Write("Scenes/Room.json", R"({"name": "Room", "nodes": [
      {"name": "Eye", "position": [0, 1, -6], "components": [{"type": "Camera", "clear": "color"}]},
      {"name": "Wall", "position": [0, 1, -3], "components": [{"type": "MeshFilter", "mesh": "primitive:box"},
                                                             {"type": "MeshRenderer", "material": "Materials/Wall"}]}]})");
  const auto load = engine_.scenes().LoadSceneAsync("Room");
  load->SetAllowSceneActivation(false);
  RenderStats hold;
  ASSERT_TRUE(FramesUntil([&] { return load->progress() >= 0.9f && hold.warmUps > 0 && Scene().warmUpsQueued() == 0; },
                          &hold));
  EXPECT_GE(hold.programsLinked, 1);  // the fading one (the first scene may hold the plain one)
  load->SetAllowSceneActivation(true);
  Frame();
  ASSERT_EQ(engine_.scenes().activeSceneName(), "Room");
  Scene().viewFade().target = Vec3(0, 1, 0);
  Scene().viewFade().strength = 1;
  Frame();
  EXPECT_EQ(Stats().programsLinked, 0) << "the first frame that fades";
}

TEST_F(WarmUpTest, AnAllowedSceneWaitsForItsWarmUpsBeforeItActivates) {
  const auto load = engine_.scenes().LoadSceneAsync("Next");
  RenderStats before;
  ASSERT_TRUE(FramesUntil([&] { return engine_.scenes().activeSceneName() == "Next"; }, &before));
  EXPECT_GT(before.warmUps, 0);
  EXPECT_EQ(Scene().warmUpsQueued(), 0u);
  // The frame that activated it drew it with everything uploaded and linked already.
  EXPECT_EQ(Stats().meshUploads, 0);
  EXPECT_EQ(Stats().programsLinked, 0);
  EXPECT_TRUE(load->isDone());
}

}  // namespace
}  // namespace burrow::testing
