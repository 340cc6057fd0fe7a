/*
 * Keeps, per engine, a map from scene name to facade getter, and calls the getter anew at each
 * lookup.
 */
#include "shell/flow/facades.h"

#include "platform/engine/engine.h"

#include <map>

namespace burrow::shell {
namespace {
struct SceneFacades {
  std::map<std::string, FacadeGetter, std::less<>> byScene;
};
}  // namespace

void RegisterSceneFacade(Engine& engine, const std::string& sceneName, FacadeGetter getter) {
  engine.State<SceneFacades>().byScene[sceneName] = std::move(getter);
}

IFacade& SceneFacadeFor(Engine& engine, const std::string& sceneName) {
  const auto& byScene = engine.State<SceneFacades>().byScene;
  const auto it = byScene.find(sceneName);
  // An empty std::function counts as unregistered, since calling it would throw
  // std::bad_function_call instead of naming the scene.
  if (it == byScene.end() || !it->second) throw EngineError("no facade is registered for " + sceneName);
  return it->second();
}

}  // namespace burrow::shell
