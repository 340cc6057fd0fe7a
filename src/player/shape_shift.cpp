#include "player/shape_shift.h"

#include "battle/battle_facade.h"
#include "battle/char_system.h"
#include "battle/level_tables.h"
#include "panels/main_panel.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "player/i_main_char.h"
#include "player/melt.h"
#include "player/shape_shift_rules.h"
#include "shell/services/audio_manager.h"
#include "shell/services/resources_factory.h"

namespace burrow::player {

void ShapeShiftPressed(panels::MainPanel& hud) {
  if (CountShiftPress(hud.ShiftCount) == ShiftPress::Become) {
    battle::CharSystem::IsBecoming() = true;
    hud.ShapeShift();
    shell::AudioManager::GetInstance()->PlaySound("Audios/DisAppear");
    Melt::UseEffect() = true;
    Melt::IsDisappear() = false;
  } else {
    battle::CharSystem::IsBecoming() = false;
    hud.RecoverShape();
    shell::AudioManager::GetInstance()->PlaySound("Audios/Appear");
    Melt::RecoverEffect() = true;
    Melt::IsAppear() = false;
  }
}

}  // namespace burrow::player

namespace burrow::panels {

void MainPanel::ShapeShift() {
  const battle::BattleFacade& facade = battle::BattleFacade::GetInstance();
  const std::string name = facade.GetShiftingObjName();
  const auto& table = battle::ShapeShiftObjectsBirthMsg::SSOBirthMsgs();
  const auto entry = table.find(name);
  if (entry == table.end()) {
    // No copy; the press still dissolves the rabbit.
    log::Error("字典里不存在这个变身物体" + name);
    return;
  }
  const battle::SSOBirthMsg& birth = entry->second;
  ShiftedObj = shell::ResourcesFactory::GetInstance().GetNode("ShapeShiftObjects/" + name);
  facade.SetCurrentShiftObj(ShiftedObj);
  if (!ShiftedObj) return;  // the template could not be built; the engine has said why
  ShiftedObj->AddComponent<player::ShapeShiftObjMelt>();
  // Under the player's node it walks and turns with the rabbit, standing where it stands.
  ShiftedObj->SetParent(&*facade.GetMainChar().Node, true);
  ShiftedObj->transform().SetLocalPosition({0, birth.HeightOffset, 0});
  ShiftedObj->transform().SetLocalEulerAngles(birth.Rotation);
}

void MainPanel::RecoverShape() {
  // The handles keep naming the destroyed copy until the next shift.
  if (ShiftedObj) Engine::Current().world().Destroy(*ShiftedObj);
}

}  // namespace burrow::panels
