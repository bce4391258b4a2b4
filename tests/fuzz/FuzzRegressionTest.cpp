// Every input the fuzzers ever found a fault with (fuzz/regressions/<target>/), and every seed kept
// beside them, replayed through the same body the fuzzer runs: none may crash, throw or break a
// promise again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzBodies.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFuzz = fs::path(TIPTOE_ASSETS_DIR).parent_path() / "fuzz";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FuzzRegressions, EveryKeptInputPassesItsLoader) {
  int replayed = 0;
  for (const fuzz::Target& target : fuzz::kTargets) {
    for (const char* kept : {"regressions", "seeds"}) {
      const fs::path folder = kFuzz / kept / target.name;
      if (!fs::is_directory(folder)) continue;
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = ReadAll(entry.path());
        EXPECT_NO_THROW(target.body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        ++replayed;
      }
    }
  }
  EXPECT_GT(replayed, 0) << "no kept inputs under " << kFuzz;
}

// The bodies themselves take the empty input and plain garbage.
TEST(FuzzRegressions, EveryBodyTakesEmptyAndGarbageInput) {
  const std::vector<std::string> inputs = {"", std::string(1, '\0'), "\xff\xfe{[\"", std::string(300, '[')};
  for (const fuzz::Target& target : fuzz::kTargets)
    for (const std::string& input : inputs) {
      SCOPED_TRACE(target.name);
      EXPECT_NO_THROW(target.body(reinterpret_cast<const uint8_t*>(input.data()), input.size()));
    }
}

}  // namespace
