/*
 * Animates the heart and ties its opacity and the music volume to how near the opponent is. Start
 * records the resting scale and collects the materials that the per-frame steps write to. Each
 * update then advances the two shader pulses, the scale beat and the distance fade, in that order.
 */
#include "player/heart_light.h"

#include "match/match_offers.h"
#include "match/match_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/render/render_components.h"

#include <algorithm>
#include "player/heart_light_rules.h"
#include "shell/services/audio_manager.h"

namespace burrow::player {
namespace {

constexpr float kGlowLimit = 0.35f;
constexpr float kRimLimit = 10;

float DeltaTime(const Component& component) { return component.world().engine().time().deltaTime(); }

}  // namespace

// Values set on these fields before Start are overwritten; only the two distance limits keep
// theirs.
void HeartLight::Start() {
  MaterialCount = 0;
  ScaleTimer = 0;
  ScaleSpeed = 5;
  RimStrength = 0;
  lightSpeed = 10;
  GlowStrength = 0;
  GlowlightSpeed = 1;
  StartScale = transform().localScale().x;
  StartScaleZ = transform().localScale().z;
  MaxScale = 0.2f;

  // Materials 0 and 1 of each renderer: the glow and the rim.
  std::vector<MaterialRef> wanted;
  // A renderer gives at most its first two materials, so one with a single material is not read
  // past its end.
  for (const Handle<MeshRenderer>& renderer : node().GetComponentsInChildren<MeshRenderer>())
    for (std::size_t i = 0; i < std::min<std::size_t>(renderer->materials().size(), 2); ++i) wanted.emplace_back(renderer, i);
  if (wanted.size() < Materials.size()) log::Error("{}下的材质只有{}个,少于2个", node().name(), wanted.size());
  Materials = {};
  MaterialCount = FillMaterialSlots(Materials, wanted, node().name(), "心形材质");
  if (Materials[0]) Materials[0].Get().SetFloat("_GlowRange", 0.1f);
  if (Materials[1]) Materials[1].Get().SetFloat("_RimStrength", 0);
}

void HeartLight::Update() {
  UseLightEffect();
  ControlScale();
  CalDisAlpha();
}

void HeartLight::UseLightEffect() {
  const float dt = DeltaTime(*this);
  // Both waves advance even with no material filled. At 10 a second up to 10 the rim repeats about
  // once a second; the glow, at 1 a second up to 0.35, about every 0.35 seconds.
  const float rim = SawToothStep(RimStrength, lightSpeed, kRimLimit, dt);
  const float glow = SawToothStep(GlowStrength, GlowlightSpeed, kGlowLimit, dt);
  for (int i = 0; i < MaterialCount; ++i) Materials[i].Get().SetFloat(i == 0 ? "_GlowRange" : "_RimStrength", i == 0 ? glow : rim);
}

void HeartLight::ControlScale() {
  // At 5 beats a second the phase reaches 1 about every 0.2 seconds, and the larger scale lasts
  // just that one frame.
  const bool beat = BeatStep(ScaleTimer, ScaleSpeed, DeltaTime(*this));
  // `MaxScale` is the local scale itself, not a factor on the starting one. Y takes the starting x
  // value, so a heart with differing x and y would become even.
  const float xy = beat ? MaxScale : StartScale;
  transform().SetLocalScale({xy, xy, StartScaleZ});
}

void HeartLight::CalDisAlpha() {
  const match::MatchState* match = Owner ? Owner->Match : nullptr;
  if (!match || !match->Opponent) return;  // the volume keeps its last value
  // With the default limits, an opponent 4 away at the same height gives 1 - 4 / 10 = 0.6, used
  // for both opacity and volume.
  const float alpha = HeartAlpha(match->Opponent->CalPos->transform().position(), Owner->CalPos->transform().position(),
                                 lightMaxDis_Y, lightMaxDis_XZ);
  // Both: the heart's two materials are two shells of one mesh, and an opaque outer shell
  // would hide how near the opponent is.
  SetFloatOnSlots(Materials, MaterialCount, "_Alpha", alpha);
  shell::AudioManager::GetInstance(world().engine())->SetMusicVolume(alpha);
}

}  // namespace burrow::player
