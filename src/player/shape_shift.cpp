#include "player/shape_shift.h"

#include "match/level_tables.h"
#include "match/match_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "player/i_main_char.h"
#include "player/melt.h"
#include "player/shape_shift_rules.h"
#include "shell/services/audio_manager.h"
#include "shell/services/resources_factory.h"

namespace burrow::player {
void ShapeShiftPressed(IMainChar& mc) {
  if (CountShiftPress(mc.ShiftCount) == ShiftPress::Become) {
    mc.match().IsBecoming() = true;
    ShapeShift(mc);
    shell::AudioManager::GetInstance(mc.engine())->PlaySound("Audios/DisAppear");
    // The match's end takes the effect away; a press after it changes no look.
    if (const Handle<Melt> melt = mc.Node->GetComponent<Melt>()) melt->Dissolve();
  } else {
    mc.match().IsBecoming() = false;
    RecoverShape(mc);
    shell::AudioManager::GetInstance(mc.engine())->PlaySound("Audios/Appear");
    if (const Handle<Melt> melt = mc.Node->GetComponent<Melt>()) melt->Reappear();
  }
}

void ShapeShift(IMainChar& mc) {
  const std::string name = mc.ShiftingObjName;
  const auto& table = mc.match().PropPoses.SSOBirthMsgs();
  const auto entry = table.find(name);
  if (entry == table.end()) {
    // No copy; the press still dissolves the rabbit.
    log::Error("字典里不存在这个变身物体" + name);
    return;
  }
  const match::SSOBirthMsg& birth = entry->second;
  mc.ShiftedObj = shell::ResourcesFactory::GetInstance(mc.engine()).GetNode("ShapeShiftObjects/" + name);
  mc.CurrentShiftObj = mc.ShiftedObj;
  if (!mc.ShiftedObj) return;  // the template could not be built; the engine has said why
  mc.ShiftedObj->AddComponent<ShapeShiftObjMelt>();
  // Under the player's node it walks and turns with the rabbit, standing where it stands.
  mc.ShiftedObj->SetParent(&*mc.Node, true);
  mc.ShiftedObj->transform().SetLocalPosition({0, birth.HeightOffset, 0});
  mc.ShiftedObj->transform().SetLocalEulerAngles(birth.Rotation);
}

void RecoverShape(IMainChar& mc) {
  // The handles keep naming the destroyed copy until the next shift.
  if (mc.ShiftedObj) mc.ShiftedObj->world().Destroy(*mc.ShiftedObj);
}

}  // namespace burrow::player
