// The physics module as game code sees it: collider components, ray casts and trigger
// notifications (see collider.h and physics_world.h). How it plugs in: physics_module.h.
#pragma once

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
