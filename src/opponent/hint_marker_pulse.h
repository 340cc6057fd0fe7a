// The hint marker's motion: the sign over the hidden opponent swells and settles in a steady
// beat and turns its face to the camera, so it reads by its shape, its light outline and its
// beat from every side, not by its red alone. The beat runs on game time: a pause holds it.
// However near or far the camera, the sign looks between "minSize" and "maxSize" of the
// screen's height tall (its "height" in world units, at rest), and it comes down, by no more
// than "maxDrop", to stay below the HUD's top band ("topBand" of the screen's height).
// Content: {"type": "HintMarkerPulse", "period": 0.6, "swell": 0.3, ...} on the marker's root;
// it sizes the root (about its own place) and beats and moves the child "Sign", so the root
// stays where the hint placed it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace burrow {
class Camera;
class Node;
class Transform;
}  // namespace burrow

namespace burrow::opponent {

// The sign's scale `time` seconds into the beat: 1 at rest, 1 + swell at the top of each
// period, smooth in between.
float HintPulseScale(float time, float period, float swell);

class HintMarkerPulse : public Behaviour {
  BURROW_COMPONENT(HintMarkerPulse)
 public:
  void Deserialize(const ContentFields& fields) override;

 protected:
  void Start() override;
  // After the camera has followed the rabbit this frame.
  void LateUpdate() override;

 private:
  // The sign's scale and drop for the camera this frame.
  void Fit(const Camera& camera, Transform& sign, float pulse) const;

  float period_ = 0.6f;
  float swell_ = 0.3f;
  float height_ = 1.45f;
  float minSize_ = 0.09f;
  float maxSize_ = 0.2f;
  float topBand_ = 0.26f;
  float maxDrop_ = 1.5f;
  float clock_ = 0;
  Handle<Node> sign_;
};

}  // namespace burrow::opponent
