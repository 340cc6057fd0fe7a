/*
 * Sets a system's engine pointer and canvas at construction.
 */
#include "shell/flow/base_system.h"

#include "shell/flow/scene_lookup.h"

namespace burrow::shell {

BaseSystem::BaseSystem(Engine& engine) : Canvas(FindSceneCanvas(engine)), engine_(&engine) {}

}  // namespace burrow::shell
