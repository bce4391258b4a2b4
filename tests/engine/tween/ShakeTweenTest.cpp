// Rotation shakes (E9): within the strength, fading out, ending exactly at rest, and drawn from the
// runtime's seeded random source so that a replay shakes the same way.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Euler offsets (degrees) from `start`, frame by frame, of a shake of the given settings.
std::vector<Vec3> ShakeOffsets(uint64_t seed, float duration, float strength, int vibrato, float randomness,
                               bool fadeOut, Quat* endRotation = nullptr, Quat* startRotation = nullptr) {
  RuntimeOptions options;
  options.seed = seed;
  Runtime runtime(options);
  Transform& chest = runtime.CreateObject("chest").GetTransform();
  const Vec3 start(0, 20, 0);
  chest.SetLocalRotation(Math::Euler(start));
  if (startRotation) *startRotation = chest.LocalRotation();
  Tween shake = Tweens::ShakeRotation(chest, duration, strength, vibrato, randomness, fadeOut);
  std::vector<Vec3> offsets;
  while (shake.IsActive()) {
    runtime.Step();
    const Vec3 now = chest.LocalEulerAngles();
    offsets.emplace_back(Math::DeltaAngle(start.x, now.x), Math::DeltaAngle(start.y, now.y),
                         Math::DeltaAngle(start.z, now.z));
  }
  if (endRotation) *endRotation = chest.LocalRotation();
  return offsets;
}

float Largest(const std::vector<Vec3>& v, size_t from, size_t to) {
  float m = 0;
  for (size_t i = from; i < to && i < v.size(); ++i) m = std::max(m, glm::length(v[i]));
  return m;
}

}  // namespace

TEST(ShakeTweenE9, StaysWithinItsStrengthAndEndsExactlyAtRest) {
  struct Row {
    float duration, strength;
    int vibrato;
    float randomness;
    bool fadeOut;
  };
  for (Row r : {Row{0.5f, 60, 30, 45, true}, Row{0.5f, 45, 20, 90, true}, Row{1.0f, 30, 10, 90, false}}) {
    SCOPED_TRACE(testing::Message() << "strength " << r.strength << " vibrato " << r.vibrato);
    Quat start, end;
    std::vector<Vec3> offsets =
        ShakeOffsets(7, r.duration, r.strength, r.vibrato, r.randomness, r.fadeOut, &end, &start);
    EXPECT_EQ(offsets.size(), static_cast<size_t>(std::round(r.duration * 60)));
    EXPECT_LE(Largest(offsets, 0, offsets.size()), r.strength + 0.05f);
    EXPECT_GT(Largest(offsets, 0, offsets.size()), r.strength / 4) << "it does shake";
    // Exactly the start rotation, up to the transform's own normalising of what it is given.
    EXPECT_NEAR(end.w, start.w, 1e-6f);
    EXPECT_NEAR(end.x, start.x, 1e-6f);
    EXPECT_NEAR(end.y, start.y, 1e-6f);
    EXPECT_NEAR(end.z, start.z, 1e-6f);
  }
}

TEST(ShakeTweenE9, FadingOutTheLastSwingsAreSmall) {
  std::vector<Vec3> faded = ShakeOffsets(3, 1.0f, 60, 20, 90, true);
  const size_t n = faded.size();
  // In the last fifth of the time only the last few, small swings are left (each at most S(N-i)/N).
  EXPECT_LT(Largest(faded, n * 4 / 5, n), 0.3f * 60);
  EXPECT_GT(Largest(faded, 0, n / 5), 0.5f * 60);
}

TEST(ShakeTweenE9, TheSameSeedShakesTheSameWay) {
  const std::vector<Vec3> a = ShakeOffsets(42, 0.5f, 45, 20, 90, true);
  const std::vector<Vec3> b = ShakeOffsets(42, 0.5f, 45, 20, 90, true);
  const std::vector<Vec3> c = ShakeOffsets(43, 0.5f, 45, 20, 90, true);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "frame " << i;
  bool differs = false;
  for (size_t i = 0; i < a.size(); ++i) differs = differs || glm::length(a[i] - c[i]) > 1e-3f;
  EXPECT_TRUE(differs);
}

TEST(ShakeTweenE9, ShakeEndsItsCompleteAfterItsDuration) {
  Runtime runtime;
  Transform& chest = runtime.CreateObject("chest").GetTransform();
  int completes = 0;
  Tweens::ShakeRotation(chest, 0.5f, 60, 30, 45, true).SetEase(Ease::Flash).OnComplete([&] { ++completes; });
  runtime.StepFrames(29);
  EXPECT_EQ(completes, 0);
  runtime.Step();
  EXPECT_EQ(completes, 1);
  EXPECT_LT(Math::Angle(chest.LocalRotation(), Quat(1, 0, 0, 0)), 1e-4f);
}
