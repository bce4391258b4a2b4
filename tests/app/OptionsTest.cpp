// The command line: every option, and a clear refusal of anything malformed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/Options.h"

using app::ParseOptions;

TEST(Options, ReadsEveryOption) {
  auto r =
      ParseOptions({"--headless", "--frames", "30", "--data-dir", "/tmp/x", "--scene", "Level 3", "--window",
                    "720x1280", "--screenshot", "out.png", "--seed", "9", "--autoplay", "4"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.frames, 30);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.scene, "Level 3");
  EXPECT_EQ(r.options.windowWidth, 720);
  EXPECT_EQ(r.options.windowHeight, 1280);
  EXPECT_EQ(r.options.screenshot, "out.png");
  EXPECT_EQ(r.options.seed, 9u);
  EXPECT_EQ(*r.options.autoplay, 4);
  EXPECT_DOUBLE_EQ(*ParseOptions({"--seconds", "2.5"}).options.seconds, 2.5);
}

TEST(Options, RefusesMalformedInputWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--frames"}, "needs a value"},
      {{"--frames", "ten"}, "'ten'"},
      {{"--frames", "-3"}, "from 1 to"},
      {{"--seconds", "0"}, "above 0"},
      // A run must end: no endless, undefined or absurd lengths.
      {{"--seconds", "inf"}, "'inf'"},
      {{"--seconds", "nan"}, "'nan'"},
      {{"--seconds", "1e9"}, "at most 86400"},
      {{"--frames", "5184001"}, "from 1 to 5184000"},
      {{"--window", "800"}, "WIDTHxHEIGHT"},
      {{"--window", "10x10"}, "WIDTHxHEIGHT"},
      {{"--screenshot", "a.png"}, "--frames or --seconds"},
      {{"--autoplay", "x"}, "'x'"},
      // An empty name would be taken for no name: the run would start somewhere else unasked.
      {{"--headless", "--scene", ""}, "--scene needs a value, not an empty one"},
      {{"--headless", "--data-dir", ""}, "--data-dir needs a value"},
      {{"--headless", "--assets", ""}, "--assets needs a value"},
      // The seed is unsigned: a negative one is refused with the range, not as "not a number".
      {{"--headless", "--seed", "-1"}, "from 0 to 18446744073709551615, not '-1'"},
      {{"--headless", "--seed", "18446744073709551616"}, "not '18446744073709551616'"},
  };
  for (const auto& c : cases) {
    auto r = ParseOptions(c.args);
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

TEST(Options, TheWholeRangeOfSeedsIsAccepted) {
  for (const char* seed : {"0", "18446744073709551615"}) {
    auto r = ParseOptions({"--headless", "--seed", seed});
    EXPECT_EQ(r.error, "") << seed;
    EXPECT_EQ(std::to_string(r.options.seed), seed);
  }
}

// Without a display a window run is refused (the executable prints it with the usage and ends with
// status 2); headless runs and the help need none.
TEST(Options, AWindowRunNeedsADisplay) {
  struct SavedEnv {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<SavedEnv> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    ::unsetenv(name);
  }
  EXPECT_NE(ParseOptions({"--frames", "10"}).error.find("no display"), std::string::npos);
  EXPECT_EQ(ParseOptions({"--headless", "--frames", "10"}).error, "");
  EXPECT_EQ(ParseOptions({"--help"}).error, "");
  ::setenv("DISPLAY", ":7", 1);
  EXPECT_EQ(ParseOptions({"--frames", "10"}).error, "");
  ::unsetenv("DISPLAY");
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_EQ(ParseOptions({"--frames", "10"}).error, "") << "a video driver chosen by hand is trusted";
  for (const SavedEnv& e : saved) {
    if (e.value)
      ::setenv(e.name, e.value->c_str(), 1);
    else
      ::unsetenv(e.name);
  }
}
