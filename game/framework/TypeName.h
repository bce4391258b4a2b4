// TypeName: the compile-time full and short names of a type, for keys, log lines and resource paths.
#pragma once

#include <cstddef>
#include <string_view>

namespace Vantrel {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
  // GCC: "... [with T = Ns::Name; ...]", Clang: "... [T = Ns::Name]".
  std::string_view text = __PRETTY_FUNCTION__;
  const std::size_t start = text.find("T = ") + 4;
  const std::size_t end = text.find_first_of(";]", start);
  return text.substr(start, end - start);
}

// Drops the namespaces and enclosing classes, but not those inside template arguments.
constexpr std::string_view StripScopes(std::string_view name) {
  int depth = 0;
  std::size_t cut = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
  }
  return name.substr(cut);
}
}  // namespace detail

// The type's full name with its namespaces ("Vantrel::EventKey::EndGame").
template <class T>
inline constexpr std::string_view kTypeName = detail::RawTypeName<T>();

// The type's own name without namespaces or enclosing classes ("EndGame").
template <class T>
inline constexpr std::string_view kShortTypeName = detail::StripScopes(kTypeName<T>);

}  // namespace Vantrel
