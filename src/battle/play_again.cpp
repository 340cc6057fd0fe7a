/*
 * Restarts a battle by copying the select scene's five choices out of the engine's state,
 * switching scene, and writing the copies back.
 */
#include "battle/play_again.h"

#include "frontend/select_panels.h"
#include "shell/flow/scene_controller.h"
#include "shell/flow/scenes.h"

#include <memory>
#include <string>

namespace burrow::battle {

void PlayAgain(shell::SceneController& controller) {
  using frontend::CharTypePanel;
  using frontend::GameModePanel;
  using frontend::SelectPanel;
  Engine& engine = controller.engine();
  const frontend::GameModeType mode = GameModePanel::GameModeType(engine);
  const frontend::WeatherType weather = GameModePanel::WeatherType(engine);
  const frontend::SelectCharType type = CharTypePanel::SelectCharType(engine);
  // Held as copies, because the accessors give access to the live settings, which the scene switch
  // may reset.
  const std::string normal = SelectPanel::NorMC(engine), abnormal = SelectPanel::AbNorMC(engine);
  controller.SetScene(std::make_shared<shell::FacadeScene>("BattleScene", controller), true);
  // The writes have to follow SetScene; placed before it, a reset during the switch would undo
  // them.
  GameModePanel::GameModeType(engine) = mode;
  GameModePanel::WeatherType(engine) = weather;
  CharTypePanel::SelectCharType(engine) = type;
  SelectPanel::NorMC(engine) = normal;
  SelectPanel::AbNorMC(engine) = abnormal;
}

}  // namespace burrow::battle
