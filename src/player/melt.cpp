/*
 * Moves a stored threshold by frame time and writes it to the material slots gathered in Start. A
 * press only raises a flag; Update does the stepping, and the step that reaches the limit settles
 * the flags and switches the body and the music. The prop copy runs a simpler one-way fade, with
 * no flags.
 */
#include "player/melt.h"

#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "shell/services/audio_manager.h"

namespace burrow::player {
namespace {

constexpr const char* kMeltThreshold = "_MeltThreshold";

float DeltaTime(const Component& component) { return component.world().engine().time().deltaTime(); }

}  // namespace

// Left true from an earlier dissolve, IsDisappear would keep the finishing branch from running
// again.
void Melt::Dissolve() {
  UseEffect = true;
  IsDisappear = false;
}

void Melt::Reappear() {
  RecoverEffect = true;
  IsAppear = false;
}

void Melt::Start() {
  UseEffect = IsDisappear = RecoverEffect = IsAppear = false;
  Materials = {};
  MaterialCount = FillMaterialSlots(Materials, AllMaterials<SkinnedMeshRenderer>(node()), node().name(), "蒙皮网格材质");
  // Whole at first; the stored threshold stays 0.3, where a dissolve starts.
  SetFloatOnSlots(Materials, MaterialCount, kMeltThreshold, 0);
}

void Melt::Update() {
  UseMeltEffect();
  RecoverMeltEffect();
}

void Melt::UseMeltEffect() {
  if (!UseEffect) return;
  // From 0.3 to 1 at 0.3 a second takes about 2.33 s; the way back, from 1 to 0, about 3.33 s.
  meltThreshold += DeltaTime(*this) * meltSpeed;
  SetFloatOnSlots(Materials, MaterialCount, kMeltThreshold, meltThreshold);
  if (meltThreshold >= 1 && !IsDisappear) {
    meltThreshold = 1;
    // Settled before the steps that can fail, so a failure is reported once, not every frame.
    IsDisappear = true;
    UseEffect = false;
    Entity().SetActive(false);
    shell::AudioManager::GetInstance(world().engine())->StopMusic();
    log::Info("主角消失,停止音乐");
  }
}

void Melt::RecoverMeltEffect() {
  if (!RecoverEffect) return;
  // The body was switched off when the dissolve finished, so it must be active again for the fade
  // to show.
  Entity().SetActive(true);
  meltThreshold -= DeltaTime(*this) * meltSpeed;
  SetFloatOnSlots(Materials, MaterialCount, kMeltThreshold, meltThreshold);
  if (meltThreshold <= 0 && !IsAppear) {
    // Only the stored value returns to 0.3, ready for the next dissolve; the materials keep the
    // last value written, at or below 0.
    meltThreshold = 0.3f;
    IsAppear = true;
    RecoverEffect = false;
    Entity().SetActive(true);
    shell::AudioManager::GetInstance(world().engine())->PlayMusic("Audios/Breathe");
    log::Info("播放心跳声");
  }
}

Node& Melt::Entity() const {
  const Handle<Node> entity = node().FindChild("Entity");
  if (!entity) throw EngineError("'" + node().name() + "' has no direct child \"Entity\"");
  return *entity;
}

void ShapeShiftObjMelt::Start() {
  // Only the first material of each renderer fades.
  std::vector<MaterialRef> firsts;
  for (const Handle<MeshRenderer>& renderer : node().GetComponentsInChildren<MeshRenderer>())
    if (!renderer->materials().empty()) firsts.emplace_back(renderer, 0);
  Materials = {};
  MaterialCount = FillMaterialSlots(Materials, firsts, node().name(), "网格渲染器");
  SetFloatOnSlots(Materials, MaterialCount, kMeltThreshold, 1);  // invisible at first
}

void ShapeShiftObjMelt::UseMeltEffect() {
  meltThreshold -= DeltaTime(*this) * meltSpeed;
  SetFloatOnSlots(Materials, MaterialCount, kMeltThreshold, meltThreshold);
  // This runs every frame with no end flag, so the clamp stops the stored value from sinking
  // further.
  if (meltThreshold <= 0) meltThreshold = 0;
}

}  // namespace burrow::player
