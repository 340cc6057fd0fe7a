/*
 * Runs the start and select systems and finds the facade of a scene that a game module has
 * registered. Each Start stores its new system before starting it, so code inside that start can
 * reach it through the facade. Registered scenes are held as getters by scene name, and a getter
 * runs only when its scene is looked up.
 */
#include "shell/flow/facades.h"

#include "platform/engine/engine.h"
#include "shell/flow/scene_systems.h"

#include <map>

namespace burrow::shell {
// ---------------------------------------------------------------- start

void StartFacade::Start() {
  StartSystem = std::make_shared<shell::StartSystem>();
  StartSystem->Start();
}
void StartFacade::Update() { Existing(StartSystem.get(), "the start system").Update(); }
void StartFacade::End() { Existing(StartSystem.get(), "the start system").End(); }

// ---------------------------------------------------------------- select

void SelectFacade::Start() {
  SelectSystem = std::make_shared<shell::SelectSystem>();
  SelectSystem->Start();
}
void SelectFacade::Update() { Existing(SelectSystem.get(), "the select system").Update(); }
void SelectFacade::End() { Existing(SelectSystem.get(), "the select system").End(); }

BasePanel& SelectFacade::GetSelectPanel() const {
  // Either missing piece raises its own message, the system being checked first.
  return Existing(Existing(SelectSystem.get(), "the select system").P_SelectPanel(), "the character panel");
}
BasePanel& SelectFacade::GetCharTypePanel() const {
  return Existing(Existing(SelectSystem.get(), "the select system").P_CharTypePanel(), "the character-type panel");
}

// ---------------------------------------------------------------- game modules' facades

namespace {
struct SceneFacades {
  std::map<std::string, FacadeGetter, std::less<>> byScene;
};
}  // namespace

void RegisterSceneFacade(const std::string& sceneName, FacadeGetter getter) {
  // Registering a name again replaces its getter.
  Engine::Current().State<SceneFacades>().byScene[sceneName] = std::move(getter);
}

IFacade& SceneFacadeFor(const std::string& sceneName) {
  const auto& byScene = Engine::Current().State<SceneFacades>().byScene;
  const auto it = byScene.find(sceneName);
  // An empty getter counts as unregistered, since calling it would throw std::bad_function_call
  // instead.
  if (it == byScene.end() || !it->second) throw EngineError("no facade is registered for " + sceneName);
  return it->second();
}

}  // namespace burrow::shell
