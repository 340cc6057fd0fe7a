// The Engine ties the core together and runs one frame in a fixed order:
//   1. pending scene activations
//   2. Input steps (input events, UI handlers)
//   3. Start of new behaviours
//   4. Update, in creation order
//   5. routines
//   6. Animation steps (clips and their events)
//   7. Navigation steps (agents)
//   8. Physics steps (collider sync, trigger notifications)
//   9. LateUpdate
//  10. Tween steps
//  11. deferred destruction
//  12. Render steps
// Platform services register their work at a phase with AddFrameStep. Game code reaches its
// engine through what it stands on (a component through world().engine(), a module through its
// ModuleContext); Engine::Current() is for the application that made the engine.
#pragma once

#include "platform/engine/content.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace burrow {

struct EngineConfig {
  std::filesystem::path contentRoot = "content";
  std::optional<double> fixedStep;  // seconds per frame; none: measured wall-clock time
  std::optional<std::uint64_t> seed;
};

enum class FramePhase { Input, Animation, Navigation, Physics, Tweens, Render };

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; raises EngineError when there is none.
  static Engine& Current();
  static bool HasCurrent();

  World& world() { return world_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  ComponentRegistry& registry() { return registry_; }
  Resources& resources() { return resources_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  const EngineConfig& config() const { return config_; }

  void AddFrameStep(FramePhase phase, std::string name, std::function<void()> step);
  // Runs one frame; `measuredSeconds` is the last frame's wall-clock time (ignored with a
  // fixed step).
  void Frame(double measuredSeconds = 0);

  // A by-name message to the active node of that name, as the native layer sends them.
  // False (with an error line) when no such node or no receiver.
  bool SendMessage(std::string_view nodeName, std::string_view method, std::string_view argument = {});

  // Services that live as long as the engine, one per type (audio device, prefs, ...).
  template <class T>
  T& AddService(std::shared_ptr<T> service);
  template <class T>
  T* TryService() const;
  template <class T>
  T& Service() const;
  // Process-wide game state (the values a game reads as statics): one default-made T per
  // engine, made on first use, so a new engine starts as a fresh process does.
  template <class T>
  T& State();

  void RequestQuit(int exitCode = 0);
  bool quitRequested() const { return quitCode_.has_value(); }
  int exitCode() const { return quitCode_.value_or(0); }

 private:
  struct FrameStep {
    FramePhase phase;
    std::string name;
    std::function<void()> run;
  };
  void RunPhase(FramePhase phase);

  EngineConfig config_;
  Time time_;
  Random random_;
  World world_;
  ComponentRegistry registry_;
  Resources resources_;
  SceneManager scenes_;
  RoutineScheduler routines_;
  std::vector<FrameStep> steps_;
  // Keyed by type_info address: the whole game is one executable, and a look-up by type_index
  // would compare type names.
  std::unordered_map<const std::type_info*, std::shared_ptr<void>> services_;
  std::vector<const std::type_info*> serviceOrder_;  // as added: the engine's end releases them by it
  std::optional<int> quitCode_;
};

template <class T>
T& Engine::AddService(std::shared_ptr<T> service) {
  T& added = *service;
  auto& slot = services_[&typeid(T)];
  if (!slot) serviceOrder_.push_back(&typeid(T));
  slot = std::move(service);
  return added;
}

template <class T>
T* Engine::TryService() const {
  const auto it = services_.find(&typeid(T));
  return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T& Engine::Service() const {
  T* service = TryService<T>();
  if (!service) throw EngineError(std::string("service not available: ") + typeid(T).name());
  return *service;
}

template <class T>
T& Engine::State() {
  if (T* existing = TryService<T>()) return *existing;
  return AddService(std::make_shared<T>());
}

// Registers the engine's own component types (none of the core are content components
// yet; modules add theirs with their own Register...Components).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace burrow
