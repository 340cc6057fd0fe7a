// The game binary's screenshot command: a PNG of the frame offscreen, a failed script headless
// (no pixels to take) and when the file cannot be written.
#include "platform/render/image_io.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace burrow {
namespace {

struct RunResult {
  // Stays -1 when the pipe cannot be opened or the child does not exit normally, so it never
  // matches the 0 or 3 the tests expect.
  int status = -1;
  std::string output;
};

class ScreenshotCli : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  ScreenshotCli() : dir_(std::filesystem::temp_directory_path() / ("burrow-shot-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_ / "content/Scenes");
    std::ofstream(dir_ / "content/project.json") << R"({"firstScene": "Check"})";
    // Nothing but a camera clearing to #336699, so any pixel of the frame should hold that colour.
    std::ofstream(dir_ / "content/Scenes/Check.json") << R"({"name": "Check", "nodes": [
        {"name": "Eye", "tag": "MainCamera",
         "components": [{"type": "Camera", "clear": "color", "background": "#336699"}]}]})";
  }
  ~ScreenshotCli() override {
    // With an error code, remove_all reports a failed delete there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  RunResult Burrow(const std::string& mode, const std::string& script) {
    const auto scriptFile = dir_ / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the child starts.
    std::ofstream(scriptFile) << script;
    const std::string command = std::string(BURROW_BINARY) + " " + mode + " --size 320x200 --content " +
                                (dir_ / "content").string() + " --prefs " + (dir_ / "prefs.db").string() +
                                " --script " + scriptFile.string() + " 2>&1";
    RunResult run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    // pclose waits for the child and returns a wait status, from which WEXITSTATUS takes the exit
    // code.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  std::filesystem::path dir_;
};

TEST_F(ScreenshotCli, OffscreenWritesTheFrameAsPng) {
  const auto shot = dir_ / "shot.png";
  const RunResult run = Burrow("--offscreen", "wait-frames 2\nscreenshot " + shot.string() + "\nquit\n");
  // Checked before the status, so a machine without a usable GL context skips the test rather than
  // failing it.
  if (run.output.find("no GL ES 3.0 context") != std::string::npos) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[info] screenshot " + shot.string()), std::string::npos) << run.output;
  const auto image = LoadImageRgba(shot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 320);
  EXPECT_EQ(image->height, 200);
  // Row 100, column 160, four bytes a pixel: (100 * 320 + 160) * 4 = 128640, the offset of the red
  // byte.
  const std::uint8_t* centre = &image->pixels[(100 * 320 + 160) * 4];
  EXPECT_EQ(centre[0], 0x33);
  EXPECT_EQ(centre[1], 0x66);
  EXPECT_EQ(centre[2], 0x99);
}

TEST_F(ScreenshotCli, AnUnwritablePathFailsTheScript) {
  // The fixture never creates no/such/dir, so the file cannot be opened there.
  const RunResult run = Burrow("--offscreen", "screenshot " + (dir_ / "no/such/dir/shot.png").string() + "\nquit\n");
  if (run.output.find("no GL ES 3.0 context") != std::string::npos) GTEST_SKIP() << run.output;
  EXPECT_EQ(run.status, 3) << run.output;
  EXPECT_NE(run.output.find("cannot write"), std::string::npos) << run.output;
}

TEST_F(ScreenshotCli, HeadlessFailsTheScriptForWantOfPixels) {
  const auto shot = dir_ / "shot.png";
  const RunResult run = Burrow("--headless", "screenshot " + shot.string() + "\nexpect-scene Check\nquit\n");
  EXPECT_EQ(run.status, 3) << run.output;
  EXPECT_NE(run.output.find("screenshot " + shot.string() + ": a headless run has no pixels"), std::string::npos)
      << run.output;
  // The failed command must not leave an empty or partial file behind either.
  EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace burrow
