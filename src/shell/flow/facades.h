// One facade per scene: a singleton of the module that owns the scene, which makes the
// scene's systems at each visit and forwards the lifecycle to them. A second visit reuses the
// facade and replaces its systems.
#pragma once

#include "platform/engine/error.h"
#include "shell/flow/existing.h"
#include "platform/engine/handle.h"
#include "shell/services/instance_base.h"

#include <functional>
#include <memory>
#include <string>

namespace burrow {
class Engine;
class Node;
class Text;
class Button;
}  // namespace burrow

namespace burrow::shell {

class SceneController;

class IFacade {
 public:
  virtual ~IFacade() = default;
  virtual void Start() = 0;
  virtual void Update() = 0;
  virtual void End() = 0;
  // The controller its scene state hands it at each visit.
  virtual void P_SceneController(shell::SceneController* controller) = 0;
};

// What every facade holds: the controller its scene state hands it at each visit.
template <class T>
class SceneFacade : public InstanceBase<T>, public IFacade {
 public:
  shell::SceneController* P_SceneController() const { return SceneController; }
  void P_SceneController(shell::SceneController* controller) override { SceneController = controller; }

  shell::SceneController* SceneController = nullptr;  // the entry node's, which lives as long as the engine
};

// The facade of a scene, registered by the module that owns the scene at install; the scene
// state of that name forwards to it. EngineError when none is registered.
using FacadeGetter = std::function<IFacade&()>;
void RegisterSceneFacade(Engine& engine, const std::string& sceneName, FacadeGetter getter);
IFacade& SceneFacadeFor(Engine& engine, const std::string& sceneName);

}  // namespace burrow::shell
