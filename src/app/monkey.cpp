/*
 * Plays the game with random input and reports the first log error that input should not have
 * caused. Once a frame Step carries on a gesture, waits, or starts a new action, and after the
 * frame Inspect reads the log. A watchdog thread ends the process when Beat stops coming. Play
 * runs each launch in a forked child, gets its figures back through a pipe, and starts another
 * when the game quit with time left.
 */
#include "app/monkey.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/native/native.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Present in sanitizer builds only; a weak reference stays null elsewhere.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace burrow::app {
namespace {

// The joystick's touch area in every scene that has one.
constexpr const char* kJoystickArea = "EasyTouch_Inter";

// What the phone may call back, and some it never would.
const char* const kNativeMethods[] = {"AdSuccessCallBack", "SetVersion", "Ad2Func",     "Ad3Func",      "KeFu",
                                      "MoreGame",          "YinSiButton", "ExitCallBack", "TimerAD",      "DeleteAllAD",
                                      "IniVersion",        "Update",      "OnDestroy",    "NoSuchMethod", ""};

// The menus' way into a match: the start button, a mode, a character type, the select button.
const char* const kMenuPath[] = {"StartBtn_Inter", "Catch_Inter",    "Hide_Inter",
                                 "Normal_Inter",   "AbNormal_Inter", "SelectBtn_Inter"};
// In the menus, the share of actions that take a step along that path: enough that most
// seeds reach a battle, few enough that the menus still get their taps, drags and backs.
constexpr int kMenuPathPercent = 45;

bool OnMenuPath(const std::string& name) {
  return std::any_of(std::begin(kMenuPath), std::end(kMenuPath), [&](const char* step) { return name == step; });
}

// The error lines a junk native callback is meant to cause: no node of its target's name, no
// component handling its method, or a handler refusing its argument by failing its step.
// Every other error line is a finding.
bool CausedByJunk(const std::string& line, const std::string& method) {
  // The space after the method keeps a short name from excusing a longer one that begins with it:
  // "Update " does not match a line about "UpdateAll".
  return line.rfind("[error] message " + method + " ", 0) == 0;
}

// Matches a word anywhere in the name and in either case, so "CloseTipBtn" counts through "close".
bool LooksLikeBack(const std::string& name) {
  std::string lower(name);
  // tolower is undefined for negative values, so each character passes through as unsigned.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"return", "back", "pause", "close", "exit"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

// Goes parent first, then children in order. An inactive node cuts off its whole subtree.
void Visit(const Node& node, const std::function<void(const Node&)>& visit) {
  if (!node.activeInHierarchy()) return;
  visit(node);
  for (const Node* child : node.children()) Visit(*child, visit);
}

}  // namespace

Monkey::Monkey(Engine& engine, Input& input, std::uint64_t seed) : engine_(engine), input_(input), random_(seed) {}

// Meant to be called once after each frame: the excuses for junk messages age by one step a call.
void Monkey::Inspect() {
  const auto lines = log_.Lines();
  log_.Clear();
  for (const auto& line : lines) {
    // The first finding stays; later error lines never replace it.
    if (finding_ || line.rfind("[error] ", 0) != 0) continue;
    bool excused = false;
    for (const auto& frame : junk_)
      for (const auto& method : frame) excused |= CausedByJunk(line, method);
    if (!excused) finding_ = line;
  }
  // Opens an empty entry for the next frame and keeps three in all. A method sent in frame 10 is
  // therefore excused in the checks of frames 10, 11 and 12, then forgotten.
  junk_.insert(junk_.begin(), std::vector<std::string>());
  if (junk_.size() > 3) junk_.pop_back();
}

float Monkey::Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
int Monkey::Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

Vec2 Monkey::AnyPoint() {
  const Vec2 screen = engine_.Service<UiSystem>().screenSize();
  return {Uniform(0, screen.x), Uniform(0, screen.y)};
}

// Lists the centres of buttons that are active, enabled and interactable, over all scenes; an
// empty `named` accepts every name. Whether something else covers a button is not tested, so a tap
// may reach what lies on top.
std::vector<Vec2> Monkey::ButtonCentres(const std::function<bool(const std::string&)>& named) const {
  std::vector<Vec2> centres;
  for (const auto& scene : engine_.world().scenes())
    for (const Node* root : scene->roots())
      Visit(*root, [&](const Node& node) {
        const auto button = node.GetComponent<Button>();
        if (!button || !button->isActiveAndEnabled() || !button->interactable()) return;
        if (named && !named(node.name())) return;
        if (const auto rect = node.GetComponent<RectTransform>()) centres.push_back(rect->screenRect().center());
      });
  return centres;
}

std::optional<Vec2> Monkey::NodeCentre(const char* name) const {
  std::optional<Vec2> found;
  for (const auto& scene : engine_.world().scenes())
    for (const Node* root : scene->roots())
      Visit(*root, [&](const Node& node) {
        // The first match in tree order wins; a node of that name without a rectangle is passed
        // over and the search goes on.
        if (found || node.name() != name) return;
        if (const auto rect = node.GetComponent<RectTransform>()) found = rect->screenRect().center();
      });
  return found;
}

// Finger f travels from from[f] to to[f], so both lists need the same length. `frames` must be at
// least 1, or Step would never reach the release. A tap uses 1: down now, up at the next Step.
void Monkey::Press(const std::vector<Vec2>& from, const std::vector<Vec2>& to, int frames) {
  for (std::size_t f = 0; f < from.size(); ++f) input_.PointerDown(static_cast<int>(f), from[f]);
  gesture_ = Gesture{frames, frames, from, to};
}

// The argument has 0 to 12 characters, about a quarter of them any byte at all and the rest
// digits.
void Monkey::JunkMessage() {
  std::string argument;
  const int length = Between(0, 12);
  for (int i = 0; i < length; ++i)
    argument += Between(0, 3) == 0 ? static_cast<char>(Between(0, 255)) : static_cast<char>('0' + Between(0, 9));
  const char* method = kNativeMethods[Between(0, static_cast<int>(std::size(kNativeMethods)) - 1)];
  // One message in eight goes to a target named by the junk itself, the others to "AndroidObj".
  native::PostMessage({Between(0, 7) == 0 ? argument : std::string("AndroidObj"), method, argument});
  // Before the first Inspect there is no entry to write to. The method is noted so that Inspect
  // can excuse the errors it causes.
  if (junk_.empty()) junk_.emplace_back();
  junk_.front().push_back(method);
}

void Monkey::Start() {
  ++actions_;
  // The button and joystick centres below come from screen rectangles, which must be current.
  engine_.Service<UiSystem>().Layout();
  // Drawn now but counted down only after the gesture ends, since Step looks at the gesture first.
  idle_ = Between(0, 20);
  if (engine_.scenes().activeSceneName() != "BattleScene" && Between(0, 99) < kMenuPathPercent) {
    const auto steps = ButtonCentres(OnMenuPath);
    // With no step of the path on show, the action falls through to the general choice below.
    if (!steps.empty()) {
      const Vec2 at = steps[static_cast<std::size_t>(Between(0, static_cast<int>(steps.size()) - 1))];
      return Press({at}, {at}, 1);
    }
  }
  // Each band's width is its percentage: 40 buttons, 15 joystick, 8 taps, 10 drags, 7 swipes, 5
  // pinches, 6 backs and the last 9 messages.
  const int roll = Between(0, 99);
  if (roll < 40) {  // an active button, else anywhere
    const auto buttons = ButtonCentres({});
    const Vec2 at = buttons.empty() ? AnyPoint() : buttons[static_cast<std::size_t>(Between(0, static_cast<int>(buttons.size()) - 1))];
    Press({at}, {at}, 1);
  } else if (roll < 55) {  // the joystick: hold and steer for up to a few seconds
    const auto area = NodeCentre(kJoystickArea);
    const Vec2 at = area ? *area : AnyPoint();
    // The finger drifts to this point over the whole hold, so the steering grows gradually.
    const Vec2 to = at + Vec2(Uniform(-150, 150), Uniform(-150, 150));
    Press({at}, {to}, Between(10, 240));
  } else if (roll < 63) {  // a tap anywhere
    const Vec2 at = AnyPoint();
    Press({at}, {at}, 1);
  } else if (roll < 73) {  // a slow drag (turns the camera or the turntable)
    Press({AnyPoint()}, {AnyPoint()}, Between(10, 90));
  } else if (roll < 80) {  // a swipe
    Press({AnyPoint()}, {AnyPoint()}, Between(3, 8));
  } else if (roll < 85) {  // two fingers pinching in or out
    const Vec2 centre = AnyPoint();
    const Vec2 spread(Uniform(20, 200), Uniform(-50, 50));
    // Below 1 the fingers close, above 1 they part: at 0.5, fingers 200 apart end 100 apart around
    // the same centre.
    const float scale = Uniform(0.2f, 3.0f);
    Press({centre - spread, centre + spread}, {centre - spread * scale, centre + spread * scale}, Between(10, 60));
  } else if (roll < 91) {  // back: the back key, or a return, pause or close button
    const auto backs = ButtonCentres(LooksLikeBack);
    // The key is used when no such button is on show, and otherwise one time in three.
    if (backs.empty() || Between(0, 2) == 0) {
      input_.Push({InputEvent::Kind::KeyDown, 0, {}, "escape"});
      input_.Push({InputEvent::Kind::KeyUp, 0, {}, "escape"});
    } else {
      const Vec2 at = backs[static_cast<std::size_t>(Between(0, static_cast<int>(backs.size()) - 1))];
      Press({at}, {at}, 1);
    }
  } else {  // the phone says something, sense or nonsense
    JunkMessage();
  }
}

void Monkey::Advance() {
  // Counting down first makes the last step land exactly on the end point: with 4 frames t runs
  // 0.25, 0.5, 0.75, 1.
  --gesture_.frames;
  const float t = 1.0f - static_cast<float>(gesture_.frames) / static_cast<float>(std::max(gesture_.total, 1));
  for (std::size_t f = 0; f < gesture_.from.size(); ++f) {
    const Vec2 at = gesture_.from[f] + (gesture_.to[f] - gesture_.from[f]) * t;
    // The last frame lifts the finger at its end point instead of moving it there.
    if (gesture_.frames > 0) input_.PointerMove(static_cast<int>(f), at);
    else input_.PointerUp(static_cast<int>(f), at);
  }
}

// The order keeps one action at a time: fingers are lifted and the pause is over before the next
// action begins.
void Monkey::Step() {
  if (gesture_.frames > 0) return Advance();
  if (idle_ > 0) {
    --idle_;
    return;
  }
  Start();
}

// ---------------------------------------------------------------- watchdog

namespace {

// What a dying process prints: plain values a signal handler may read.
std::atomic<std::uint64_t> g_seed{0};
// Written by the frame loop through Beat and read from the watchdog's thread or a signal handler,
// hence atomic.
std::atomic<long> g_frame{0};

// Async-signal-safe: formats into a fixed buffer and writes it.
void PrintReproduction(const char* what) {
  char line[160];
  const int length = std::snprintf(line, sizeof line, "monkey: %s at frame %ld; reproduce with --monkey and --seed %llu\n",
                                   what, g_frame.load(), static_cast<unsigned long long>(g_seed.load()));
  // snprintf returns the length the full text would need, so the count is capped at the 159
  // characters the buffer can hold.
  if (length > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
}

void OnSanitizerDeath() { PrintReproduction("a sanitizer report"); }

// Puts the default action back and raises the signal again, so the process still dies of it and
// Play sees a signal, not an ordinary exit.
void OnFatalSignal(int signal) {
  PrintReproduction(signal == SIGSEGV ? "a segmentation fault" : signal == SIGABRT ? "an abort" : "a fatal signal");
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

// Shared with the watchdog's thread by raw pointer, so it must outlive that thread. `stop` is
// guarded by the mutex; `beats` is atomic, so Beat takes no lock.
struct MonkeyWatchdog::State {
  double seconds = 0;
  std::atomic<long> beats{0};
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  std::thread thread;
};

MonkeyWatchdog::MonkeyWatchdog(std::uint64_t seed, double seconds) : state_(std::make_unique<State>()) {
  g_seed = seed;
  state_->seconds = seconds;
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(&OnSanitizerDeath);
  // The handlers hold for the whole process and stay in place after the watchdog is destroyed.
  for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(signal, OnFatalSignal);
  state_->thread = std::thread([state = state_.get()] {
    std::unique_lock lock(state->mutex);
    // No beat count equals -1, so the first look starts the clock. The time before the first Beat
    // counts towards the limit too.
    long seen = -1;
    auto since = std::chrono::steady_clock::now();
    while (!state->stop) {
      // The lock is released during the wait, which lets the destructor set `stop`. An early wake
      // only means an early look.
      state->wake.wait_for(lock, std::chrono::milliseconds(250));
      const long now = state->beats.load();
      if (now != seen) {
        seen = now;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() > state->seconds) {
        PrintReproduction("a hang of the frame loop");
        // Leaves without destructors or exit handlers, which could block on the stuck thread. Play
        // passes the 6 on as its own result.
        std::_Exit(6);
      }
    }
  });
}

MonkeyWatchdog::~MonkeyWatchdog() {
  {
    // Setting `stop` under the lock keeps it from slipping between the thread's test and its wait,
    // where the wake-up would be missed.
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_one();
  // The thread must be gone before state_ is freed.
  state_->thread.join();
}

void MonkeyWatchdog::Beat(long frame) {
  // The frame number is only for the message; the watchdog judges by the beat count.
  g_frame = frame;
  ++state_->beats;
}

// The parent never runs the game itself, so each launch starts from a clean process and a crash
// ends only the child.
int MonkeyRun::Play(std::uint64_t seed, double seconds, const std::function<int(MonkeyRun&)>& launch) {
  MonkeyRun run(seed, seconds);
  long frames = 0;
  long actions = 0;
  while (true) {
    int pipe[2];
    if (::pipe(pipe) != 0) return 1;
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) {
      ::close(pipe[0]);
      // What the launch changes in `run` stays in the child's memory, so its report has to travel
      // through the pipe.
      const int status = launch(run);
      (void)!::write(pipe[1], &run.report_, sizeof run.report_);
      std::fflush(nullptr);
      // Ends the child here, without running the exit handlers it inherited from the parent.
      std::_Exit(status);
    }
    ::close(pipe[1]);
    Launch report;
    // The parent has closed its own write end, so a child that dies without reporting gives end of
    // file here instead of a wait without end.
    const bool reported = ::read(pipe[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    ::close(pipe[0]);
    int status = 0;
    // A signal to the parent can interrupt the wait, which then starts again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Follows the shell's convention: a segmentation fault, signal 11 on Linux, gives 139.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    if (WEXITSTATUS(status) != 0) return WEXITSTATUS(status);
    // A clean exit without a full report still counts as a failure.
    if (!reported) return 1;
    run.spent_ += report.seconds;
    frames += report.frames;
    actions += report.actions;
    ++run.launches_;
    // Only a launch in which the game quit is followed by another, and only while time is left;
    // the small margin absorbs rounding.
    if (!report.quit || run.SecondsLeft() <= 1e-9) break;
  }
  std::fprintf(stderr, "monkey: seed %llu, %ld frames in %d launch(es), %ld actions, nothing found\n",
               static_cast<unsigned long long>(seed), frames, run.launches_, actions);
  return 0;
}

}  // namespace burrow::app
