// CPU-simulated particles drawn as camera-facing quads, one draw per system.
//   {"type": "ParticleSystem", "rate": 400, "lifetime": 1.5, "maxParticles": 2000,
//    "velocity": [0, -9, 0], "spread": 5, "speedJitter": 0.1, "gravity": 0,
//    "size": 0.03, "endSize": 0.03, "color": "#C0D0FF80", "endColor": "#C0D0FF00",
//    "stretch": 0.03,            (streaks along the velocity: rain; 0 for round flakes)
//    "box": [20, 0.5, 20],       (spawn volume around the node, or around the camera)
//    "followCamera": true, "cameraOffset": [0, 8, 0], "prewarm": true}
// `spread` is the half-angle in degrees of the cone around `velocity` that particles leave
// in. With `followCamera` particles spawn in the box around the main camera (plus the
// offset), so rain and snow cover what the player sees wherever the camera goes, and no
// more than that. Particles live in world space.
//
// With "outdoors": true (rain, snow) a particle dies inside any ParticleShelter, a box
// around its node (in the node's axes) such as a house's rooms:
//   {"type": "ParticleShelter", "size": [19, 13, 15]}
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <random>
#include <vector>

namespace burrow {

class ParticleShelter : public Component {
  BURROW_COMPONENT(ParticleShelter)
 public:
  Vec3 size{1, 1, 1};

  void Deserialize(const ContentFields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Behaviour {
  BURROW_COMPONENT(ParticleSystem)
 public:
  float rate = 50;  // particles per second
  float lifetime = 2;
  int maxParticles = 1000;
  Vec3 velocity{0, 1, 0};
  float spread = 15;
  float speedJitter = 0;
  float gravity = 0;  // m/s² downward
  float size = 0.1f;
  float endSize = 0.1f;
  Vec4 color{1, 1, 1, 1};
  Vec4 endColor{1, 1, 1, 0};
  float stretch = 0;
  Vec3 box{0, 0, 0};
  bool followCamera = false;
  Vec3 cameraOffset{0, 0, 0};
  bool prewarm = false;
  bool emitting = true;
  bool outdoors = false;

  const std::vector<Particle>& particles() const { return particles_; }
  // Advances by `dt` seconds: ages and moves particles, drops dead ones, emits new ones
  // around `centre` (the node, or the camera area).
  void Simulate(float dt, const Vec3& centre);
  // The centre new particles spawn around this frame.
  Vec3 SpawnCentre() const;
  // Size and colour at a particle's age.
  float SizeAt(const Particle& p) const;
  Vec4 ColorAt(const Particle& p) const;
  void Clear() { particles_.clear(); }
  void Seed(std::uint64_t seed) { rng_.seed(seed); }

  void Deserialize(const ContentFields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // New particles for `dt` seconds at the rate, up to the cap.
  void Emit(float dt, const Vec3& centre);
  void EmitOne(const Vec3& centre);
  // Drops the particles that stand inside one of the render scene's shelters.
  void DropSheltered();
  float Uniform(float min, float max) { return std::uniform_real_distribution<float>(min, max)(rng_); }

  std::vector<Particle> particles_;
  float carry_ = 0;  // fractional particles owed from the last frames
  bool warmed_ = false;
  std::mt19937 rng_{12345};
};

}  // namespace burrow
