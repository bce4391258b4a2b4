// RemoteConfig: the typed reads of a remote value and the names of the dependency states.
#include "game/platform/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// Turns the text of a configuration value into a boolean or a whole number, giving nullopt where
// the text does not fit. The readers first trim surrounding blanks through a view, without
// copying. Both integer widths share one template, so they accept the same spelling and differ
// only in range.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  text = Trimmed(text);
  // from_chars takes a minus sign but no plus, so a leading plus is removed by hand. Without the
  // second check "+-5" would then read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12abc" and "3.5" give a number but
  // leave end short of the text's end, and are refused here. A number too large for T sets ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the named states, such as one cast from an integer.
  return "Unknown";
}

std::optional<bool> ConfigValue::BooleanValue() const {
  const std::string t = Lower(Trimmed(text_));
  if (t == "true" || t == "t" || t == "yes" || t == "y" || t == "on" || t == "1") return true;
  // Text of blanks alone is empty after trimming and so reads as false, while "2" is neither and
  // gives nullopt.
  if (t.empty() || t == "false" || t == "f" || t == "no" || t == "n" || t == "off" || t == "0") return false;
  return std::nullopt;
}

std::optional<int64_t> ConfigValue::LongValue() const { return ParseWhole<int64_t>(text_); }

// "2147483648" is one past the 32-bit range and gives nullopt here, though LongValue reads it.
std::optional<int32_t> ParseDecimalInt32(std::string_view text) { return ParseWhole<int32_t>(text); }
