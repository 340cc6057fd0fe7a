/*
 * Starting and stopping routines goes to the world's routine runner; each base update clears its
 * own flag, then has the world refresh its passes.
 */
#include "platform/engine/component.h"
#include "platform/engine/world.h"

namespace burrow {

RoutineId Behaviour::StartRoutine(Routine routine) { return world().routines().Start(*this, std::move(routine)); }

void Behaviour::StopRoutine(RoutineId id) { world().routines().Stop(id); }

void Behaviour::Update() {
  updates_ = false;
  world().RefreshPasses(*this);
}

void Behaviour::LateUpdate() {
  lateUpdates_ = false;
  world().RefreshPasses(*this);
}

void Behaviour::StopAllRoutines() { world().routines().StopAll(*this); }

}  // namespace burrow
