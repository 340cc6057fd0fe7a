// The game in a real X window: a button of a small test scene is clicked with xdotool at its
// screen position, and its click shows up in the game's log. A click at the vertically
// mirrored point must not press it, which pins down the y-up conversion of real mouse events.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a shell command and returns its standard output.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

pid_t Spawn(const std::string& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(100ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

template <class F>
bool WaitFor(F&& condition, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return condition();
}

class WindowClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (apt-get install xvfb xdotool); real-window test skipped";
    dir_ = fs::temp_directory_path() / ("burrow-e2e-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "content" / "Scenes");
    // A content root whose first scene is the UI test scene; everything else is the game's.
    const fs::path game = BURROW_CONTENT_DIR;
    for (const auto& entry : fs::directory_iterator(game)) {
      const auto name = entry.path().filename();
      if (name != "project.json" && name != "Scenes") fs::create_directory_symlink(entry.path(), dir_ / "content" / name);
    }
    fs::copy_file(game / "Test" / "UiTestScene.json", dir_ / "content" / "Scenes" / "UiTestScene.json");
    std::ofstream(dir_ / "content" / "project.json") << R"({"firstScene": "UiTestScene"})";

    // Xvfb picks a free display and says which: no clash with other runs on this machine.
    const fs::path number = dir_ / "display";
    xvfb_ = Spawn("Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>" + number.string() + " >" +
                  (dir_ / "xvfb.log").string() + " 2>&1");
    if (!WaitFor([&] { return Slurp(number).find('\n') != std::string::npos; }, 10s))
      GTEST_SKIP() << "Xvfb did not start: " << Slurp(dir_ / "xvfb.log");
    const std::string said = Slurp(number);
    display_ = said.substr(0, said.find('\n'));
    display_.insert(display_.begin(), ':');
  }
  void TearDown() override {
    Stop(game_);
    Stop(xvfb_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string Xdotool(const std::string& args) { return Capture("DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null"); }

  // The game's visible window, found by its process or, failing that, by any name. Empty when
  // the game exits first or none shows within the time; a loaded machine can take a while.
  std::string WaitForWindow(std::chrono::seconds timeout) {
    std::string window;
    WaitFor(
        [&] {
          window = Xdotool("search --onlyvisible --pid " + std::to_string(game_));
          if (window.empty()) window = Xdotool("search --onlyvisible --name .");
          return !window.empty() || Exited();
        },
        timeout);
    return window.substr(0, window.find('\n'));
  }

  bool Exited() {
    if (game_ > 0 && waitpid(game_, &status_, WNOHANG) == game_) game_ = -1;
    return game_ < 0;
  }

  // Why no window showed: the game's exit and log, and every window the server knows of.
  std::string NoWindowReport(const fs::path& log) {
    std::string report = game_ < 0 ? "the game exited (status " + std::to_string(status_) + ")" : "the game is running";
    return report + "; windows: [" + Xdotool("search --name .") + "]\n" + Slurp(log);
  }

  bool WaitForLog(const fs::path& log, const std::string& line, std::chrono::seconds timeout) {
    return WaitFor([&] { return Slurp(log).find(line) != std::string::npos || Exited(); }, timeout) &&
           Slurp(log).find(line) != std::string::npos;
  }

  fs::path dir_;
  std::string display_;
  pid_t xvfb_ = -1;
  pid_t game_ = -1;
  int status_ = -1;
};

TEST_F(WindowClickTest, AClickOnTheButtonIsHandledByTheGame) {
  const fs::path log = dir_ / "game.log";
  game_ = Spawn("env DISPLAY=" + display_ + " SDL_AUDIODRIVER=dummy " + std::string(BURROW_BINARY) + " --content " +
                (dir_ / "content").string() + " --seconds 150 --prefs " + (dir_ / "prefs.db").string() + " >" +
                log.string() + " 2>&1");
  const std::string window = WaitForWindow(120s);
  if (window.empty() && game_ < 0) {
    const std::string output = Slurp(log);
    if (output.find("renderer") != std::string::npos || output.find("window") != std::string::npos)
      GTEST_SKIP() << "this build cannot open a window: " << output;
  }
  ASSERT_FALSE(window.empty()) << "no window appeared: " << NoWindowReport(log);
  std::this_thread::sleep_for(1s);  // a few frames in

  // The button covers x 100..300 and y 500..600 from the bottom of the 720-pixel window,
  // that is rows 120..220 from its top. First the mirrored point, which must miss.
  Xdotool("mousemove --window " + window + " 200 550 click 1");
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Slurp(log).find("UI test button clicked"), std::string::npos) << "the mirrored point pressed the button";

  // A loaded machine may drop a click on a window still busy with its first frames: click
  // again until the game answers.
  const bool clicked = WaitFor(
      [&] {
        Xdotool("mousemove --window " + window + " 200 170 click 1");
        return WaitForLog(log, "[info] UI test button clicked", 2s);
      },
      60s);
  EXPECT_TRUE(clicked) << "no click line in the game's log:\n" << Slurp(log);
}

}  // namespace

namespace {

// The whole game in the window, played with real key presses: Enter through the start screen,
// the first mode and character type, Down twice to the select button and Enter into a Catch
// match; there W held for a second walks the rabbit off its spawn and Escape pauses. The
// game's own script checks the outcome in the match and quits; its exit code is the verdict.
TEST_F(WindowClickTest, TheKeyboardPlaysTheMenusIntoAMatchWalksAndPauses) {
  const fs::path log = dir_ / "keys.log";
  const fs::path script = dir_ / "keys.txt";
  std::ofstream(script) << "wait-scene BattleScene 120\n"
                           "wait 25\n"
                           "expect-far Rabbit1 7 0 20 1.5\n"
                           "expect-time-scale 0\n"
                           "quit\n";
  game_ = Spawn("env DISPLAY=" + display_ + " SDL_AUDIODRIVER=dummy " + std::string(BURROW_BINARY) +
                " --seconds 150 --prefs " + (dir_ / "keys.db").string() + " --script " + script.string() + " >" +
                log.string() + " 2>&1");
  const std::string window = WaitForWindow(120s);
  ASSERT_FALSE(window.empty()) << "no window appeared: " << NoWindowReport(log);
  ASSERT_TRUE(WaitForLog(log, "panel StartScenePanel/StartPanel built", 60s)) << Slurp(log);
  // The focus is given before every key: given while the window was still settling it is lost.
  auto press = [&](const std::string& key) {
    Xdotool("windowfocus " + window + " key --delay 80 " + key);
    std::this_thread::sleep_for(1500ms);
  };
  // The start button takes a few seconds of game time to become pressable, and a loaded
  // machine runs the game slower than the clock: Enter again until the select scene loads.
  const bool started = WaitFor(
      [&] {
        press("Return");
        return Slurp(log).find("loading scene SelectScene") != std::string::npos || Exited();
      },
      60s);
  ASSERT_TRUE(started && game_ > 0) << "Enter never left the start screen:\n" << Slurp(log);
  ASSERT_TRUE(WaitForLog(log, "panel SelectScenePanel/SelectPanel built", 60s)) << Slurp(log);
  std::this_thread::sleep_for(3s);
  press("Return");                  // the first mode: Catch
  press("Return");                  // the first character type
  press("Down");
  press("Down");
  press("Return");                  // the select button
  const bool opened = WaitForLog(log, "信号执行了", 60s);
  ASSERT_TRUE(opened) << "the match's opening never ended:\n" << Slurp(log);
  std::this_thread::sleep_for(500ms);
  Xdotool("windowfocus " + window + " keydown w");
  std::this_thread::sleep_for(1s);
  Xdotool("keyup w");
  std::this_thread::sleep_for(500ms);
  press("Escape");

  ASSERT_TRUE(WaitFor([&] { return Exited(); }, 60s)) << "the game did not quit:\n" << Slurp(log);
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << Slurp(log);
}

}  // namespace
