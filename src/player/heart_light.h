// The heart over the rabbit: two shader values pulse, its scale jumps in a short beat five
// times a second, and it grows opaque (and the music louder) as the opponent comes near on
// the same floor.
#pragma once

#include "platform/engine/component.h"
#include "player/melt_materials.h"

#include <array>

namespace burrow::match {
class IPlayerChar;
}

namespace burrow::player {

class HeartLight : public Behaviour {
  BURROW_COMPONENT(HeartLight)
 public:
  // Entry 0 carries "_GlowRange" and "_Alpha", entry 1 "_RimStrength".
  std::array<MaterialRef, 2> Materials;
  int MaterialCount = 0;
  float RimStrength = 0;
  float lightSpeed = 10;
  float GlowStrength = 0;
  float GlowlightSpeed = 1;
  float ScaleTimer = 0;
  float ScaleSpeed = 5;
  float StartScale = 1;
  float StartScaleZ = 1;
  float MaxScale = 0.2f;
  float lightMaxDis_Y = 2;
  float lightMaxDis_XZ = 10;
  match::IPlayerChar* Owner = nullptr;  // the rabbit it beats for, set as it is made

  void UseLightEffect();
  void ControlScale();
  void CalDisAlpha();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace burrow::player
