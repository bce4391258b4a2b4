// RemoteConfigFile: the text of a local remote configuration file turned into its key-value pairs.
#pragma once

#include <map>
#include <string>
#include <string_view>

// The file holds one JSON object; each member is a key, and its value a text, a number or
// true/false, held as text as a remote configuration service holds it ("12", "true", "0.5").
struct RemoteConfigFileContent {
  std::map<std::string, std::string> values;
  // Empty when the text was good; otherwise what is wrong with it (and `values` is empty).
  std::string error;
};

// The largest file the game reads, in bytes; a larger one is refused as damaged.
inline constexpr size_t kMaxRemoteConfigFileSize = 1 << 20;

// Never throws; takes any bytes.
RemoteConfigFileContent ParseRemoteConfigText(std::string_view text);
