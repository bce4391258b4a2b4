// The command line: every option, and a clear refusal of anything malformed.
#include <gtest/gtest.h>

#include "app/Options.h"

using app::ParseOptions;

// All the options go through one call, so they must also be accepted together. --screenshot is
// valid here because --frames gives the run a length.
TEST(Options, ReadsEveryOption) {
  auto r = ParseOptions({"--headless", "--frames", "30", "--data-dir", "/tmp/x", "--scene", "Level 3", "--window",
                         "720x1280", "--screenshot", "out.png", "--seed", "9", "--autoplay", "4"});
  // Stops the test on a refusal, since the lines below dereference values that only a successful
  // parse fills in.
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
    // A fragment the error must contain, so the wording around it can change freely.
    const char* mentions;
  };
  // The two upper limits agree at 60 frames a second: 86400 s * 60 = 5184000 frames, so 5184001 is
  // the first count refused.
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
  };
  for (const auto& c : cases) {
    auto r = ParseOptions(c.args);
    // Input that is wrongly accepted leaves the error empty; the fragment is then not found and
    // the case fails.
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}
