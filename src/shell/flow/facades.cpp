#include "shell/flow/facades.h"

#include "platform/engine/engine.h"

#include <map>

namespace burrow::shell {
namespace {
struct SceneFacades {
  std::map<std::string, FacadeGetter, std::less<>> byScene;
};
}  // namespace

void RegisterSceneFacade(const std::string& sceneName, FacadeGetter getter) {
  Engine::Current().State<SceneFacades>().byScene[sceneName] = std::move(getter);
}

IFacade& SceneFacadeFor(const std::string& sceneName) {
  const auto& byScene = Engine::Current().State<SceneFacades>().byScene;
  const auto it = byScene.find(sceneName);
  if (it == byScene.end() || !it->second) throw EngineError("no facade is registered for " + sceneName);
  return it->second();
}

}  // namespace burrow::shell
