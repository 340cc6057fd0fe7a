/*
 * Answers the shell's canvas and active-scene queries from the engine's current state, caching
 * nothing.
 */
#include "shell/flow/scene_lookup.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace burrow::shell {

Handle<Node> FindSceneCanvas(Engine& engine) {
  World& world = engine.world();
  const auto canvases = world.FindAllWithTag("Canvas");
  for (const auto& canvas : canvases)
    if (canvas->scene() == world.activeScene()) return canvas;
  // Reached when the tagged nodes all belong to scenes other than the active one.
  if (!canvases.empty()) return canvases.front();
  log::Error("no node tagged \"Canvas\" in scene \"{}\"", ActiveSceneName(engine));
  return {};
}

std::string ActiveSceneName(Engine& engine) { return engine.scenes().activeSceneName(); }

}  // namespace burrow::shell
