// JsonText: JSON text read from files the player or a tool may have changed, with a nesting limit.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Deeper nesting than any scene, template or record of the game needs; what is deeper is refused
// before it is parsed, so no reader that walks the tree can run out of stack.
constexpr int kMaxJsonDepth = 128;

// The deepest nesting of arrays and objects in the text (strings are skipped).
int JsonNestingDepth(std::string_view text);

// Parses the text; nothing, with the problem in error, when it is not valid JSON or is nested
// deeper than kMaxJsonDepth. The problem is one line: "not valid JSON (at byte 12, line 2,
// column 3: ...)" with the parser's own words, or "nested N levels deep (at most 128)".
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

}  // namespace engine
