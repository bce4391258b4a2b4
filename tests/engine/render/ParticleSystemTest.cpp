// Particle systems on the simulated clock: bursts, streams, stopping, time scale, limits and
// repeatable random draws.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {
// Awake handling has already run when AddComponent returns, so writing playOnAwake afterwards
// cannot undo a start that has happened. Stop(true) ends that play and clears its particles, which
// lets each test set its fields and call Play from a count of zero. The reference points into rt,
// so it must not outlive it.
ParticleSystem& MakeSystem(Runtime& rt, bool playOnAwake = false) {
  SceneObject& o = rt.CreateObject("Effect");
  auto* ps = o.AddComponent<ParticleSystem>();  // enabled at once: plays on awake by default
  ps->playOnAwake = playOnAwake;
  if (!playOnAwake) ps->Stop(true);
  return *ps;
}
}  // namespace

TEST(ParticleSystem, ABurstLivesItsLifetimeAndThenTheSystemStops) {
  Runtime rt;
  ParticleSystem& ps = MakeSystem(rt);
  ps.loop = false;
  ps.emissionRate = 0;
  ps.burstCount = 20;
  ps.startLifetime = 0.5f;
  ps.duration = 0.2f;
  EXPECT_FALSE(ps.IsPlaying());
  ps.Play();
  EXPECT_TRUE(ps.IsPlaying());
  EXPECT_EQ(ps.ParticleCount(), 20);
  // 0.45 s is past the 0.2 s duration but short of the 0.5 s lifetime: a system that has finished
  // emitting still counts as playing while particles live. The next 0.1 s brings the time to 0.55
  // s and ends both.
  rt.StepSeconds(0.45);
  EXPECT_EQ(ps.ParticleCount(), 20);
  EXPECT_TRUE(ps.IsPlaying());
  rt.StepSeconds(0.1);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST(ParticleSystem, AStreamSettlesAtRateTimesLifetime) {
  Runtime rt;
  ParticleSystem& ps = MakeSystem(rt);
  ps.emissionRate = 30;
  ps.startLifetime = 0.5f;
  ps.Play();
  // 30 per second for 0.25 s gives 7.5, hence 7 with one either way. Once deaths balance births
  // the count is 30 * 0.5 = 15.
  rt.StepSeconds(0.25);
  EXPECT_NEAR(ps.ParticleCount(), 7, 1);  // still filling
  rt.StepSeconds(2.0);
  EXPECT_NEAR(ps.ParticleCount(), 15, 1);
  EXPECT_TRUE(ps.IsPlaying());
}

TEST(ParticleSystem, StopEndsEmissionAndLetsParticlesDieOrClearsThem) {
  Runtime rt;
  ParticleSystem& ps = MakeSystem(rt);
  ps.emissionRate = 60;
  ps.startLifetime = 0.5f;
  ps.Play();
  rt.StepSeconds(1.0);
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  const int left = ps.ParticleCount();
  EXPECT_GT(left, 0);
  rt.StepSeconds(0.25);
  EXPECT_LT(ps.ParticleCount(), left);
  // 0.25 + 0.3 = 0.55 s since Stop, so even a particle emitted just before it has outlived its 0.5
  // s.
  rt.StepSeconds(0.3);
  EXPECT_EQ(ps.ParticleCount(), 0);

  ps.Play();
  rt.StepSeconds(0.5);
  ps.Stop(true);
  EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(ParticleSystem, LoopingCyclesRepeatTheirBurst) {
  Runtime rt;
  ParticleSystem& ps = MakeSystem(rt);
  ps.emissionRate = 0;
  ps.burstCount = 5;
  ps.duration = 0.5f;
  // Far longer than the 1.6 s run, so no particle dies and the count is the sum of all bursts: 4 *
  // 5 = 20.
  ps.startLifetime = 10;
  ps.Play();
  rt.StepSeconds(1.6);  // cycles start at 0, 0.5, 1.0, 1.5
  EXPECT_EQ(ps.ParticleCount(), 20);
}

TEST(ParticleSystem, PlayOnAwakeStartsWhenEnabledAndDisablingClears) {
  Runtime rt;
  ParticleSystem& ps = MakeSystem(rt, true);
  EXPECT_TRUE(ps.IsPlaying());
  rt.StepSeconds(0.5);
  EXPECT_GT(ps.ParticleCount(), 0);
  ps.Owner().SetActive(false);
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_EQ(ps.ParticleCount(), 0);
  ps.Owner().SetActive(true);
  EXPECT_TRUE(ps.IsPlaying());
}

TEST(ParticleSystem, FollowsScaledTimeAndTheParticleLimit) {
  Runtime rt;
  ParticleSystem& ps = MakeSystem(rt);
  ps.emissionRate = 1000;
  ps.maxParticles = 50;
  ps.startLifetime = 5;
  ps.Play();
  rt.SetTimeScale(0);
  rt.StepSeconds(1.0);
  EXPECT_EQ(ps.ParticleCount(), 0);
  // At 1000 per second the limit of 50 is reached after about 0.05 s, and with a lifetime of 5 s
  // none die, so the count stays exactly at the limit.
  rt.SetTimeScale(1);
  rt.StepSeconds(1.0);
  EXPECT_EQ(ps.ParticleCount(), 50);
}

TEST(ParticleSystem, ParticlesMoveOutWithinTheConeAndRepeatForTheSameSeed) {
  Runtime rt;
  ParticleSystem& a = MakeSystem(rt);
  ParticleSystem& b = MakeSystem(rt);
  // No seed is set here, so equal positions rest on both systems drawing the same sequence from
  // their initial state. Both also need the same settings and must play before the shared step.
  for (ParticleSystem* ps : {&a, &b}) {
    ps->emissionRate = 0;
    ps->burstCount = 30;
    ps->shapeAngle = 30;
    ps->startSpeed = 2;
    ps->startLifetime = 2;
    ps->Play();
  }
  rt.StepSeconds(0.5);
  ASSERT_EQ(a.ParticleCount(), 30);
  for (int i = 0; i < 30; ++i) {
    const Particle& p = a.Particles()[i];
    EXPECT_EQ(p.position, b.Particles()[i].position);
    // Up axis, at most 30 degrees off, speed 2 for half a second: one unit out.
    EXPECT_NEAR(glm::length(p.position), 1.0f, 0.02f);
    // cos(30 degrees) is about 0.866, so a particle one unit out must be at least 0.846 up.
    EXPECT_GE(p.position.y, std::cos(30 * Math::kDeg2Rad) - 0.02f);
  }
}

TEST(ParticleSystem, ColourFadesFromStartToEnd) {
  Runtime rt;
  ParticleSystem& ps = MakeSystem(rt);
  ps.startColor = Color(1, 0, 0, 1);
  ps.endColor = Color(0, 0, 1, 0);
  Particle p;
  p.lifetime = 2;
  // Age 1 of lifetime 2 is halfway, so each channel, alpha included, is the mean of its two ends.
  p.age = 1;
  EXPECT_EQ(ps.ColorOf(p), Color(0.5f, 0, 0.5f, 0.5f));
}
