// Ease curves (E10): every curve at five points, the listed check values, flash steps and powers.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// Checks Evaluate() against expected numbers. A shared table feeds the tests that must hold for
// the whole set of curves: five points, independence from the length, and a zero length; DefaultS
// picks the s argument for the first two. The remaining tests carry their own values for what the
// table leaves out, namely other overshoots, elastic periods, flash counts and flash powers. Apart
// from the two tests about length, the duration is 1, so the time passed in is also the fraction
// u.
struct CurveRow {
  Ease ease;
  std::array<float, 5> at;  // u = 0, 0.25, 0.5, 0.75, 1 with the default s and p
};

// Worked out by hand from each curve's definition (d = 1, s = 1.70158, p = 0; flash curves with
// the single flash the default overshoot truncates to).
const std::vector<CurveRow> kCurves = {
    {Ease::Linear, {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
    {Ease::InSine, {0.000000f, 0.076120f, 0.292893f, 0.617317f, 1.000000f}},
    {Ease::OutSine, {0.000000f, 0.382683f, 0.707107f, 0.923880f, 1.000000f}},
    {Ease::InOutSine, {0.000000f, 0.146447f, 0.500000f, 0.853553f, 1.000000f}},
    {Ease::InQuad, {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {Ease::OutQuad, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Ease::InOutQuad, {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
    {Ease::InCubic, {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
    {Ease::OutCubic, {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
    {Ease::InOutCubic, {0.000000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
    {Ease::InQuart, {0.000000f, 0.003906f, 0.062500f, 0.316406f, 1.000000f}},
    {Ease::OutQuart, {0.000000f, 0.683594f, 0.937500f, 0.996094f, 1.000000f}},
    {Ease::InOutQuart, {0.000000f, 0.031250f, 0.500000f, 0.968750f, 1.000000f}},
    {Ease::InQuint, {0.000000f, 0.000977f, 0.031250f, 0.237305f, 1.000000f}},
    {Ease::OutQuint, {0.000000f, 0.762695f, 0.968750f, 0.999023f, 1.000000f}},
    {Ease::InOutQuint, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {Ease::InExpo, {0.000000f, 0.005524f, 0.031250f, 0.176777f, 1.000000f}},
    {Ease::OutExpo, {0.000000f, 0.823223f, 0.968750f, 0.994476f, 1.000000f}},
    {Ease::InOutExpo, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {Ease::InCirc, {0.000000f, 0.031754f, 0.133975f, 0.338562f, 1.000000f}},
    {Ease::OutCirc, {0.000000f, 0.661438f, 0.866025f, 0.968246f, 1.000000f}},
    {Ease::InOutCirc, {0.000000f, 0.066987f, 0.500000f, 0.933013f, 1.000000f}},
    {Ease::InElastic, {0.000000f, -0.005524f, -0.052884f, -0.122379f, 1.000000f}},
    {Ease::OutElastic, {0.000000f, 0.700844f, 0.978366f, 1.005524f, 1.000000f}},
    {Ease::InOutElastic, {0.000000f, 0.025797f, 0.500000f, 1.001858f, 1.000000f}},
    {Ease::InBack, {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
    {Ease::OutBack, {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
    {Ease::InOutBack, {0.000000f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
    {Ease::InBounce, {0.000000f, 0.027344f, 0.234375f, 0.527344f, 1.000000f}},
    {Ease::OutBounce, {0.000000f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
    {Ease::InOutBounce, {0.000000f, 0.117188f, 0.500000f, 0.882812f, 1.000000f}},
    {Ease::Flash, {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
    {Ease::InFlash, {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {Ease::OutFlash, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Ease::InOutFlash, {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
};

// Flash curves read s as a count of flashes, so they get a whole 1; the other curves get the
// default overshoot the table was worked out with.
float DefaultS(Ease e) { return IsFlashEase(e) ? 1.0f : kDefaultOvershoot; }

}  // namespace

TEST(EaseE10, EveryCurveAtFivePoints) {
  // Relies on InOutFlash being the last enumerator and on the values running up from 0 without
  // gaps. A curve added before it raises the expected size, and the assert stops the test until
  // the table has grown to match.
  ASSERT_EQ(kCurves.size(), static_cast<size_t>(Ease::InOutFlash) + 1) << "a curve is missing from the table";
  const float us[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (const CurveRow& row : kCurves)
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(Evaluate(row.ease, us[i], 1.0f, DefaultS(row.ease), 0.0f), row.at[i], 1e-4f)
          << EaseName(row.ease) << " at u = " << us[i];
}

// With d = 2 and u = 0.6 the first call gets t = 1.2 and must match t = 0.6 with d = 1. The period
// is left to its default so that it can grow with d; a fixed one would change the elastic shapes.
TEST(EaseE10, CurvesDependOnlyOnTheTimeFraction) {
  // Two seconds at t = 1.5 is the same point as one second at t = 0.75 (the elastic period scales
  // with the length too).
  for (const CurveRow& row : kCurves)
    for (float u : {0.1f, 0.25f, 0.6f, 0.75f, 0.9f})
      EXPECT_NEAR(Evaluate(row.ease, 2.0f * u, 2.0f, DefaultS(row.ease)),
                  Evaluate(row.ease, u, 1.0f, DefaultS(row.ease)), 1e-4f)
          << EaseName(row.ease) << " at u = " << u;
}

TEST(EaseE10, ListedCheckValues) {
  struct Check {
    Ease ease;
    float t, s, p, expected;
  };
  const float s = kDefaultOvershoot;
  // With s = 3 a Flash splits the time into thirds: up to 1 at 1/3, down to 0 at 2/3, up to 1
  // again at the end. An odd count therefore ends at 1 and an even one at 0, as the InFlash rows
  // with s = 2 show. Those also square the progress within a step: t = 0.25 is halfway up the
  // first flash, and 0.5 squared is 0.25.
  const std::vector<Check> checks = {
      {Ease::InBack, 0.25f, s, 0, -0.0641f},  {Ease::InBack, 0.5f, s, 0, -0.0877f},
      {Ease::InBack, 0.75f, s, 0, 0.1826f},   {Ease::OutCubic, 0.25f, s, 0, 0.5781f},
      {Ease::OutCubic, 0.5f, s, 0, 0.875f},   {Ease::InExpo, 0.5f, s, 0, 0.03125f},
      {Ease::InExpo, 0.75f, s, 0, 0.1768f},   {Ease::OutElastic, 0.1f, s, 0, 1.846f},
      {Ease::OutElastic, 0.2f, s, 0, 0.827f}, {Ease::OutElastic, 0.5f, s, 0, 0.978f},
      {Ease::Flash, 1.0f / 6, 3, 0, 0.5f},    {Ease::Flash, 1.0f / 3, 3, 0, 1.0f},
      {Ease::Flash, 0.5f, 3, 0, 0.5f},        {Ease::Flash, 2.0f / 3, 3, 0, 0.0f},
      {Ease::Flash, 1.0f, 3, 0, 1.0f},        {Ease::InFlash, 0.25f, 2, 0, 0.25f},
      {Ease::InFlash, 0.5f, 2, 0, 1.0f},      {Ease::InFlash, 0.75f, 2, 0, 0.25f},
      {Ease::InFlash, 1.0f, 2, 0, 0.0f},
  };
  // Some listed values are rounded to three decimals, so the tolerance is 1e-3, wider than the
  // table's 1e-4.
  for (const Check& c : checks)
    EXPECT_NEAR(Evaluate(c.ease, c.t, 1.0f, c.s, c.p), c.expected, 1e-3f)
        << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseE10, OutElasticPeaksNearOnePointEightSeven) {
  float peak = 0;
  // The peak, about 1.867, lies near u = 0.09. The curve is flat there, so samples 0.001 apart
  // lose next to nothing of its height.
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(Ease::OutElastic, i / 1000.0f, 1.0f));
  EXPECT_NEAR(peak, 1.87f, 0.01f);
}

TEST(EaseE10, ElasticBelowUnitAmplitudeUsesAQuarterPeriodShift) {
  // s < 1: A = 1, sigma = P/4, so at u = 0.1 (d = 1, P = 0.3): 2^-1 * sin((0.1 - 0.075) * 2pi / 0.3) + 1.
  const float expected = 0.5f * std::sin((0.1f - 0.075f) * 2.0f * 3.14159265f / 0.3f) + 1.0f;
  // The sine's argument comes to pi / 6, so the expected value is 0.5 * 0.5 + 1 = 1.25.
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.1f, 1.0f, 0.5f), expected, 1e-4f);
  // An explicit period replaces 0.3 d.
  const float withPeriod = 0.5f * std::sin((0.1f - 0.125f) * 2.0f * 3.14159265f / 0.5f) + 1.0f;
  // With p = 0.5 the shift is a quarter of that, 0.125. Time 0.1 lies before it, so the sine turns
  // negative and the result drops to about 0.845.
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.1f, 1.0f, 0.5f, 0.5f), withPeriod, 1e-4f);
}

TEST(EaseE10, FlashPowerBendsTheSteps) {
  struct Row {
    float flashes, power, t, expected;
  };
  // In the notes below, n is the step number counted from 1, A the number of flashes, P the power
  // and c an offset added last. First row: t = 1/6 is halfway up step 1, so the plain value is
  // 0.5; shrinking it by P n / A = 1/6 gives 0.4167, and c = 1/3 lifts it to 0.75. With a negative
  // power the factor is 1 - |P| (1 - n / A), so the last step, where n = A, keeps its full height.
  const std::vector<Row> rows = {
      // P > 0, three flashes (odd): beta = 0 becomes 1, so c = n / 3.
      {3, 0.5f, 1.0f / 6, 0.75f},
      {3, 0.5f, 0.5f, 1.0f},
      {3, 0.5f, 2.0f / 3, 2.0f / 3},
      // P > 0, two flashes: beta = 0, the steps shrink by P n / A.
      {2, 0.5f, 0.25f, 0.375f},
      {2, 0.5f, 0.5f, 0.75f},
      {2, 0.5f, 0.75f, 0.25f},
      // P > 0 with a fraction of a flash: beta = 0.5.
      {2.5f, 0.5f, 0.1f, 0.4f},
      {2.5f, 0.5f, 0.5f, 0.85f},
      // P < 0: the steps grow toward the end.
      {3, -0.5f, 1.0f / 6, 1.0f / 3},
      {3, -0.5f, 0.5f, 5.0f / 12},
      {3, -0.5f, 1.0f, 1.0f},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(Evaluate(Ease::Flash, r.t, 1.0f, r.flashes, r.power), r.expected, 1e-4f)
        << r.flashes << " flashes, power " << r.power << ", t " << r.t;
}

// With t and d both 0 the fraction t / d has no value, so the curves must settle on the end value
// 1. The comparison is exact, and s and p stay at their defaults.
TEST(EaseE10, NoLengthReadsAsTheEnd) {
  for (const CurveRow& row : kCurves) EXPECT_EQ(Evaluate(row.ease, 0.0f, 0.0f), 1.0f) << EaseName(row.ease);
}
