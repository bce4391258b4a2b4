// NumberText: floating-point numbers to and from text, the same on every standard library.
//
// Both builds must print and read numbers alike (a float prints the shortest digits that read back
// to the same value), but not every standard library has floating-point std::to_chars and
// std::from_chars (libc++ 13, the browser build's, has neither). These give the same text as
// std::to_chars(first, last, value) and read what std::from_chars(first, last, value) reads, on
// top of the C library's exactly rounded printf and strtod.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The shortest digits that read back to `value`, plain or in scientific notation ("1e+20"),
// whichever is shorter (plain on a tie), as std::to_chars without a format: "900", "12.5", "0.1",
// "-0", "1e-05", "inf", "-inf", "nan".
std::string ShortestText(float value);
std::string ShortestText(double value);

// Reads the whole of `text` as a number in std::from_chars' general form: an optional minus, digits
// with an optional point and fraction, an optional exponent ("e" or "E", a sign, digits), or "inf",
// "infinity", "nan" (any case). No blanks, no plus sign, no hexadecimal. False, and `out` left
// alone, when the text is anything else or its value is beyond the type's range.
bool ParseNumber(std::string_view text, float& out);
bool ParseNumber(std::string_view text, double& out);

}  // namespace engine
