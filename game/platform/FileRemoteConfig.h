// FileRemoteConfig: the remote configuration service of desktop and headless runs, read from a JSON file.
#pragma once

#include <string>

#include "game/platform/FetchedRemoteConfig.h"

// Stands in for the remote service: the dependencies are always there, a fetch reads the file at
// once (no thread: ReadRemoteConfigFile reads only a regular file, at most 1 MiB) and delivers its
// result on the main thread `latencySeconds` later (a delayed call, on unscaled time), so a run
// delivers on the same frame each time (at once when no runtime is running). A missing file is a
// fetch without values; a damaged one, or anything but a regular file, is one error line naming
// the file and what is wrong, and a failed fetch. An empty path means there is no file.
class FileRemoteConfig final : public FetchedRemoteConfig {
 public:
  explicit FileRemoteConfig(std::string path, double latencySeconds = 0.25);

  const std::string& Path() const { return Source(); }
};
