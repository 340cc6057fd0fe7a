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
  const frontend::GameModeType mode = GameModePanel::GameModeType();
  const frontend::WeatherType weather = GameModePanel::WeatherType();
  const frontend::SelectCharType type = CharTypePanel::SelectCharType();
  const std::string normal = SelectPanel::NorMC(), abnormal = SelectPanel::AbNorMC();
  controller.SetScene(std::make_shared<shell::FacadeScene>("BattleScene", controller), true);
  GameModePanel::GameModeType() = mode;
  GameModePanel::WeatherType() = weather;
  CharTypePanel::SelectCharType() = type;
  SelectPanel::NorMC() = normal;
  SelectPanel::AbNorMC() = abnormal;
}

}  // namespace burrow::battle
