// The rules of a match: set-up in the chosen mode and weather, the characters through the
// builders, the opening tip, the per-frame order of each mode and the meaning of the countdown.
#pragma once

#include "battle/builders.h"
#include "shell/flow/base_system.h"

#include <memory>
#include <string>
#include <vector>

namespace burrow {
class PlayableDirector;
}

namespace burrow::battle {

class CharSystem : public shell::BaseSystem {
 public:
  void Start() override;
  void Update() override;
  void End() override;

  // The player is shape-shifted; cleared at the start of a Hide match.
  static bool& IsBecoming();

  void Win_HideCallBack();
  void GameOver_CatchCallBack();

  const std::shared_ptr<IMainChar>& P_MainChar() const { return MainChar; }
  const std::shared_ptr<IEnemy>& P_Enemy() const { return Enemy; }

  std::shared_ptr<IMainChar> MainChar;
  std::shared_ptr<IEnemy> Enemy;  // none in a Hide match until it enters
  NodeList ShiftingObjs;
  std::vector<std::string> SSONames;
};

}  // namespace burrow::battle
