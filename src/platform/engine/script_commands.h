// What a module sees of the automation script: a place to add its own commands. The runner
// itself (parsing, waiting, expectations) belongs to the game binary.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace burrow {

struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
  std::string rest;  // everything after the command name, trimmed
};

class ScriptCommands {
 public:
  // What a command handler says: done (go on to the next), wait (ask again next frame),
  // or failed with a reason.
  struct Outcome {
    enum Kind { Done, Wait, Fail, Quit } kind = Done;
    std::string reason;
  };
  // `firstVisit`: the first call for this line; a waiting command is asked again each frame.
  using Handler = std::function<Outcome(const ScriptCommand&, bool firstVisit)>;
  // What is wrong with a command's arguments, if anything. It runs on every line before the
  // first frame and again as the command starts, so a handler may take its arguments as checked.
  using ArgumentCheck = std::function<std::optional<std::string>(const ScriptCommand&)>;

  // Replaces a command of the same name.
  virtual void AddCommand(std::string name, Handler handler, ArgumentCheck check = {}) = 0;

 protected:
  ~ScriptCommands() = default;
};

// A finite number, the whole argument.
std::optional<double> ParseScriptNumber(const std::string& text);
// A text argument without one pair of surrounding double quotes (so "" is the empty text).
std::string UnquoteText(const std::string& text);

}  // namespace burrow
