/*
 * Simulates particles on the CPU and registers systems and shelters with the current RenderScene
 * while they are enabled. Each Update picks a spawn centre and runs Simulate, which ages and moves
 * the live particles, removes the expired, emits new ones and, for outdoor systems, drops those
 * inside a shelter. SizeAt and ColorAt derive a particle's look from its age.
 */
#include "platform/render/particles.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/render/render_components.h"
#include "platform/render/render_scene.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace burrow {

void ParticleShelter::Deserialize(const ContentFields& fields) {
  size = fields.Vector3("size", size);
  if (size.x < 0 || size.y < 0 || size.z < 0) fields.Fail("size", "shelter sizes must not be negative");
}

void ParticleShelter::OnEnable() {
  if (auto* scene = RenderScene::Current()) scene->Add(this);
}

void ParticleShelter::OnDisable() {
  if (auto* scene = RenderScene::Current()) scene->Remove(this);
}

void ParticleSystem::Deserialize(const ContentFields& fields) {
  rate = fields.Float("rate", rate);
  lifetime = fields.Float("lifetime", lifetime);
  maxParticles = fields.Int("maxParticles", maxParticles);
  velocity = fields.Vector3("velocity", velocity);
  spread = fields.Float("spread", spread);
  speedJitter = fields.Float("speedJitter", speedJitter);
  gravity = fields.Float("gravity", gravity);
  size = fields.Float("size", size);
  // Must follow the reading of size: a file giving only size 0.2 gets endSize 0.2, so its
  // particles keep one size. With neither field the member's own value stays.
  endSize = fields.Float("endSize", fields.Has("size") ? size : endSize);
  color = fields.Color("color", color);
  // A file giving only a colour fades out: the end colour has the same RGB with alpha 0.
  endColor = fields.Color("endColor", fields.Has("color") ? Vec4(Vec3(color), 0) : endColor);
  stretch = fields.Float("stretch", stretch);
  box = fields.Vector3("box", box);
  followCamera = fields.Bool("followCamera", followCamera);
  cameraOffset = fields.Vector3("cameraOffset", cameraOffset);
  prewarm = fields.Bool("prewarm", prewarm);
  emitting = fields.Bool("emitting", emitting);
  outdoors = fields.Bool("outdoors", outdoors);
  if (rate < 0) fields.Fail("rate", "rate must not be negative");
  // Written as a negation so that NaN is refused too; SizeAt and ColorAt divide by the lifetime.
  if (!(lifetime > 0)) fields.Fail("lifetime", "lifetime must be positive");
  if (maxParticles < 0 || maxParticles > 100000) fields.Fail("maxParticles", "maxParticles must lie in [0, 100000]");
  if (box.x < 0 || box.y < 0 || box.z < 0) fields.Fail("box", "box sizes must not be negative");
}

void ParticleSystem::Awake() {
  // Its own generator, seeded once from the engine's: drawing thousands of numbers a frame
  // from the game's generator would make game randomness depend on the weather.
  if (Engine::HasCurrent()) rng_.seed(static_cast<std::uint32_t>(Engine::Current().random().Range(0, 1 << 30)));
}

void ParticleSystem::OnEnable() {
  if (auto* scene = RenderScene::Current()) scene->Add(this);
}

void ParticleSystem::OnDisable() {
  if (auto* scene = RenderScene::Current()) scene->Remove(this);
}

// Falls back to the node's own position when there is no main camera.
Vec3 ParticleSystem::SpawnCentre() const {
  if (followCamera)
    if (const Camera* camera = Camera::Main()) return camera->transform().position() + cameraOffset;
  return transform().position();
}

void ParticleSystem::Update() {
  const float dt = Engine::HasCurrent() ? Engine::Current().time().deltaTime() : 0.0f;
  const Vec3 centre = SpawnCentre();
  if (prewarm && !warmed_) {
    // Fill the air once, as if it had been raining for a whole lifetime.
    warmed_ = true;
    const int steps = 30;
    // Small steps spread the ages: a lifetime of 3 gives 30 steps of 0.1, leaving particles aged
    // from 0 to about 2.9. One big step would emit them all at age 0.
    for (int i = 0; i < steps; ++i) Simulate(lifetime / steps, centre);
  }
  Simulate(dt, centre);
}

void ParticleSystem::EmitOne(const Vec3& centre) {
  Particle p;
  p.position = centre + Vec3(Uniform(-0.5f, 0.5f) * box.x, Uniform(-0.5f, 0.5f) * box.y, Uniform(-0.5f, 0.5f) * box.z);
  const float speed = glm::length(velocity);
  // With no velocity there is nothing to normalise, so up stands in as the axis.
  Vec3 direction = speed > 1e-6f ? velocity / speed : Vec3(0, 1, 0);
  if (spread > 0) {
    // A direction uniformly inside the cone of half-angle `spread` about `direction`.
    const float cosMax = std::cos(glm::radians(std::min(spread, 180.0f)));
    // The cosine is drawn evenly, not the angle, because area on a sphere grows with the cosine;
    // even angles would crowd the axis. A spread of 60 draws from 0.5 to 1, and 180 covers the
    // whole sphere.
    const float cosTheta = Uniform(cosMax, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = Uniform(0, 2 * glm::pi<float>());
    // The helper must not be parallel to the direction, or the cross product is zero and
    // normalising it gives NaN. Near-vertical directions use x instead.
    const Vec3 helper = std::abs(direction.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 a = glm::normalize(glm::cross(direction, helper));
    const Vec3 b = glm::cross(direction, a);
    direction = glm::normalize(direction * cosTheta + (a * std::cos(phi) + b * std::sin(phi)) * sinTheta);
  }
  // Speed 5 with jitter 0.2 gives speeds from 4 to 6.
  p.velocity = direction * speed * (1 + Uniform(-speedJitter, speedJitter));
  // Each particle keeps the lifetime it was born with, so changing the system's value affects only
  // later ones.
  p.lifetime = lifetime;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt, const Vec3& centre) {
  if (dt < 0) dt = 0;
  const Vec3 pull{0, -gravity, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += pull * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // Emitting after the ageing step starts new particles at age 0, and before the shelter test so
  // that none appears indoors. Expired ones are already gone, which frees room under the cap.
  Emit(dt, centre);
  if (outdoors) DropSheltered();
}

void ParticleSystem::Emit(float dt, const Vec3& centre) {
  if (!emitting) {
    carry_ = 0;
    return;
  }
  // The fraction carries over between frames: rate 24 with dt 0.0625 adds 1.5, so one particle is
  // emitted and 0.5 kept, and the next frame emits two.
  carry_ += rate * dt;
  const auto room = static_cast<std::size_t>(std::max(maxParticles, 0));
  while (carry_ >= 1) {
    carry_ -= 1;
    if (particles_.size() >= room) {
      carry_ = 0;  // at the cap: excess is dropped, not saved up for a burst later
      break;
    }
    EmitOne(centre);
  }
}

void ParticleSystem::DropSheltered() {
  const RenderScene* scene = RenderScene::Current();
  if (!scene) return;
  for (const ParticleShelter* shelter : scene->shelters()) {
    const Mat4 toLocal = shelter->transform().worldToLocal();
    const Vec3 half = shelter->size * 0.5f;
    std::erase_if(particles_, [&](const Particle& p) {
      // Testing in the shelter's own space lets its rotation and scale count. Size (4, 2, 4) gives
      // half (2, 1, 2), so a local point (1.5, 0.5, -2) is dropped, as the faces are included.
      const Vec3 local = Vec3(toLocal * Vec4(p.position, 1));
      return glm::all(glm::lessThanEqual(glm::abs(local), half));
    });
  }
}

// Linear in age: from 0.2 to 0.6, a particle aged 1 of 4 has size 0.3. The sizes are read from the
// system, so changing them alters live particles too.
float ParticleSystem::SizeAt(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return size + (endSize - size) * t;
}

Vec4 ParticleSystem::ColorAt(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return color + (endColor - color) * t;
}

}  // namespace burrow
