// WindowShots: what the screenshot tests share: running the test again under xvfb-run, one process
// a window size, and telling a saved picture from a blank one.
#pragma once

#include <stb/stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "tests/support/Xvfb.h"

namespace testsupport {

// Whether this process has a display to open windows on.
inline bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

inline bool HaveXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

inline std::string SizeName(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Runs this test program again under xvfb-run for the tests matching `filter`, once for each size with
// TIPTOE_SHOT_SIZE naming it (one window a process: the game never opens a second one, and a second GL
// context in one process would have to upload again textures whose pixels were let go). Each run's
// output goes to `<logStem>_<size>.log` in `logDir`. Returns the size of the first run that failed, or
// nothing.
inline std::string RerunEachSizeUnderXvfb(const std::string& filter,
                                          std::span<const std::pair<int, int>> sizes,
                                          const std::filesystem::path& logDir, const std::string& logStem) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  for (auto [w, h] : sizes) {
    const std::string size = SizeName(w, h);
    const std::string log = (logDir / (logStem + "_" + size + ".log")).string();
    const std::string command = "SDL_AUDIODRIVER=dummy TIPTOE_SHOT_SIZE=" + size + " " +
                                XvfbRun("2048x2048x24") + " '" + self + "' --gtest_filter=" + filter +
                                " > '" + log + "' 2>&1";
    if (std::system(command.c_str()) != 0) return size;
  }
  return "";
}

// In a run started by RerunEachSizeUnderXvfb: whether this run draws the size (every size otherwise).
inline bool ShotSizeWanted(int width, int height) {
  const char* only = std::getenv("TIPTOE_SHOT_SIZE");
  return !only || !*only || SizeName(width, height) == only;
}

// The number of distinct colours in a sample of a PNG's pixels (0 when it cannot be read): a blank or
// failed picture has one or two.
inline int DistinctColours(const std::filesystem::path& file, int& width, int& height) {
  int channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) return 0;
  std::set<uint32_t> colours;
  for (int i = 0; i < width * height && colours.size() < 1000; i += 7) {
    const unsigned char* p = pixels + static_cast<size_t>(i) * 4;
    colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
  }
  stbi_image_free(pixels);
  return static_cast<int>(colours.size());
}

}  // namespace testsupport
