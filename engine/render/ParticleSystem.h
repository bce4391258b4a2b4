// ParticleSystem: a burst or a stream of small coloured billboards (celebrations, sparks, smoke),
// simulated on the engine's scaled clock in the frame step, headless too.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

struct Particle {
  Vec3 position{0.0f};  // world space
  Vec3 velocity{0.0f};
  float age = 0;
  float lifetime = 1;
  float size = 0.2f;
};

// Particles leave from the object's position within a cone about its up axis (half-angle
// ShapeAngle; 180 sends them every way), each cycle of Duration seconds emitting BurstCount at
// once at its start and EmissionRate per second through it.
class ParticleSystem : public Component {
 public:
  ParticleSystem();

  // Starts a new cycle (a no-op while already playing); a burst goes out at once.
  void Play();
  // Stops emitting; particles in flight live out their lifetimes unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);
  // True from Play until Stop, or until a non-looping cycle has ended and its last particle died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Colour of a particle at its age (start colour to end colour over its life).
  Color ColorOf(const Particle& p) const;
  // Advances the simulation by dt seconds (the frame step calls it with the scaled delta).
  void Simulate(float dt);

  // --- Settings (all readable from files) ---
  float duration = 1.0f;
  bool loop = true;
  bool playOnAwake = true;
  float emissionRate = 10.0f;  // per second
  int burstCount = 0;          // at the start of each cycle
  int maxParticles = 500;
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.2f;
  float endSizeScale = 1.0f;  // size at the end of life relative to the start
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float gravity = 0.0f;      // multiples of 9.81 units/s² pulling down
  float shapeAngle = 25.0f;  // degrees
  float shapeRadius = 0.0f;  // particles start within this distance of the centre
  uint32_t randomSeed = 1;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void EmitOne();
  std::vector<Particle> particles_;
  Random random_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;
};

}  // namespace engine
