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

// What reading a remote configuration file found: no file there, or the file's parsed content.
struct RemoteConfigFileRead {
  bool missing = false;
  RemoteConfigFileContent content;
};

// Reads and parses the file at `path` at once, on the calling thread; an empty path is a missing
// file. Only a regular file is read: a folder, a device or a pipe is refused as damaged without a
// single byte read from it (so /dev/zero cannot fill the memory and a pipe nobody writes cannot
// stall the game), and no more than kMaxRemoteConfigFileSize bytes are read whatever size the file
// claims. Never throws, writes no log line.
RemoteConfigFileRead ReadRemoteConfigFile(const std::string& path);
