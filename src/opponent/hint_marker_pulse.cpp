#include "opponent/hint_marker_pulse.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/node.h"
#include "platform/render/render_components.h"

#include <cmath>
#include <numbers>

namespace burrow::opponent {

float HintPulseScale(float time, float period, float swell) {
  if (!(period > 0)) return 1;
  const float phase = std::fmod(time, period) / period;
  return 1 + swell * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * phase));
}

void HintMarkerPulse::Deserialize(const ContentFields& fields) {
  period_ = fields.Float("period", period_);
  swell_ = fields.Float("swell", swell_);
  if (!(period_ > 0)) fields.Fail("period", "a beat needs a period above 0 seconds");
}

void HintMarkerPulse::Start() {
  for (Node* child : node().children())
    if (child->name() == "Sign") sign_ = Handle<Node>(child);
  if (!sign_) throw EngineError("HintMarkerPulse: \"" + node().name() + "\" has no child \"Sign\"");
}

void HintMarkerPulse::LateUpdate() {
  clock_ += world().engine().time().deltaTime();
  Transform& sign = sign_->transform();
  const float scale = HintPulseScale(clock_, period_, swell_);
  sign.SetLocalScale(Vec3(scale));
  // Turned about the vertical only, so the point keeps pointing down at the opponent.
  if (const Camera* camera = Camera::Main()) {
    const Vec3 towards = camera->transform().position() - sign.position();
    if (towards.x * towards.x + towards.z * towards.z > 1e-6f)
      sign.SetEulerAngles(Vec3(0, glm::degrees(std::atan2(towards.x, towards.z)), 0));
  }
}

}  // namespace burrow::opponent
