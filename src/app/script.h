// The automation script: one command a line, '#' comments, arguments split on blanks
// ("double quotes" keep blanks). It runs as the engine's first input step each frame, so it
// drives the game the way a player's input would. Commands run in order; a waiting command
// holds the rest until a later frame. Further commands (the UI's taps and drags) are added
// by the modules that own them.
#pragma once

#include "platform/engine/log.h"
#include "platform/engine/script_commands.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace burrow {
class Engine;
}

namespace burrow::app {

using burrow::ScriptCommand;

// Parses script text; an error names the line.
struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::optional<std::string> error;
};
ScriptParse ParseScript(const std::string& text);

class ScriptRunner final : public ScriptCommands {
 public:
  enum class Status { Running, Finished, Quit, Failed };

  ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands);

  void AddCommand(std::string name, Handler handler, ArgumentCheck check = {}) override;
  // The first line no handler knows or whose arguments are wrong, if any (checked before the
  // game runs).
  std::optional<std::string> CheckCommands() const;
  // Runs commands until one waits or the script ends.
  void Step();

  Status status() const { return status_; }
  // Every line logged since the runner was made.
  const log::LogCapture& log() const { return capture_; }
  const std::string& failure() const { return failure_; }

 private:
  struct Command {
    Handler handler;
    ArgumentCheck check;
  };
  static std::optional<std::string> Problem(const ScriptCommand& command, const Command& known);
  void AddCoreCommands();

  Engine& engine_;
  std::vector<ScriptCommand> commands_;
  std::map<std::string, Command, std::less<>> handlers_;
  std::size_t next_ = 0;
  bool firstVisit_ = true;
  Status status_ = Status::Running;
  std::string failure_;
  // Every line logged since the runner was made, for expect-log.
  log::LogCapture capture_;
  // Per-command state of the waiting command.
  double waitUntil_ = 0;
  long waitFrame_ = 0;
};

}  // namespace burrow::app
