// Options: the tiptoe command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::optional<int> frames;              // stop after this many frames
  std::optional<double> seconds;          // stop after this many (simulated in headless runs) seconds
  std::string dataDir;                    // save folder; default: the platform's preference folder
  std::string scene;                      // start in this scene instead of build index 0
  std::string assetsDir;                  // default: the source tree's assets folder
  int windowWidth = 0, windowHeight = 0;  // 0: a portrait window that fits the screen
  std::string screenshot;                 // PNG written from the last frame when the run ends
  std::optional<int> autoplay;            // play the next N levels of the save with their winning tracks
  std::string remoteConfig;  // remote configuration file; default: remote_config.json in the data folder
  unsigned long long seed = 12345;
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
