// RandomTest: a seed gives the same draws on every build. The expected numbers are fixed here (they are
// what the desktop build has always drawn, so stored winning tracks keep their meaning); a build whose
// arithmetic drifts, on another standard library or processor, fails on the first differing draw.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/core/Random.h"

namespace {

using engine::Random;

TEST(Random, H4DrawsForASeedAreFixed) {
  Random r(2027);
  // Integers in [a, b), b excluded.
  for (int expected : {6, 3, 2, 6, 1, 0, 0, 4}) EXPECT_EQ(r.Range(0, 10), expected);
  for (int expected : {43, 49, -24, -7}) EXPECT_EQ(r.Range(-50, 50), expected);
  // Floats in [a, b].
  for (float expected : {-0.448673129f, 0.605998635f, -0.194536805f, -0.677987695f})
    EXPECT_FLOAT_EQ(r.Range(-1.0f, 1.0f), expected);
  // Doubles in [0, 1).
  for (double expected : {0.82691138766380856, 0.54786687334737483, 0.62488626737061259})
    EXPECT_DOUBLE_EQ(r.Unit(), expected);
  std::vector<int> order(10);
  std::iota(order.begin(), order.end(), 0);
  r.Shuffle(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{3, 0, 6, 5, 9, 4, 2, 7, 1, 8}));
  EXPECT_EQ(r.Next(), 8940889877234979744u);
}

TEST(Random, H4RangesKeepTheirEnds) {
  struct Case {
    int a, b;
  };
  Random r(7);
  for (Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 3}, Case{-2147483647 - 1, 2147483647}, Case{10, 13}}) {
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 4000; ++i) {
      const int v = r.Range(c.a, c.b);
      ASSERT_GE(v, c.a) << c.a << ".." << c.b;
      ASSERT_LT(v, c.b) << c.a << ".." << c.b;
      sawLow |= v == c.a;
      sawHigh |= v == c.b - 1;
    }
    if (static_cast<long long>(c.b) - c.a <= 6) {
      EXPECT_TRUE(sawLow && sawHigh) << c.a << ".." << c.b;
    }
  }
  // An empty or reversed range gives its first end, a reversed float range is put in order.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  const float f = r.Range(2.0f, 1.0f);
  EXPECT_GE(f, 1.0f);
  EXPECT_LE(f, 2.0f);
  EXPECT_EQ(r.Below(0), 0u);
  EXPECT_EQ(r.Below(1), 0u);
  EXPECT_FALSE(r.Chance(0.0));
  EXPECT_TRUE(r.Chance(1.0));
}

TEST(Random, ShuffleKeepsEveryElementAndReseedingRepeats) {
  for (int n : {0, 1, 2, 3, 4, 7, 64}) {
    std::vector<int> a(static_cast<size_t>(n)), b;
    std::iota(a.begin(), a.end(), 0);
    Random r(n);
    r.Shuffle(a.begin(), a.end());
    b = a;
    std::sort(b.begin(), b.end());
    std::vector<int> sorted(static_cast<size_t>(n));
    std::iota(sorted.begin(), sorted.end(), 0);
    EXPECT_EQ(b, sorted) << n;
    std::vector<int> again(static_cast<size_t>(n));
    std::iota(again.begin(), again.end(), 0);
    r.SetSeed(n);
    r.Shuffle(again.begin(), again.end());
    EXPECT_EQ(again, a) << n;
  }
}

}  // namespace
