/*
 * Keeps the heart beside the rabbit's head, on the side the seeker is not. Each late update
 * measures the seeker's sideways offset as the camera sees it, lets `HeartSide` choose a side, and
 * glides there from the resting place recorded in Start.
 */
#include "player/heart_placer.h"

#include "match/match_offers.h"
#include "match/match_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "player/heart_side.h"

#include <algorithm>

namespace burrow::player {

void HeartPlacer::Start() {
  rest_ = transform().localPosition();
  // Starting at the goal avoids a glide on the first frame.
  across_ = side_ * HeartSide::kAside;
}

void HeartPlacer::LateUpdate() {
  const match::MatchState* match = Owner ? Owner->Match : nullptr;
  std::optional<float> seekerAcross;
  if (match && match->Opponent && match->Opponent->Node && Owner->Node && camera) {
    const Vec3 offset = match->Opponent->Node->transform().position() - Owner->Node->transform().position();
    // Projecting onto the camera's right axis gives signed metres: positive means the seeker is to
    // the right.
    seekerAcross = glm::dot(offset, camera->transform().right());
  }
  side_ = HeartSide::Choose(side_, seekerAcross);
  const float goal = side_ * HeartSide::kAside;
  const float step = kGlidePerSecond * world().engine().time().deltaTime();
  // The clamp stops the glide exactly at the goal. Crossing from 0.45 to -0.45 at 3 metres a
  // second takes 0.3 seconds.
  across_ = goal > across_ ? std::min(goal, across_ + step) : std::max(goal, across_ - step);
  transform().SetLocalPosition(rest_ + Vec3(across_, -HeartSide::kBelowRest, 0));
}

}  // namespace burrow::player
