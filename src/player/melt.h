// The dissolve of the rabbit's body and the fade-in of the prop copy that takes its place.
// Both step the shader property "_MeltThreshold" (0 whole, 1 gone) by frame time; the
// dissolve shader draws a glowing band along the melting front.
#pragma once

#include "platform/engine/component.h"
#include "player/melt_materials.h"

#include <array>

namespace burrow::player {

// On the player's node. The shape-shift button starts a dissolve or a reappearance; this
// component runs it, frame by frame, on the materials of the rabbit's skinned meshes.
class Melt : public Behaviour {
  BURROW_COMPONENT(Melt)
 public:
  // The shape-shift button's two presses.
  void Dissolve();
  void Reappear();

  // The dissolve is running / has completed; the reappearance is running / has completed.
  bool UseEffect = false;
  bool IsDisappear = false;
  bool RecoverEffect = false;
  bool IsAppear = false;

  std::array<MaterialRef, 10> Materials;
  int MaterialCount = 0;
  float meltSpeed = 0.3f;
  float meltThreshold = 0.3f;

  void UseMeltEffect();
  void RecoverMeltEffect();

 protected:
  void Start() override;
  void Update() override;

 private:
  // The direct child "Entity": the rabbit's body.
  Node& Entity() const;
};

// On a prop copy: fades it in from invisible over about 3.33 s.
class ShapeShiftObjMelt : public Behaviour {
  BURROW_COMPONENT(ShapeShiftObjMelt)
 public:
  std::array<MaterialRef, 5> Materials;
  int MaterialCount = 0;
  float meltSpeed = 0.3f;
  float meltThreshold = 1;

  void UseMeltEffect();

 protected:
  void Start() override;
  void Update() override { UseMeltEffect(); }
};

}  // namespace burrow::player
