// The game binary refuses a bad script or an option it cannot honour before its first frame,
// with the reason and status 2.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the pipe cannot be opened or the child does not exit normally, so
// neither an expected 2 nor an expected 0 can match by accident.
struct RunResult {
  int status = -1;
  std::string output;
};

class CommandLine : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run side by side out of each
  // other's scripts and preferences.
  CommandLine() : dir_(fs::temp_directory_path() / ("burrow-cli-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~CommandLine() override {
    // With an error code remove_all reports a failure instead of throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // At most a few frames either way: a script wrongly taken for good must not run on.
  RunResult Burrow(const std::string& arguments) {
    // The shell splits the arguments into words, so one string can carry several options, and a
    // path in it must need no quoting. The final 2>&1 puts error output into the same pipe, where
    // the tests look for the refusals.
    const std::string command = std::string(BURROW_BINARY) + " --headless --frames 30 --prefs " +
                                (dir_ / "prefs.db").string() + " " + arguments + " 2>&1";
    RunResult run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    // The loop above has read to the end of the output, so the child cannot be stuck on a full
    // pipe while pclose waits for it. The result is a wait status, not an exit code: it has to be
    // unpacked, and a child killed by a signal counts as -1.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  fs::path Script(const std::string& text) {
    // The counter gives each script of one test its own file, script1.txt first, so a table of
    // cases can create its scripts before the first of them runs.
    const fs::path file = dir_ / ("script" + std::to_string(++scripts_) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to the binary.
    std::ofstream(file) << text;
    return file;
  }

  fs::path dir_;
  int scripts_ = 0;
};

TEST_F(CommandLine, BadScriptsAreRefusedBeforeTheFirstFrame) {
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {dir_.string(), "burrow: cannot read script " + dir_.string() + " (it is a folder)"},
      {(dir_ / "absent.txt").string(),
       "burrow: cannot read script " + (dir_ / "absent.txt").string() + " (No such file or directory)"},
      {Script("wait-frames 1e23\n").string(), ".txt: line 1 (wait-frames 1e23): expected a frame count"},
      {Script("wait 1\nwait-frames -1\n").string(), ".txt: line 2 (wait-frames -1): expected a frame count"},
      {Script("tap 1\n").string(), ".txt: line 1 (tap 1): expected X Y"},
      {Script("down 12 1 1\n").string(), ".txt: line 1 (down 12 1 1): expected F X Y (finger 0..9)"},
      {Script("place Cam 1e39 0 0\n").string(), ".txt: line 1 (place Cam 1e39 0 0): expected numbers or '-'"},
      {Script("expect-log\n").string(), ".txt: line 1 (expect-log): expected a text"},
      {Script("face-opponent\n").string(), ".txt: line 1 (face-opponent): expected DIST (metres above 0)"},
      {Script("face-opponent 0\n").string(), ".txt: line 1 (face-opponent 0): expected DIST (metres above 0)"},
      {Script("face-opponent 1e39\n").string(), ".txt: line 1 (face-opponent 1e39): expected DIST (metres above 0)"},
      {Script("quit now\n").string(), ".txt: line 1 (quit now): wrong number of arguments"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult run = Burrow("--script " + c.script);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("scene "), std::string::npos) << "no scene may start: " << run.output;
  }
}

TEST_F(CommandLine, OptionsOutOfReachAreRefusedWithTheReason) {
  // 8192x8192 passes the limit on each side but has 67,108,864 pixels, more than the 33,177,600 of
  // 7680x4320, so it reaches the separate limit on the total.
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--content " + (dir_ / "no-such-content").string(),
       "burrow: content folder not found: " + (dir_ / "no-such-content").string()},
      {"--dt 1e-300", "burrow: --dt 1e-300 is out of range: from 0.0001 to 1 second"},
      {"--dt 2", "burrow: --dt 2 is out of range"},
      {"--size 16384x16384", "burrow: --size 16384x16384 is out of range: each side from 16 to 8192"},
      {"--size 8192x8192", "at most 7680x4320 pixels in all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult run = Burrow(c.arguments);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("scene "), std::string::npos) << "no scene may start: " << run.output;
  }
}

TEST_F(CommandLine, HelpPointsToTheAutomationScript) {
  const RunResult run = Burrow("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"--script FILE", "wait-scene NAME", "key NAME down|up", "focus-lost", "README.md"})
    EXPECT_NE(run.output.find(text), std::string::npos) << text << " in " << run.output;
}

}  // namespace
