/*
 * Parses an automation script into commands and runs them against the engine, a stretch at a time.
 * ParseScript splits each line into a name, arguments and the raw rest; the runner looks the name
 * up in a table of handlers with optional argument checks. Step runs handlers until one waits,
 * fails or quits, or the commands run out, and a waiting command is called again at the next Step.
 * The waiting commands share two fields for their deadline, which each sets on its first visit.
 * Commands from elsewhere must be added before CheckCommands, which reports names it does not
 * find.
 */
#include "app/script.h"

#include "app/script_probes.h"
#include "platform/engine/engine.h"
#include "platform/engine/node_path.h"
#include "platform/nav/nav.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <fmt/format.h>
#include <sstream>

namespace burrow::app {
namespace {

// The carriage return is among the blanks because getline leaves it on lines that end in CR LF. A
// text of blanks alone gives an empty string.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Quotes only switch blank-splitting off and on, so they may open in the middle of a token: a"b
// c"d is the single argument "ab cd". A quote left open at the end gives nullopt.
std::optional<std::vector<std::string>> SplitArguments(const std::string& text) {
  std::vector<std::string> args;
  std::string current;
  bool quoted = false;
  bool inToken = false;
  for (char c : text) {
    if (quoted) {
      if (c == '"') quoted = false;
      else current += c;
    } else if (c == '"') {
      quoted = true;
      // Marks a token even if nothing follows inside the quotes, so "" is kept as an empty
      // argument.
      inToken = true;
    } else if (c == ' ' || c == '\t') {
      if (inToken) args.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before the next token is
      // collected.
      current.clear();
      inToken = false;
    } else {
      current += c;
      inToken = true;
    }
  }
  if (quoted) return std::nullopt;
  if (inToken) args.push_back(std::move(current));
  return args;
}

// NaN fails the comparison too, so a value that gets through is zero or more.
std::optional<double> Seconds(const std::string& text) {
  const auto value = ParseScriptNumber(text);
  return value && *value >= 0 ? value : std::nullopt;
}

// A float's range: a world coordinate or an angle.
std::optional<double> Coordinate(const std::string& text) {
  const auto value = ParseScriptNumber(text);
  return value && std::abs(*value) <= std::numeric_limits<float>::max() ? value : std::nullopt;
}

// A run of frames a script may wait: a year at 60 frames a second is far beyond any test.
constexpr long kMostFrames = 2'000'000'000;
std::optional<long> FrameCount(const std::string& text) {
  const auto value = Seconds(text);
  // The upper limit is tested before the cast, so the result fits even a 32-bit long, and it also
  // stops infinity, which equals its own floor. "3" passes; "1.5" does not.
  if (!value || std::floor(*value) != *value || *value > static_cast<double>(kMostFrames)) return std::nullopt;
  return static_cast<long>(*value);
}

// The command as written, for messages.
std::string Quote(const ScriptCommand& command) {
  return command.rest.empty() ? command.name : command.name + " " + command.rest;
}

}  // namespace

ScriptParse ParseScript(const std::string& text) {
  ScriptParse parse;
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    // Blank and comment lines are counted as well, so the number in a message matches the line in
    // the script's text.
    ++number;
    const std::string line = Trim(raw);
    // '#' starts a comment only as the first character of the trimmed line; further along it is
    // part of an argument.
    if (line.empty() || line.front() == '#') continue;
    const auto args = SplitArguments(line);
    if (!args || args->empty()) {
      parse.error = fmt::format("line {}: unbalanced quotes", number);
      return parse;
    }
    ScriptCommand command;
    command.line = number;
    command.name = args->front();
    command.args.assign(args->begin() + 1, args->end());
    // Keeps the text as typed, quotes and runs of blanks included, which the split arguments lose:
    // for `expect-log a  b` the arguments are "a" and "b", while `rest` still has both blanks.
    command.rest = Trim(line.substr(command.name.size()));
    parse.commands.push_back(std::move(command));
  }
  return parse;
}

// The handlers registered here hold `this` and the engine by reference. The runner must stay where
// it was made, and the engine must outlive it.
ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands)
    : engine_(engine), commands_(std::move(commands)) {
  AddCoreCommands();
  AddProbeCommands(*this, engine_);
}

// A name that is already in the table gets the new handler and check; the earlier ones are
// dropped.
void ScriptRunner::AddCommand(std::string name, Handler handler, ArgumentCheck check) {
  handlers_[std::move(name)] = {std::move(handler), std::move(check)};
}

std::optional<std::string> ScriptRunner::CheckCommands() const {
  for (const auto& command : commands_) {
    const auto found = handlers_.find(command.name);
    if (found == handlers_.end()) return fmt::format("line {}: unknown command '{}'", command.line, command.name);
    if (auto bad = Problem(command, found->second)) return fmt::format("line {} ({}): {}", command.line, Quote(command), *bad);
  }
  return std::nullopt;
}

// A command without a check has no problem. An exception thrown by a check becomes its message, so
// a bad argument is reported with its line like any other.
std::optional<std::string> ScriptRunner::Problem(const ScriptCommand& command, const Command& known) {
  if (!known.check) return std::nullopt;
  try {
    return known.check(command);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

// Runs as many commands as it can in one call, so a row of commands that do not wait all happen in
// the same frame. Once the status has left Running, further calls do nothing.
void ScriptRunner::Step() {
  while (status_ == Status::Running) {
    if (next_ >= commands_.size()) {
      status_ = Status::Finished;
      return;
    }
    const ScriptCommand& command = commands_[next_];
    Outcome outcome;
    const auto known = handlers_.find(command.name);
    if (known == handlers_.end()) {
      outcome = {Outcome::Fail, "unknown command"};
    } else if (auto bad = firstVisit_ ? Problem(command, known->second) : std::nullopt) {
      // The check runs once more on a command's first visit, so handlers can dereference parsed
      // arguments even if CheckCommands was not called.
      outcome = {Outcome::Fail, *bad};
    } else {
      try {
        outcome = known->second.handler(command, firstVisit_);
      } catch (const std::exception& e) {
        outcome = {Outcome::Fail, e.what()};
      }
    }
    switch (outcome.kind) {
      case Outcome::Wait:
        // `next_` stays put: the next Step calls the same command with `first` false, and its
        // deadline is kept.
        firstVisit_ = false;
        return;
      case Outcome::Done:
        ++next_;
        firstVisit_ = true;
        break;
      case Outcome::Quit:
        // Commands after this one are not run, and the status stays distinct from Finished.
        status_ = Status::Quit;
        return;
      case Outcome::Fail:
        status_ = Status::Failed;
        failure_ = fmt::format("script line {} ({}): {}", command.line, Quote(command), outcome.reason);
        return;
    }
  }
}

void ScriptRunner::AddCoreCommands() {
  using O = Outcome;
  // Every check runs on the whole script before the first frame; the handlers after it may
  // take their arguments as checked.
  const auto arity = [](std::size_t min, std::size_t max) {
    // Captures the limits by value, because the check outlives this function. The command's name
    // is not among the arguments counted.
    return [min, max](const ScriptCommand& c) -> std::optional<std::string> {
      if (c.args.size() < min || c.args.size() > max) return "wrong number of arguments";
      return std::nullopt;
    };
  };
  const auto text = [](const ScriptCommand& c) -> std::optional<std::string> {
    // An empty text is contained in any line, so searching the log for it would tell nothing.
    if (UnquoteText(c.rest).empty()) return "expected a text";
    return std::nullopt;
  };

  AddCommand(
      "wait",
      [this](const ScriptCommand& c, bool first) -> O {
        // Unscaled: a person waits on while the game is paused.
        if (first) waitUntil_ = engine_.time().unscaledTime() + *Seconds(c.args[0]);
        // The small allowance absorbs rounding in summed frame times: thirty frames of 1/60 s may
        // add up to slightly less than 0.5. A wait of 0 is over at once.
        return engine_.time().unscaledTime() + 1e-6 >= waitUntil_ ? O{} : O{O::Wait, {}};
      },
      [arity](const ScriptCommand& c) -> std::optional<std::string> {
        if (auto bad = arity(1, 1)(c)) return bad;
        if (!Seconds(c.args[0])) return "expected seconds";
        return std::nullopt;
      });
  AddCommand(
      "wait-frames",
      [this](const ScriptCommand& c, bool first) -> O {
        // At frame 100, `wait-frames 3` sets 103 and is done in the first Step at or after that
        // frame.
        if (first) waitFrame_ = engine_.time().frameCount() + *FrameCount(c.args[0]);
        return engine_.time().frameCount() >= waitFrame_ ? O{} : O{O::Wait, {}};
      },
      [arity](const ScriptCommand& c) -> std::optional<std::string> {
        if (auto bad = arity(1, 1)(c)) return bad;
        if (!FrameCount(c.args[0])) return fmt::format("expected a frame count (0 to {})", kMostFrames);
        return std::nullopt;
      });
  AddCommand(
      "wait-scene",
      [this](const ScriptCommand& c, bool first) -> O {
        const double timeout = c.args.size() == 2 ? *Seconds(c.args[1]) : 30.0;
        if (first) {
          waitUntil_ = engine_.time().unscaledTime() + timeout;
          // Here the field holds the frame in which the scene was first seen active, with -1 for
          // not yet.
          waitFrame_ = -1;
        }
        // A scene becomes active at the start of a frame, before its scene state's Start runs in
        // that frame's updates: return one frame later, when its panels exist.
        if (engine_.scenes().activeSceneName() == c.args[0]) {
          // First seen in frame 50, the scene lets the script go on in frame 51. Even a scene that
          // was already active costs this one frame.
          if (waitFrame_ < 0) waitFrame_ = engine_.time().frameCount();
          if (engine_.time().frameCount() > waitFrame_) return {};
          return {O::Wait, {}};
        }
        // If the scene gives way to another during that frame, the count starts afresh. The
        // timeout is judged only while the wanted scene is not active.
        waitFrame_ = -1;
        if (engine_.time().unscaledTime() >= waitUntil_)
          return {O::Fail, fmt::format("scene is still \"{}\" after {} s", engine_.scenes().activeSceneName(), timeout)};
        return {O::Wait, {}};
      },
      [arity](const ScriptCommand& c) -> std::optional<std::string> {
        if (auto bad = arity(1, 2)(c)) return bad;
        if (c.args.size() == 2 && !Seconds(c.args[1])) return "expected a timeout in seconds";
        return std::nullopt;
      });
  AddCommand(
      "expect-scene",
      [this](const ScriptCommand& c, bool) -> O {
        const std::string active = engine_.scenes().activeSceneName();
        if (active == c.args[0]) return {};
        return {O::Fail, fmt::format("active scene is \"{}\"", active)};
      },
      arity(1, 1));
  AddCommand(
      "expect-log",
      [this](const ScriptCommand& c, bool) -> O {
        return capture_.Contains(UnquoteText(c.rest)) ? O{} : O{O::Fail, "no log line so far contains it"};
      },
      text);
  AddCommand(
      "expect-no-log",
      [this](const ScriptCommand& c, bool) -> O {
        // Looks only at what has been logged up to now, so it belongs after the steps it is meant
        // to judge.
        const auto found = capture_.Matching(UnquoteText(c.rest));
        return found.empty() ? O{} : O{O::Fail, "logged: " + found.front()};
      },
      text);
  AddCommand(
      "message",
      [this](const ScriptCommand& c, bool) -> O {
        // The argument is the rest of the line after the method, as one string.
        std::string argument;
        // Arguments are joined with single blanks, so runs of blanks survive only inside quotes.
        // With no third argument the method gets an empty string.
        if (c.args.size() > 2) {
          argument = c.args[2];
          for (std::size_t i = 3; i < c.args.size(); ++i) argument += " " + c.args[i];
        }
        engine_.SendMessage(c.args[0], c.args[1], argument);
        return {};
      },
      [](const ScriptCommand& c) -> std::optional<std::string> {
        if (c.args.size() < 2) return "expected NODE METHOD [ARG]";
        return std::nullopt;
      });
  AddCommand(
      "load-scene",
      [this](const ScriptCommand& c, bool) -> O {
        // Passes as soon as the load is accepted; use wait-scene before touching what the scene
        // holds.
        return engine_.scenes().LoadScene(c.args[0]) ? O{} : O{O::Fail, "cannot load it"};
      },
      arity(1, 1));
  // Poses a node for a look at the world (the camera, a door, a character): world position
  // and Euler angles, "-" keeping what the node has. A node that walks a navmesh is warped
  // with its agent, which would otherwise keep walking from where it was.
  AddCommand(
      "place",
      [this](const ScriptCommand& c, bool) -> O {
        const auto found = FindOneActiveByPath(engine_.world(), c.args[0]);
        if (const auto* why = std::get_if<std::string>(&found)) return {O::Fail, *why};
        Node& node = *std::get<Node*>(found);
        Transform& transform = node.transform();
        Vec3 position = transform.position();
        Vec3 euler = transform.eulerAngles();
        // Arguments 1 to 3 go to position x, y, z and 4 to 6 to the angles. `place Door 1 - 3 -
        // 90` sets x to 1, z to 3 and the y angle to 90, and keeps the rest.
        for (std::size_t i = 1; i < c.args.size(); ++i) {
          if (c.args[i] == "-") continue;
          (i <= 3 ? position[static_cast<int>(i - 1)] : euler[static_cast<int>(i - 4)]) =
              static_cast<float>(*Coordinate(c.args[i]));
        }
        const Handle<NavMeshAgent> agent = node.GetComponent<NavMeshAgent>();
        if (agent && agent->isActiveAndEnabled()) {
          // A refused warp returns before the angles are set, so they stay as they were.
          if (!agent->Warp(position)) return {O::Fail, "no navmesh near that position"};
        } else {
          transform.SetPosition(position);
        }
        transform.SetEulerAngles(euler);
        return {};
      },
      [arity](const ScriptCommand& c) -> std::optional<std::string> {
        // The path and three coordinates are required; the three angles may be left off from the
        // end.
        if (auto bad = arity(4, 7)(c)) return bad;
        for (std::size_t i = 1; i < c.args.size(); ++i)
          if (c.args[i] != "-" && !Coordinate(c.args[i])) return "expected numbers or '-'";
        return std::nullopt;
      });
  AddCommand("quit", [](const ScriptCommand&, bool) -> O { return {O::Quit, {}}; }, arity(0, 0));
}

}  // namespace burrow::app
