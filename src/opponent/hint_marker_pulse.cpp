/*
 * Each frame a running clock becomes a pulse factor, and the marker's size is split in two: the
 * root takes a readable size that depends on the camera's depth, the child Sign takes the beat and
 * the drop below the top band. Without a main camera the sign only beats. Start has to find the
 * Sign first, because the frame update dereferences it unchecked.
 */
#include "opponent/hint_marker_pulse.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/node.h"
#include "match/hint_guide.h"
#include "platform/engine/transform.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

#include <cmath>
#include <numbers>

namespace burrow::opponent {

float HintPulseScale(float time, float period, float swell) {
  // Written as a negation so that a NaN period also ends here, before the division.
  if (!(period > 0)) return 1;
  const float phase = std::fmod(time, period) / period;
  // A raised cosine: with swell 0.3, phase 0 gives 1, phase 0.25 gives 1.15 and phase 0.5 gives
  // 1.3; phase 1 meets phase 0 without a jump.
  return 1 + swell * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * phase));
}

void HintMarkerPulse::Deserialize(const ContentFields& fields) {
  period_ = fields.Float("period", period_);
  swell_ = fields.Float("swell", swell_);
  height_ = fields.Float("height", height_);
  minSize_ = fields.Float("minSize", minSize_);
  maxSize_ = fields.Float("maxSize", maxSize_);
  topBand_ = fields.Float("topBand", topBand_);
  maxDrop_ = fields.Float("maxDrop", maxDrop_);
  if (!(period_ > 0)) fields.Fail("period", "a beat needs a period above 0 seconds");
  if (!(minSize_ > 0 && maxSize_ >= minSize_)) fields.Fail("maxSize", "the size range needs 0 < minSize <= maxSize");
}

void HintMarkerPulse::Start() {
  // The loop does not stop at a match, so among several children named Sign the last one is used.
  for (Node* child : node().children())
    if (child->name() == "Sign") sign_ = Handle<Node>(child);
  if (!sign_) throw EngineError("HintMarkerPulse: \"" + node().name() + "\" has no child \"Sign\"");
}

void HintMarkerPulse::LateUpdate() {
  clock_ += world().engine().time().deltaTime();
  Transform& sign = sign_->transform();
  const float pulse = HintPulseScale(clock_, period_, swell_);
  const Camera* camera = Camera::Main();
  if (!camera) {
    sign.SetLocalScale(Vec3(pulse));
    return;
  }
  Fit(*camera, sign, pulse);
  // Turned about the vertical only, so the point keeps pointing down at the opponent.
  const Vec3 towards = camera->transform().position() - sign.position();
  // With the camera almost straight above there is no horizontal direction to face, so the sign
  // keeps its last yaw.
  if (towards.x * towards.x + towards.z * towards.z > 1e-6f)
    sign.SetEulerAngles(Vec3(0, glm::degrees(std::atan2(towards.x, towards.z)), 0));
}

void HintMarkerPulse::Fit(const Camera& camera, Transform& sign, float pulse) const {
  const UiSystem* ui = world().engine().TryService<UiSystem>();
  const Vec2 screen = ui ? ui->screenSize() : kDefaultScreenSize;
  const match::HintGuide guide(screen, topBand_ * screen.y, 0);
  const Vec3 tip = node().transform().position();
  const Transform& eye = camera.transform();
  // Depth runs along the camera's forward axis, not along the line of sight, because that is what
  // sets perspective size.
  const float depth = glm::dot(tip - eye.position(), eye.forward());
  // Sized at rest, so the beat still swells it past the range.
  const float readable = guide.ReadableScale(match::PixelsTall(height_, depth, camera.VerticalFov(screen.x / screen.y), screen.y), minSize_, maxSize_);
  // The readable size on the root, the beat on the sign: the root keeps its place.
  node().transform().SetLocalScale(Vec3(readable));
  sign.SetLocalScale(Vec3(pulse));
  const float scale = readable * pulse;
  // The top of the sign, seen from here; one pixel there is `perPixel` world units.
  const Vec3 top = camera.WorldToScreenPoint(tip + Vec3(0, height_ * scale, 0), screen.x, screen.y);
  const float pixels = match::PixelsTall(1, depth, camera.VerticalFov(screen.x / screen.y), screen.y);
  // A top behind the camera or a zero pixel size gives no drop. At 50 pixels per unit, 40 pixels
  // too high lowers the sign by 0.8; 100 pixels would ask for 2 and get maxDrop_, 1.5 by default.
  const float drop = top.z > 0 && pixels > 0 ? std::min(guide.DropBelowBand(top.y) / pixels, maxDrop_) : 0.f;
  // Measured from the root every frame, so drops never add up.
  sign.SetPosition(tip - Vec3(0, drop, 0));
}

}  // namespace burrow::opponent
