/*
 * Fixes a system's canvas at construction, before its Start can run.
 */
#include "shell/base_system.h"

#include "shell/scene_lookup.h"

namespace burrow::shell {

BaseSystem::BaseSystem() : Canvas(FindSceneCanvas()) {}

}  // namespace burrow::shell
