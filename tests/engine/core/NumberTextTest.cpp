// Number text: the shortest round-trip form and the strict reading, checked against the standard
// library's std::to_chars and std::from_chars where it has them (the desktop build).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <version>

#include "engine/core/NumberText.h"

using engine::ParseNumber;
using engine::ShortestText;

namespace {

// Checks that numbers turn into their shortest text and that text is read back strictly. Samples
// are built from random bit patterns and from plain decimals, then sent through ShortestText and
// ParseNumber, and must return as the same value. Tables of fixed cases pin the exact spelling and
// list which texts are refused. Where the standard library can print floats, the same samples are
// also compared with its output character by character.
template <class T>
T FromBits(std::uint64_t bits) {
  T v;
  // A float takes the low 32 bits of the pattern and a double takes all 64. Copying the bytes is
  // the defined way to reinterpret them; a pointer cast would break the aliasing rules.
  if constexpr (sizeof(T) == 4) {
    const auto b = static_cast<std::uint32_t>(bits);
    std::memcpy(&v, &b, sizeof v);
  } else {
    std::memcpy(&v, &bits, sizeof v);
  }
  return v;
}

// Values of every size: random bit patterns (all exponents, denormals, infinities, NaNs) and
// short decimals such as designers type.
template <class T>
std::vector<T> Samples() {
  // The seed is fixed, so a failing sample turns up again on the next run.
  std::mt19937_64 bits(20240601);
  std::vector<T> out;
  for (int i = 0; i < 20000; ++i) out.push_back(FromBits<T>(bits()));
  // Eighths from -250 to 250 are exact in binary, while the hundredths in the next loop, 0 to
  // 19.99, mostly are not and so test the rounding.
  for (int i = -2000; i <= 2000; ++i) out.push_back(static_cast<T>(i) / static_cast<T>(8));
  for (int i = 0; i < 2000; ++i) out.push_back(static_cast<T>(i) * static_cast<T>(0.01));
  for (T v : {T(0), -T(0), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
              std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::lowest(), T(1e20), T(1e-5),
              T(123456789)})
    out.push_back(v);
  return out;
}

}  // namespace

TEST(NumberText, ShortestTextOfKnownValues) {
  struct Case {
    double v;
    const char* asFloat;
    const char* asDouble;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The shorter of plain and exponent form wins, and plain wins a tie: 0.0001 has six characters
  // against five for 1e-04, but 0.001 ties with 1e-03 and stays plain. Plain integers show their
  // exact digits, not zeros as padding: the float nearest 123456789 is 123456792, and that is what
  // gets printed.
  for (const Case& c : {Case{900, "900", "900"},
                        Case{12.5, "12.5", "12.5"},
                        Case{0.1, "0.1", "0.1"},
                        Case{-3, "-3", "-3"},
                        Case{0, "0", "0"},
                        Case{-0.0, "-0", "-0"},
                        Case{1e20, "1e+20", "1e+20"},
                        Case{1e-5, "1e-05", "1e-05"},
                        Case{0.0001, "1e-04", "1e-04"},
                        Case{0.001, "0.001", "0.001"},
                        Case{123456, "123456", "123456"},
                        Case{1.0 / 3, "0.33333334", "0.3333333333333333"},
                        Case{inf, "inf", "inf"},
                        Case{-inf, "-inf", "-inf"},
                        Case{std::nan(""), "nan", "nan"},
                        Case{16777216, "16777216", "16777216"},
                        Case{1e7, "1e+07", "1e+07"},
                        Case{1.5e10, "1.5e+10", "1.5e+10"},
                        Case{-5858136576.0, "-5858136576", "-5858136576"},
                        Case{1e6, "1e+06", "1e+06"},
                        Case{123456789, "123456792", "123456789"}}) {
    // The float overload has to find the shortest digits for a float. Widened to a double first,
    // 0.1f would print as 0.10000000149011612.
    EXPECT_EQ(ShortestText(static_cast<float>(c.v)), c.asFloat) << c.v;
    EXPECT_EQ(ShortestText(c.v), c.asDouble) << c.v;
  }
}

TEST(NumberText, ShortestTextReadsBackToTheSameValue) {
  for (float v : Samples<float>()) {
    // A NaN is unequal to itself, so the comparison below could not hold for it.
    if (std::isnan(v)) continue;
    float back = 1;
    ASSERT_TRUE(ParseNumber(ShortestText(v), back)) << ShortestText(v);
    // Equality treats -0 and 0 as the same, so the sign bit is compared separately to catch a lost
    // minus.
    ASSERT_EQ(std::signbit(back), std::signbit(v));
    ASSERT_EQ(back, v) << ShortestText(v);
  }
  for (double v : Samples<double>()) {
    if (std::isnan(v)) continue;
    double back = 1;
    ASSERT_TRUE(ParseNumber(ShortestText(v), back)) << ShortestText(v);
    ASSERT_EQ(back, v) << ShortestText(v);
  }
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the standard library prints floats itself, the text is exactly its text.
template <class T>
void ExpectSameAsToChars() {
  for (T v : Samples<T>()) {
    char buf[128];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    ASSERT_EQ(ec, std::errc());
    if (std::isnan(v)) continue;  // the library prints a NaN's sign bit; no number of ours has one
    // to_chars writes no terminating zero, so the string is built from the start and end pointers.
    ASSERT_EQ(ShortestText(v), std::string(buf, end));
  }
}
TEST(NumberText, ShortestTextIsTheStandardLibrarysText) {
  ExpectSameAsToChars<float>();
  ExpectSameAsToChars<double>();
}
#endif

TEST(NumberText, ParseNumberReadsTheGeneralFormOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Accepted are a leading minus, a missing digit group on one side of the point, an exponent with
  // or without a sign, and infinity by name. Refused are a leading plus, spaces, hex, an
  // unfinished exponent and trailing characters. 1e999 and 1e-999 are refused as out of range
  // instead of becoming infinity or zero.
  for (const Case& c : {Case{"12.5", true, 12.5},      Case{"-3", true, -3},    Case{"0.1", true, 0.1},
                        Case{".5", true, 0.5},         Case{"5.", true, 5},     Case{"1e3", true, 1000},
                        Case{"1E-2", true, 0.01},      Case{"2e+2", true, 200}, Case{"inf", true, inf},
                        Case{"-Infinity", true, -inf}, Case{"007", true, 7},    Case{"", false, 0},
                        Case{"-", false, 0},           Case{".", false, 0},     Case{"+1", false, 0},
                        Case{" 1", false, 0},          Case{"1 ", false, 0},    Case{"0x10", false, 0},
                        Case{"1e", false, 0},          Case{"1e+", false, 0},   Case{"1.2.3", false, 0},
                        Case{"abc", false, 0},         Case{"infx", false, 0},  Case{"1e999", false, 0},
                        Case{"1e-999", false, 0},      Case{"1,5", false, 0}}) {
    // 42 is the value of no case in the table, so a failed read that still wrote something shows
    // up.
    double d = 42;
    EXPECT_EQ(ParseNumber(c.text, d), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(d, c.ok ? c.value : 42) << "a failed read leaves the value alone: " << c.text;
    float f = 42;
    EXPECT_EQ(ParseNumber(c.text, f), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(f, c.ok ? static_cast<float>(c.value) : 42.0f) << c.text;
  }
  double d = 0;
  EXPECT_TRUE(ParseNumber("nan", d));
  EXPECT_TRUE(std::isnan(d));
  float f = 0;
  // The largest float is about 3.4e38, so 1e39 fails for a float and succeeds for a double.
  EXPECT_FALSE(ParseNumber("1e39", f)) << "beyond a float's range";
  EXPECT_TRUE(ParseNumber("1e39", d));
  // A float is read directly, not through a double: this text lies halfway between two floats
  // only once rounded to a double first.
  EXPECT_TRUE(ParseNumber("1.00000005960464477550", f));
  // The halfway point between 1 and the next float is 1.000000059604644775390625, and the text
  // lies just above it, so the next float is right. A double would round the text to exactly
  // halfway, and the tie would then go to the even neighbour, 1.0.
  EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
}
