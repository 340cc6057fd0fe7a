/*
 * Ties a system to the canvas found while it is constructed.
 */
#include "shell/flow/base_system.h"

#include "shell/flow/scene_lookup.h"

namespace burrow::shell {

BaseSystem::BaseSystem() : Canvas(FindSceneCanvas()) {}

}  // namespace burrow::shell
