/*
 * Lets an automation script play the game through the same event queue as real devices, and ties
 * that queue to the engine's frame. Each command pairs a check of its arguments with a handler.
 * The handler pushes events on its first call and answers Wait until the queue has drained.
 * Handlers use the parsed arguments without testing them again, so they depend on the check having
 * passed. InstallInput creates the Input service, adds the frame step that drains it, and then
 * adds the commands if there is a script.
 */
#include "platform/input/input_module.h"

#include "platform/engine/module_context.h"
#include "platform/engine/script_commands.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/sdl_events.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <cmath>
#include <memory>
#include <optional>

namespace burrow {

namespace {

using Outcome = ScriptCommands::Outcome;

// The whole text must be one finite number: "1e3" passes, while "12px", "inf" and an empty
// argument give nothing.
std::optional<float> Number(const std::string& text) {
  float value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Parses exactly `count` numbers (or `count` to `max` when given).
std::optional<std::vector<float>> Numbers(const ScriptCommand& command, std::size_t count, std::size_t max = 0) {
  // With max left at 0 the upper limit is count itself, so the number of arguments must be exact;
  // a count of 4 with max 5 takes four or five.
  if (command.args.size() < count || command.args.size() > std::max(count, max)) return std::nullopt;
  std::vector<float> values;
  for (const auto& arg : command.args) {
    const auto value = Number(arg);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

// Accepts whole numbers only, so 2.5 is refused rather than cut to 2. The range test comes before
// the cast.
std::optional<int> Finger(float value) {
  if (value < 0 || value > 9 || std::floor(value) != value) return std::nullopt;
  return static_cast<int>(value);
}

// The script checks every line with these before the first frame.
using Problem = std::optional<std::string>;
// An empty Problem means the line is fine; otherwise it holds the text to report.
Problem CheckPoint(const ScriptCommand& c) { return Numbers(c, 2) ? Problem() : "expected X Y"; }
Problem CheckFinger(const ScriptCommand& c) {
  const auto v = Numbers(c, 3);
  return v && Finger((*v)[0]) ? Problem() : "expected F X Y (finger 0..9)";
}
// Reads X0 Y0 X1 Y1 and the seconds. The check and the handler both parse with this, so they agree
// on what is valid. Without secondsOptional exactly five numbers are needed.
std::optional<std::vector<float>> StrokeNumbers(const ScriptCommand& c, bool secondsOptional) {
  auto v = Numbers(c, secondsOptional ? 4 : 5, 5);
  if (!v || (v->size() == 5 && (*v)[4] < 0)) return std::nullopt;
  return v;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// SDL's game-controller names: the six axes, else the buttons.
std::optional<InputEvent::Kind> PadControlKind(const std::string& control) {
  // Matches lower-case names only, so callers pass the control through Lower first. The triggers
  // count as axes, not buttons.
  static constexpr std::string_view kAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
  static constexpr std::string_view kButtons[] = {"a", "b", "x", "y", "back", "guide", "start", "leftstick",
                                                  "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown",
                                                  "dpleft", "dpright"};
  for (const auto axis : kAxes)
    if (control == axis) return InputEvent::Kind::PadAxis;
  for (const auto button : kButtons)
    if (control == button) return InputEvent::Kind::PadButton;
  return std::nullopt;
}

// Only the state word is checked; any NAME passes, so a misspelt key is pushed as it stands.
Problem CheckKey(const ScriptCommand& c) {
  const std::string state = c.args.size() == 2 ? Lower(c.args[1]) : std::string();
  return state == "down" || state == "up" ? Problem() : "expected NAME down|up";
}

// A pad event from `pad CONTROL VALUE`, or nothing when the line is not one.
std::optional<InputEvent> PadEvent(const ScriptCommand& c) {
  const auto number = c.args.size() == 2 ? Number(c.args[1]) : std::nullopt;
  const std::string control = c.args.empty() ? std::string() : Lower(c.args[0]);
  const auto kind = PadControlKind(control);
  if (!number || !kind) return std::nullopt;
  const float value = *number;
  const bool button = *kind == InputEvent::Kind::PadButton;
  // A button takes only 0 or 1, an axis anything from -1 to 1: "pad a 0.5" is refused, "pad leftx
  // 0.5" is accepted.
  if (button ? (value != 0 && value != 1) : std::abs(value) > 1) return std::nullopt;
  InputEvent pad;
  pad.kind = *kind;
  pad.key = control;
  pad.value = value;
  return pad;
}

// A finger moving from one point to another over some seconds, one step a frame.
struct Stroke {
  // State of one drag or swipe between handler calls. `released` turns true once the up is queued,
  // after which the handler only waits for the queue to empty.
  Vec2 from{0}, to{0};
  float seconds = 0;
  float start = 0;
  bool released = false;
};

}  // namespace

// The handlers keep references to `engine` and `input`, so both must outlive the script's use of
// them.
void AddInputCommands(ScriptCommands& script, Engine& engine, Input& input) {
  // The queued events must reach the game before the next command looks at it.
  auto settled = [&input]() -> Outcome { return input.hasPendingEvents() ? Outcome{Outcome::Wait, {}} : Outcome{}; };

  script.AddCommand(
      "tap",
      [&input, settled](const ScriptCommand& c, bool first) -> Outcome {
        if (first) {
          const auto v = *Numbers(c, 2);
          // Both events are queued at once and Input spreads them out: one BeginFrame applies the
          // down and refuses the up, the next applies the up. Only then is the queue empty and the
          // command done.
          input.PointerDown(0, {v[0], v[1]});
          input.PointerUp(0, {v[0], v[1]});
          return {Outcome::Wait, {}};
        }
        return settled();
      },
      CheckPoint);

  // Builds one handler for each event kind. `settled` is copied into it, since the handler
  // outlives this function's locals.
  const auto fingerCommand = [&input, settled](InputEvent::Kind kind) {
    return [&input, settled, kind](const ScriptCommand& c, bool first) -> Outcome {
      if (first) {
        const auto v = *Numbers(c, 3);
        input.Push({kind, *Finger(v[0]), {v[1], v[2]}, {}, 0});
        return {Outcome::Wait, {}};
      }
      return settled();
    };
  };
  // A finger put down stays down across later commands until an up names the same finger, so
  // several can be held together.
  script.AddCommand("down", fingerCommand(InputEvent::Kind::PointerDown), CheckFinger);
  script.AddCommand("move", fingerCommand(InputEvent::Kind::PointerMove), CheckFinger);
  script.AddCommand("up", fingerCommand(InputEvent::Kind::PointerUp), CheckFinger);

  // drag and swipe: down at the start, a move every frame along the line, up at the end.
  const auto strokeCommand = [&engine, &input](std::optional<float> defaultSeconds) {
    // Shared so that the state survives between calls and in copies of the handler. Each call of
    // strokeCommand makes its own, so drag and swipe do not mix.
    auto stroke = std::make_shared<Stroke>();
    return [&engine, &input, stroke, defaultSeconds](const ScriptCommand& c, bool first) -> Outcome {
      const float now = engine.time().unscaledTime();
      if (first) {
        // Four numbers can pass only when there is a default, so *defaultSeconds is read only when
        // it is set.
        const auto v = StrokeNumbers(c, defaultSeconds.has_value());
        *stroke = Stroke{{(*v)[0], (*v)[1]}, {(*v)[2], (*v)[3]}, v->size() == 5 ? (*v)[4] : *defaultSeconds, now, false};
        input.PointerDown(0, stroke->from);
        return {Outcome::Wait, {}};
      }
      if (stroke->released) return input.hasPendingEvents() ? Outcome{Outcome::Wait, {}} : Outcome{};
      // Zero seconds goes straight to the end and avoids dividing by zero. Otherwise, 0.06 s into
      // a 0.15 s swipe t is 0.4, so x from 100 to 200 stands at 140. A late frame is capped at 1
      // and cannot overshoot.
      const float t = stroke->seconds <= 0 ? 1.f : std::min(1.f, (now - stroke->start) / stroke->seconds);
      input.PointerMove(0, stroke->from + (stroke->to - stroke->from) * t);
      if (t >= 1.f) {
        // Queued right behind the last move; both can be applied in one frame, as a move does not
        // make an up wait.
        input.PointerUp(0, stroke->to);
        stroke->released = true;
      }
      return {Outcome::Wait, {}};
    };
  };
  const auto checkStroke = [](bool secondsOptional) {
    return [secondsOptional](const ScriptCommand& c) -> Problem {
      if (StrokeNumbers(c, secondsOptional)) return std::nullopt;
      return secondsOptional ? "expected X0 Y0 X1 Y1 [S] (seconds >= 0)" : "expected X0 Y0 X1 Y1 S (seconds >= 0)";
    };
  };
  // key NAME down|up: NAME as SDL names keys, any case ("w", "Escape", "Left").
  script.AddCommand(
      "key",
      [&input, settled](const ScriptCommand& c, bool first) -> Outcome {
        if (first) {
          InputEvent key;
          // CheckKey has made sure of two arguments and of "down" or "up", so anything but "down"
          // means up. The name is lowered because Input looks keys up in lower case.
          key.kind = Lower(c.args[1]) == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
          key.key = Lower(c.args[0]);
          input.Push(std::move(key));
          return {Outcome::Wait, {}};
        }
        return settled();
      },
      CheckKey);

  // pad CONTROL VALUE: a game-controller button (1 or 0) or stick axis (-1..1), SDL's names.
  script.AddCommand(
      "pad",
      [&input, settled](const ScriptCommand& c, bool first) -> Outcome {
        if (first) {
          // The check below runs the same PadEvent, so the result is set here. A button or axis
          // keeps its value until another event changes it.
          input.Push(*PadEvent(c));
          return {Outcome::Wait, {}};
        }
        return settled();
      },
      [](const ScriptCommand& c) -> Problem {
        return PadEvent(c) ? Problem() : "expected CONTROL VALUE (a pad button 1|0 or an axis -1..1)";
      });

  // focus-lost: as the window losing focus, or the phone sending the game to the background.
  script.AddCommand("focus-lost", [&input, settled](const ScriptCommand&, bool first) -> Outcome {
    // Input never refuses this event, but events queued ahead of it can still hold it back, hence
    // the wait.
    if (first) {
      input.Push({InputEvent::Kind::FocusLost, 0, Vec2(0), {}, 0});
      return {Outcome::Wait, {}};
    }
    return settled();
  });

  // The two arguments must agree: a command without default seconds needs the check that demands
  // them, or its handler would read an empty default.
  script.AddCommand("drag", strokeCommand(std::nullopt), checkStroke(false));
  script.AddCommand("swipe", strokeCommand(0.15f), checkStroke(true));
}

void InstallInput(ModuleContext& context) {
  Engine& engine = context.engine;
  Input& input = engine.AddService(std::make_shared<Input>());
  // This step is what empties the queue; without it the commands above would wait forever.
  engine.AddFrameStep(FramePhase::Input, "input", [&input] { input.BeginFrame(); });
  if (context.script) AddInputCommands(*context.script, engine, input);
  // Pads only where a window runs: headless runs and tests take pad input from the script.
  if (!context.options.headless) StartGameControllers();
}

}  // namespace burrow
