/*
 * Registers the hint marker's pulse component with the engine, so content can name it by type.
 */
#include "opponent/opponent_module.h"

#include "opponent/hint_marker_pulse.h"
#include "platform/engine/engine.h"
#include "platform/engine/module_context.h"

namespace burrow::opponent {

void InstallOpponent(ModuleContext& context) { context.engine.registry().Register<HintMarkerPulse>(); }

}  // namespace burrow::opponent
