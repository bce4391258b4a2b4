// JsonText: a bracket count outside strings, then the ordinary parser.
#include "engine/core/JsonText.h"

namespace engine {

// One pass without recursion, so deep input costs no stack. For [{"a":"]"}] the depth goes 1, 2,
// skips the quoted bracket, then returns to 0, and the result is 2.
int JsonNestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is passed over, so \" does not end the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stopping at 0 keeps stray closing brackets from hiding nesting that follows them. Bracket
      // kinds are not matched here; the parser rejects a mismatch.
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error) {
  if (const int depth = JsonNestingDepth(text); depth > kMaxJsonDepth) {
    error = "nested " + std::to_string(depth) + " levels deep (at most " +
            std::to_string(kMaxJsonDepth) + ")";
    return std::nullopt;
  }
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  return doc;
}

}  // namespace engine
