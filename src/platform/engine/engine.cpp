/*
 * Builds the core's parts around one shared world, drives them through each frame and takes them
 * down in a set order. A process-wide pointer marks the running engine: construction claims it,
 * destruction gives it up. Within a frame, registered steps run between the world's own passes,
 * and failures gathered on the way are logged at the end.
 */
#include "platform/engine/engine.h"

#include "platform/engine/log.h"

#include <typeindex>

namespace burrow {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      time_(config_.fixedStep),
      random_(config_.seed.value_or(std::random_device{}())),
      resources_(config_.contentRoot, registry_, world_),
      scenes_(world_, resources_, registry_),
      routines_(time_) {
  // A throw here skips ~Engine, so the engine already running keeps g_current.
  if (g_current) throw EngineError("only one engine may run at a time");
  g_current = this;
  World::Failures().Reset();
  world_.SetRoutineScheduler(&routines_);
  world_.SetEngine(this);
  scenes_.SetReadsFinishNextFrame(config_.fixedStep.has_value());
  RegisterEngineComponents(registry_);
}

Engine::~Engine() {
  // Background loads use the services (their caches): they end first.
  scenes_.FinishBackgroundWork();
  for (const std::string& line : World::Failures().Finish()) log::Error(line);
  // routines_ is declared after world_ and so is destroyed before it; the world must not keep a
  // pointer to it.
  world_.SetRoutineScheduler(nullptr);
  world_.SetEngine(nullptr);
  g_current = nullptr;
  // Services end in the order they always have: a map by type, filled as they were added.
  std::map<std::type_index, std::shared_ptr<void>> ending;
  // Moving the pointers out leaves empty ones in services_, so the engine's references drop only
  // at ending.clear(), when a look-up in services_ finds nothing.
  for (const std::type_info* type : serviceOrder_) ending.emplace(*type, std::move(services_[type]));
  services_.clear();
  ending.clear();
}

Engine& Engine::Current() {
  if (!g_current) throw EngineError("no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::AddFrameStep(FramePhase phase, std::string name, std::function<void()> step) {
  steps_.push_back({phase, std::move(name), std::move(step)});
}

// Steps of one phase run in the order they were added: with Render, Input, Render in steps_, the
// Render phase runs indices 0 and 2.
void Engine::RunPhase(FramePhase phase) {
  for (std::size_t i = 0; i < steps_.size(); ++i)
    if (steps_[i].phase == phase) World::GuardStep(steps_[i].name, steps_[i].run);
}

void Engine::Frame(double measuredSeconds) {
  time_.BeginFrame(measuredSeconds);
  scenes_.Update();
  RunPhase(FramePhase::Input);
  world_.RunStarts();
  world_.RunUpdates();
  routines_.Step();
  RunPhase(FramePhase::Animation);
  RunPhase(FramePhase::Navigation);
  RunPhase(FramePhase::Physics);
  world_.RunLateUpdates();
  RunPhase(FramePhase::Tweens);
  world_.FlushDestroyed();
  RunPhase(FramePhase::Render);
  for (const std::string& line : World::Failures().EndFrame()) log::Error(line);
}

bool Engine::SendMessage(std::string_view nodeName, std::string_view method, std::string_view argument) {
  const Handle<Node> node = world_.Find(nodeName);
  if (!node) {
    log::Error("message {} to '{}': no active node of that name", method, nodeName);
    return false;
  }
  if (node->SendMessage(method, argument) == 0) {
    log::Error("message {} to '{}': no component handles it", method, nodeName);
    return false;
  }
  return true;
}

void Engine::RequestQuit(int exitCode) {
  // The first request wins: RequestQuit(3) followed by RequestQuit(0) leaves exitCode() at 3.
  if (!quitCode_) quitCode_ = exitCode;
}

void RegisterEngineComponents(ComponentRegistry&) {}

}  // namespace burrow
