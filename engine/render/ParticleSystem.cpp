// ParticleSystem: emission cycles, motion, ageing.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

ParticleSystem::ParticleSystem() : random_(1) {}

void ParticleSystem::OnEnable() {
  if (playOnAwake) {
    // Clearing the flag first gets past the early return in Play, so enabling restarts the cycle
    // and reseeds.
    playing_ = false;
    Play();
  }
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Update() { Simulate(GetRuntime().DeltaTime()); }

void ParticleSystem::Play() {
  if (playing_) return;
  // Each play from a stop reproduces the same particles: effects look the same in every replay
  // and the game's own random sequence is never touched.
  random_.SetSeed(randomSeed);
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  const Transform& t = GetTransform();
  // A direction in the cone about +y: uniform in solid angle.
  const float cosMax = std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * Math::kDeg2Rad);
  // Equal steps of cosine cover equal areas of the sphere, so the cosine is drawn between cosMax
  // and 1 rather than the angle itself. A shapeAngle of 0 gives cosMax 1, and every direction is
  // the object's own y axis.
  const float cosTheta = 1.0f - random_.Value() * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random_.Range(0.0f, 2.0f * Math::kPi);
  const Vec3 local(sinTheta * std::sin(phi), cosTheta, sinTheta * std::cos(phi));
  const Vec3 dir = t.Rotation() * local;
  Particle p;
  p.position = t.Position() + dir * (shapeRadius * random_.Value());
  p.velocity = dir * startSpeed;
  // Kept above zero because ColorOf divides by it.
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const Vec3 g(0, -9.81f * gravity, 0);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // Particles left by Stop(false) have already moved and aged above; only emission is skipped.
  if (!playing_) return;
  if (emitting_) {
    float remaining = dt;
    // A long step can span several cycles: looping with duration 1 and dt 2.5, two cycles run out,
    // each followed by a new burst, and the last 0.5 falls in the third.
    while (remaining > 0) {
      const float step = std::min(remaining, std::max(duration - cycleTime_, 0.0f));
      // The fraction of a particle is carried to later steps: at 10 per second and steps of 0.016
      // the carry grows by 0.16 and first yields a particle on the seventh, leaving 0.12.
      emitCarry_ += emissionRate * step;
      const int n = static_cast<int>(std::floor(emitCarry_));
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
      cycleTime_ += step;
      remaining -= step;
      if (cycleTime_ + 1e-6f < duration) break;
      if (!loop) {
        emitting_ = false;
        break;
      }
      cycleTime_ = 0;  // the next cycle starts with its burst
      Emit(burstCount);
      // A duration of zero gives a step of zero, so remaining would not shrink and the loop would
      // not end.
      if (step <= 0) break;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startColor + (endColor - startColor) * u;
}

}  // namespace engine
