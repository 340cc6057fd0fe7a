// An engine with a fixed 1/60 s step and a content root in a temporary folder.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace burrow::testing {

// Members are built in declaration order: the log capture first, then the root folder, then the
// engine that is configured with that folder. They are destroyed in reverse, so log_ outlives
// engine_. Moving engine_ above root_ would hand it an unbuilt path.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : root_(MakeRoot()), engine_(EngineConfig{root_, 1.0 / 60.0, 7}) {
    log::SetConsoleEnabled(false);
  }
  // This body runs before the members are destroyed, so the folder goes while engine_ still
  // exists. The error_code overload keeps a failed removal from throwing out of a destructor.
  ~EngineTest() override {
    log::SetConsoleEnabled(true);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void WriteContent(const std::string& path, const std::string& text) {
    const auto file = root_ / path;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text can be read back once
    // the method returns.
    std::ofstream(file) << text;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame();
  }
  World& world() { return engine_.world(); }

  log::LogCapture log_;
  std::filesystem::path root_;
  Engine engine_;

 private:
  // Static because it runs while the members are still being initialised. The process id separates
  // parallel test processes, and the counter separates fixtures within one process.
  static std::filesystem::path MakeRoot() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("burrow-engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
  }
};

// Records lifecycle calls into a shared journal as "<name>.<Callback>".
class Recorder : public Behaviour {
  BURROW_COMPONENT(Recorder)
 public:
  Recorder() = default;
  Recorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  std::function<void()> onUpdate;
  std::function<void()> onStart;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    // The line is written before the hook runs, so a hook that throws still leaves its callback in
    // the journal.
    Note("Start");
    if (onStart) onStart();
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* callback) {
    // A default-constructed Recorder, as a registry may make one, has no journal and records
    // nothing.
    if (journal_) journal_->push_back(label_ + "." + callback);
  }
  std::vector<std::string>* journal_ = nullptr;
  std::string label_;
};

}  // namespace burrow::testing
