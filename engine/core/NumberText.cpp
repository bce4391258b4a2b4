// NumberText: shortest round-trip printing and strict reading of floating-point numbers.
#include "engine/core/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }
double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }

template <class T>
std::string Shortest(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits that read back to the same value. printf rounds exactly, so the
  // first precision that round-trips also gives the nearest such digits.
  char sci[64];
  for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (ReadBack(sci, value) == value) break;
  }
  // "-d.ddde-05": the sign, the digits without the point, and the exponent.
  std::string_view s(sci);
  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  const std::size_t e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  const int count = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  scientific += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);

  std::string plain;
  if (exponent < 0) {
    plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 > count) {
    // A whole number past its shortest digits: zeros would take as many places as the exact
    // digits, so the exact ones are written (the nearest text of that length).
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(negative ? -value : value));
    plain = whole;
  } else if (exponent + 1 == count) {
    plain = digits;
  } else {
    plain = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  const std::string& best = scientific.size() < plain.size() ? scientific : plain;
  return negative ? "-" + best : best;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool SameLetters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  return true;
}

// True when `text` is a number in the general form (see the header).
bool WellFormed(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (SameLetters(text, "inf") || SameLetters(text, "infinity") || SameLetters(text, "nan")) return true;
  std::size_t i = 0, mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

float Read(const char* text, char** end, float) { return std::strtof(text, end); }
double Read(const char* text, char** end, double) { return std::strtod(text, end); }

template <class T>
bool Parse(std::string_view text, T& out) {
  if (!WellFormed(text)) return false;
  const std::string copy(text);  // strtod wants the text to end in a zero
  char* end = nullptr;
  errno = 0;
  const T value = Read(copy.c_str(), &end, T{});
  if (end != copy.c_str() + copy.size()) return false;
  // Beyond the range: an overflow, or a value that is not 0 read as 0 (a denormal is a value).
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
  out = value;
  return true;
}

}  // namespace

std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }
bool ParseNumber(std::string_view text, float& out) { return Parse(text, out); }
bool ParseNumber(std::string_view text, double& out) { return Parse(text, out); }

}  // namespace engine
