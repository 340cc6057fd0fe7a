// The heart indicator's rules, free of the engine: its two pulsing shader values, the beat of
// its scale and how opaque (and how loud) it gets as the opponent comes near.
#pragma once

#include "platform/engine/math.h"

namespace burrow::player {

// One frame of a saw-tooth wave: `value` grows by dt x speed and the grown value is what the
// frame shows; once it has reached `limit` the stored value restarts from 0. Returns the
// value to show (it may overshoot the limit by one frame's step).
float SawToothStep(float& value, float speed, float limit, float deltaTime);

// One frame of the beat: `phase` grows by dt x beatsPerSecond; true in the frame in which it
// reaches 1, and the phase restarts from 0.
bool BeatStep(float& phase, float beatsPerSecond, float deltaTime);

// How strongly the heart senses the opponent: 1 at the player's point, falling linearly to 0
// at `maxDistance`; 0 when the two are more than `maxHeight` apart vertically (another
// floor) or farther than `maxDistance`.
float HeartAlpha(const Vec3& opponent, const Vec3& player, float maxHeight, float maxDistance);

}  // namespace burrow::player
