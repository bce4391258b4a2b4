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
    error =
        "nested " + std::to_string(depth) + " levels deep (at most " + std::to_string(kMaxJsonDepth) + ")";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 2, column 3: syntax error ..." keeps
    // its position and reason, without the library's tag.
    std::string what = e.what();
    if (const size_t tag = what.find("] ");
        what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
      what.erase(0, tag + 2);
    if (what.rfind("parse error at ", 0) == 0) what.erase(0, 15);
    // The parser quotes the bytes it read last; a file of binary junk must not put raw bytes into
    // the log line, so anything outside printable ASCII is shown as \xNN.
    std::string shown;
    for (const char c : what) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x20 && b < 0x7f) {
        shown += c;
      } else {
        static const char kHex[] = "0123456789abcdef";
        shown += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
      }
    }
    error = "not valid JSON (at byte " + std::to_string(e.byte) + ", " + shown + ")";
    return std::nullopt;
  }
}

}  // namespace engine
