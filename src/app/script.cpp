#include "app/script.h"

#include "app/script_probes.h"
#include "platform/engine/engine.h"
#include "platform/engine/node_path.h"
#include "platform/nav/nav.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <sstream>

namespace burrow::app {
namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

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
      inToken = true;
    } else if (c == ' ' || c == '\t') {
      if (inToken) args.push_back(std::move(current));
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

std::optional<double> Seconds(const std::string& text) {
  const auto value = ParseScriptNumber(text);
  return value && *value >= 0 ? value : std::nullopt;
}

}  // namespace

ScriptParse ParseScript(const std::string& text) {
  ScriptParse parse;
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    const std::string line = Trim(raw);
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
    command.rest = Trim(line.substr(command.name.size()));
    parse.commands.push_back(std::move(command));
  }
  return parse;
}

ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands)
    : engine_(engine), commands_(std::move(commands)) {
  AddCoreCommands();
  AddProbeCommands(*this, engine_);
}

void ScriptRunner::AddCommand(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }

std::optional<std::string> ScriptRunner::CheckCommands() const {
  for (const auto& command : commands_)
    if (!handlers_.contains(command.name)) return fmt::format("line {}: unknown command '{}'", command.line, command.name);
  return std::nullopt;
}

void ScriptRunner::Step() {
  while (status_ == Status::Running) {
    if (next_ >= commands_.size()) {
      status_ = Status::Finished;
      return;
    }
    const ScriptCommand& command = commands_[next_];
    Outcome outcome;
    const auto handler = handlers_.find(command.name);
    if (handler == handlers_.end()) {
      outcome = {Outcome::Fail, "unknown command"};
    } else {
      try {
        outcome = handler->second(command, firstVisit_);
      } catch (const std::exception& e) {
        outcome = {Outcome::Fail, e.what()};
      }
    }
    switch (outcome.kind) {
      case Outcome::Wait:
        firstVisit_ = false;
        return;
      case Outcome::Done:
        ++next_;
        firstVisit_ = true;
        break;
      case Outcome::Quit:
        status_ = Status::Quit;
        return;
      case Outcome::Fail:
        status_ = Status::Failed;
        failure_ = fmt::format("script line {} ({}): {}", command.line, command.rest.empty() ? command.name : command.name + " " + command.rest, outcome.reason);
        return;
    }
  }
}

void ScriptRunner::AddCoreCommands() {
  using O = Outcome;
  auto needArgs = [](const ScriptCommand& c, std::size_t min, std::size_t max) -> std::optional<O> {
    if (c.args.size() < min || c.args.size() > max) return O{O::Fail, "wrong number of arguments"};
    return std::nullopt;
  };

  AddCommand("wait", [this, needArgs](const ScriptCommand& c, bool first) -> O {
    if (auto bad = needArgs(c, 1, 1)) return *bad;
    const auto seconds = Seconds(c.args[0]);
    if (!seconds) return {O::Fail, "expected seconds"};
    // Unscaled: a person waits on while the game is paused.
    if (first) waitUntil_ = engine_.time().unscaledTime() + *seconds;
    return engine_.time().unscaledTime() + 1e-6 >= waitUntil_ ? O{} : O{O::Wait, {}};
  });
  AddCommand("wait-frames", [this, needArgs](const ScriptCommand& c, bool first) -> O {
    if (auto bad = needArgs(c, 1, 1)) return *bad;
    const auto frames = Seconds(c.args[0]);
    if (!frames || std::floor(*frames) != *frames) return {O::Fail, "expected a frame count"};
    if (first) waitFrame_ = engine_.time().frameCount() + static_cast<long>(*frames);
    return engine_.time().frameCount() >= waitFrame_ ? O{} : O{O::Wait, {}};
  });
  AddCommand("wait-scene", [this, needArgs](const ScriptCommand& c, bool first) -> O {
    if (auto bad = needArgs(c, 1, 2)) return *bad;
    const auto timeout = c.args.size() == 2 ? Seconds(c.args[1]) : std::optional<double>(30.0);
    if (!timeout) return {O::Fail, "expected a timeout in seconds"};
    if (first) {
      waitUntil_ = engine_.time().unscaledTime() + *timeout;
      waitFrame_ = -1;
    }
    // A scene becomes active at the start of a frame, before its scene state's Start runs in
    // that frame's updates: return one frame later, when its panels exist.
    if (engine_.scenes().activeSceneName() == c.args[0]) {
      if (waitFrame_ < 0) waitFrame_ = engine_.time().frameCount();
      if (engine_.time().frameCount() > waitFrame_) return {};
      return {O::Wait, {}};
    }
    waitFrame_ = -1;
    if (engine_.time().unscaledTime() >= waitUntil_)
      return {O::Fail, fmt::format("scene is still \"{}\" after {} s", engine_.scenes().activeSceneName(), *timeout)};
    return {O::Wait, {}};
  });
  AddCommand("expect-scene", [this, needArgs](const ScriptCommand& c, bool) -> O {
    if (auto bad = needArgs(c, 1, 1)) return *bad;
    const std::string active = engine_.scenes().activeSceneName();
    if (active == c.args[0]) return {};
    return {O::Fail, fmt::format("active scene is \"{}\"", active)};
  });
  AddCommand("expect-log", [this](const ScriptCommand& c, bool) -> O {
    const std::string text = UnquoteText(c.rest);
    if (text.empty()) return {O::Fail, "expected a text"};
    return capture_.Contains(text) ? O{} : O{O::Fail, "no log line so far contains it"};
  });
  AddCommand("expect-no-log", [this](const ScriptCommand& c, bool) -> O {
    const std::string text = UnquoteText(c.rest);
    if (text.empty()) return {O::Fail, "expected a text"};
    const auto found = capture_.Matching(text);
    return found.empty() ? O{} : O{O::Fail, "logged: " + found.front()};
  });
  AddCommand("message", [this](const ScriptCommand& c, bool) -> O {
    if (c.args.size() < 2) return {O::Fail, "expected NODE METHOD [ARG]"};
    // The argument is the rest of the line after the method, as one string.
    std::string argument;
    if (c.args.size() > 2) {
      argument = c.args[2];
      for (std::size_t i = 3; i < c.args.size(); ++i) argument += " " + c.args[i];
    }
    engine_.SendMessage(c.args[0], c.args[1], argument);
    return {};
  });
  AddCommand("load-scene", [this, needArgs](const ScriptCommand& c, bool) -> O {
    if (auto bad = needArgs(c, 1, 1)) return *bad;
    return engine_.scenes().LoadScene(c.args[0]) ? O{} : O{O::Fail, "cannot load it"};
  });
  // Poses a node for a look at the world (the camera, a door, a character): world position
  // and Euler angles, "-" keeping what the node has. A node that walks a navmesh is warped
  // with its agent, which would otherwise keep walking from where it was.
  AddCommand("place", [this, needArgs](const ScriptCommand& c, bool) -> O {
    if (auto bad = needArgs(c, 4, 7)) return *bad;
    const auto found = FindOneActiveByPath(engine_.world(), c.args[0]);
    if (const auto* why = std::get_if<std::string>(&found)) return {O::Fail, *why};
    Node& node = *std::get<Node*>(found);
    Transform& transform = node.transform();
    Vec3 position = transform.position();
    Vec3 euler = transform.eulerAngles();
    for (std::size_t i = 1; i < c.args.size(); ++i) {
      if (c.args[i] == "-") continue;
      const auto value = ParseScriptNumber(c.args[i]);
      if (!value) return {O::Fail, "expected numbers or '-'"};
      (i <= 3 ? position[static_cast<int>(i - 1)] : euler[static_cast<int>(i - 4)]) = static_cast<float>(*value);
    }
    const Handle<NavMeshAgent> agent = node.GetComponent<NavMeshAgent>();
    if (agent && agent->isActiveAndEnabled()) {
      if (!agent->Warp(position)) return {O::Fail, "no navmesh near that position"};
    } else {
      transform.SetPosition(position);
    }
    transform.SetEulerAngles(euler);
    return {};
  });
  AddCommand("quit", [](const ScriptCommand&, bool) -> O { return {O::Quit, {}}; });
}

}  // namespace burrow::app
