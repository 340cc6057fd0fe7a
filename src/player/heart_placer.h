// Moves the rabbit's heart to the side of its head away from the seeker (HeartSide), gliding
// between the sides. On the heart node, beside HeartLight, which only scales it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace burrow::match {
class IPlayerChar;
}

namespace burrow::player {

class HeartPlacer : public Behaviour {
  BURROW_COMPONENT(HeartPlacer)
 public:
  static constexpr float kGlidePerSecond = 3.0f;  // metres a second across

  match::IPlayerChar* Owner = nullptr;  // the rabbit, set as it is made
  Handle<burrow::Node> camera;          // the camera that follows it

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  Vec3 rest_{0};
  float side_ = 1;
  float across_ = 0;
};

}  // namespace burrow::player
