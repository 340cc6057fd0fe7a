/*
 * Adds the script commands that test the state of the game: nodes, their texts and positions, the
 * time scale and the log. Each handler looks once and either passes or fails with what it found
 * instead; none waits, so a script has to wait for a state before testing it. Each command also
 * brings a check of its arguments that needs no running game, which the runner applies to the
 * whole script in CheckCommands and again before the handler's first call.
 */
#include "app/script_probes.h"

#include "app/script.h"
#include "platform/engine/engine.h"
#include "platform/engine/node_path.h"
#include "platform/ui/text.h"

#include <cmath>
#include <fmt/format.h>

namespace burrow::app {
namespace {

using O = ScriptRunner::Outcome;

// The rest of the line after the first argument (the path), as typed.
std::string RestAfterFirst(const ScriptCommand& c) {
  // Works on the raw rest, not the split arguments, so blanks inside the text survive: `Menu/Title
  // Hello  there` gives "Hello  there". A path with nothing after it gives an empty string.
  const std::size_t blank = c.rest.find_first_of(" \t");
  if (blank == std::string::npos) return {};
  const std::size_t text = c.rest.find_first_not_of(" \t", blank);
  return text == std::string::npos ? std::string() : c.rest.substr(text);
}

std::string FormatVec(const Vec3& v) { return fmt::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z); }

// Serves both expect-near and expect-far, with `near` choosing the side. For a node at (3, 0, 4)
// measured from the origin the distance is 5: with R 5 expect-near passes and expect-far fails,
// since the border counts as near.
O Distance(Engine& engine, const ScriptCommand& c, bool near) {
  if (c.args.size() != 5) return {O::Fail, "expected PATH X Y Z R"};
  float values[4];
  for (int i = 0; i < 4; ++i) {
    // Argument 0 is the path, so the numbers X, Y, Z and R start at 1.
    const auto value = ParseScriptNumber(c.args[i + 1]);
    if (!value) return {O::Fail, "expected numbers"};
    values[i] = static_cast<float>(*value);
  }
  const auto found = FindOneActiveByPath(engine.world(), c.args[0]);
  if (const auto* why = std::get_if<std::string>(&found)) return {O::Fail, *why};
  const Vec3 position = std::get<Node*>(found)->transform().position();
  const float distance = glm::length(position - Vec3(values[0], values[1], values[2]));
  if ((distance <= values[3]) == near) return {};
  return {O::Fail, fmt::format("it is at {}, {:.3f} away", FormatVec(position), distance)};
}

using Problem = std::optional<std::string>;
// The same rules as the handlers', for the check of the whole script before the first frame.
ScriptRunner::ArgumentCheck Exactly(std::size_t count, const char* usage) {
  // Keeps the `usage` pointer, not a copy of the text, so callers must pass a string that lasts,
  // such as a literal.
  return [count, usage](const ScriptCommand& c) -> Problem {
    if (c.args.size() != count) return usage;
    return std::nullopt;
  };
}
Problem CheckDistance(const ScriptCommand& c) {
  if (c.args.size() != 5) return "expected PATH X Y Z R";
  for (int i = 1; i < 5; ++i)
    if (!ParseScriptNumber(c.args[static_cast<std::size_t>(i)])) return "expected numbers";
  return std::nullopt;
}

}  // namespace

// The handlers run long after this returns and hold the engine and the runner by reference, so
// both must live as long as the commands do.
void AddProbeCommands(ScriptRunner& script, Engine& engine) {
  script.AddCommand("expect-active", [&engine](const ScriptCommand& c, bool) -> O {
    if (c.args.size() != 1) return {O::Fail, "expected PATH"};
    // One match is enough; several pass as well.
    return FindActiveByPath(engine.world(), c.args[0]).empty() ? O{O::Fail, "no active node matches"} : O{};
  }, Exactly(1, "expected PATH"));
  script.AddCommand("expect-inactive", [&engine](const ScriptCommand& c, bool) -> O {
    if (c.args.size() != 1) return {O::Fail, "expected PATH"};
    const auto found = FindActiveByPath(engine.world(), c.args[0]);
    // Passes when nothing active matches the path, so a node that does not exist, or a mistyped
    // path, passes too.
    return found.empty() ? O{} : O{O::Fail, fmt::format("{} active node(s) match", found.size())};
  }, Exactly(1, "expected PATH"));
  script.AddCommand("expect-count", [&engine](const ScriptCommand& c, bool) -> O {
    if (c.args.size() != 2) return {O::Fail, "expected PATH N"};
    const auto count = ParseScriptNumber(c.args[1]);
    if (!count || *count < 0 || std::floor(*count) != *count) return {O::Fail, "expected a node count"};
    const auto found = FindActiveByPath(engine.world(), c.args[0]);
    if (found.size() == static_cast<std::size_t>(*count)) return {};
    return {O::Fail, fmt::format("{} active node(s) match", found.size())};
  }, [](const ScriptCommand& c) -> Problem {
    if (c.args.size() != 2) return "expected PATH N";
    const auto count = ParseScriptNumber(c.args[1]);
    // The limit of 1e9 also stops infinity, which equals its own floor, before the handler
    // converts the number to size_t.
    if (!count || *count < 0 || *count > 1e9 || std::floor(*count) != *count) return "expected a node count";
    return std::nullopt;
  });
  script.AddCommand("expect-text", [&engine](const ScriptCommand& c, bool) -> O {
    if (c.args.empty()) return {O::Fail, "expected PATH TEXT"};
    const auto found = FindOneActiveByPath(engine.world(), c.args[0]);
    // Without a single node to look at, the lookup gives the reason as a string, and that becomes
    // the failure.
    if (const auto* why = std::get_if<std::string>(&found)) return {O::Fail, *why};
    const Handle<Text> text = std::get<Node*>(found)->GetComponent<Text>();
    if (!text) return {O::Fail, "the node has no Text"};
    const std::string expected = UnquoteText(RestAfterFirst(c));
    // The whole text has to match, case and blanks included. With no text after the path, the
    // node's text must be empty.
    if (text->text() == expected) return {};
    return {O::Fail, fmt::format("its text is \"{}\"", text->text())};
  }, [](const ScriptCommand& c) -> Problem {
    if (c.args.empty()) return "expected PATH TEXT";
    return std::nullopt;
  });
  script.AddCommand("expect-time-scale", [&engine](const ScriptCommand& c, bool) -> O {
    if (c.args.size() != 1) return {O::Fail, "expected a time scale"};
    const auto expected = ParseScriptNumber(c.args[0]);
    if (!expected) return {O::Fail, "expected a number"};
    const float scale = engine.time().timeScale();
    // The engine's scale is a float and the expected value a double: 0.3 as a float is about
    // 0.300000012, so an exact comparison would fail.
    if (std::abs(scale - *expected) <= 1e-6) return {};
    return {O::Fail, fmt::format("the time scale is {}", scale)};
  }, [](const ScriptCommand& c) -> Problem {
    if (c.args.size() != 1) return "expected a time scale";
    if (!ParseScriptNumber(c.args[0])) return "expected a number";
    return std::nullopt;
  });
  script.AddCommand("expect-near", [&engine](const ScriptCommand& c, bool) { return Distance(engine, c, true); }, CheckDistance);
  script.AddCommand("expect-far", [&engine](const ScriptCommand& c, bool) { return Distance(engine, c, false); }, CheckDistance);
  script.AddCommand("expect-log-count", [&script](const ScriptCommand& c, bool) -> O {
    // The count is the last argument; the text is everything before it, as typed.
    const std::size_t blank = c.rest.find_last_of(" \t");
    if (c.args.size() < 2 || blank == std::string::npos) return {O::Fail, "expected TEXT N"};
    const auto count = ParseScriptNumber(c.args.back());
    if (!count || *count < 0 || std::floor(*count) != *count) return {O::Fail, "expected a line count"};
    std::string text = c.rest.substr(0, blank);
    // Drops further blanks before the count: `door  opened   2` searches for "door  opened", with
    // the blanks between the words kept.
    text = UnquoteText(text.substr(0, text.find_last_not_of(" \t") + 1));
    const auto matching = script.log().Matching(text);
    // The count must be exact and covers every line since the runner was made, not just those
    // since the last command. A count of 0 asks for no such line.
    if (matching.size() == static_cast<std::size_t>(*count)) return {};
    return {O::Fail, fmt::format("{} line(s) contain it{}", matching.size(),
                                 matching.empty() ? "" : ", the first: " + matching.front())};
  }, [](const ScriptCommand& c) -> Problem {
    // Both tests are needed: the handler cuts the raw rest at its last blank, so there must be
    // one, and there must be a text as well as a count.
    if (c.args.size() < 2 || c.rest.find_last_of(" \t") == std::string::npos) return "expected TEXT N";
    const auto count = ParseScriptNumber(c.args.back());
    if (!count || *count < 0 || *count > 1e9 || std::floor(*count) != *count) return "expected a line count";
    return std::nullopt;
  });
}

}  // namespace burrow::app
