#include "shell/flow/base_system.h"

#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "shell/flow/scene_lookup.h"

namespace burrow::shell {

BaseSystem::BaseSystem() : Canvas(FindSceneCanvas()) {}

Engine& BaseSystem::engine() const { return Canvas->world().engine(); }

}  // namespace burrow::shell
