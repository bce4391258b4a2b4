// Level tracks: the text form reads back to the same segments, and broken files are refused with
// the file and line of the problem.
#include <gtest/gtest.h>

#include <string>

#include "game/autoplay/LevelTrack.h"

namespace {

// Checks the text form of a level track in both directions. A track built in memory is written,
// parsed back and expanded into one input pair per frame, and must match the original. Malformed
// texts must be refused with a message that tells where or what the problem is.
TEST(LevelTrack, WritesAndReadsBackTheSameTrack) {
  LevelTrack t;
  t.scene = "LevelRescue 3";
  t.pets = 3;
  // Equal inputs pushed in a row are merged into one segment, so the 5 + 3 + 1 pushes make three
  // segments and nine frames.
  for (int i = 0; i < 5; ++i) t.Push(0, 0);
  // Both values are exact binary fractions (89/256 and -15/16), so the comparisons after the round
  // trip can be exact.
  for (int i = 0; i < 3; ++i) t.Push(0.34765625f, -0.9375f);
  t.Push(-1, 0);
  ASSERT_EQ(t.segments.size(), 3u);
  EXPECT_EQ(t.Frames(), 9);

  std::string error;
  // The file name is passed just to label errors; the text comes from memory.
  auto back = LevelTrack::Parse(t.Write(), "x.track", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->scene, "LevelRescue 3");
  // The result was never set above, so this also fixes Win as the default.
  EXPECT_EQ(back->result, LevelResult::Win);
  EXPECT_EQ(back->pets, 3);
  EXPECT_EQ(back->segments, t.segments);
  const auto frames = back->Expand();
  ASSERT_EQ(frames.size(), 9u);
  // Frames 0 to 4 come from the first segment, 5 to 7 from the second and 8 from the third.
  EXPECT_EQ(frames[5], std::make_pair(0.34765625f, -0.9375f));
  EXPECT_EQ(frames[8], std::make_pair(-1.0f, 0.0f));
}

TEST(LevelTrack, NamesItsFileAfterTheScene) {
  // The space becomes an underscore and the extension is added.
  EXPECT_EQ(LevelTrack::FileName("Level 12"), "Level_12.track");
  EXPECT_EQ(LevelTrack::FileName("LevelBonus 3"), "LevelBonus_3.track");
}

struct BadTrack {
  // Becomes part of the test's name, so it must be unique in the list and made of letters, digits
  // and underscores.
  const char* name;
  const char* text;
  const char* problem;  // part of the error, with its line
};

class LevelTrackErrors : public ::testing::TestWithParam<BadTrack> {};

TEST_P(LevelTrackErrors, RefusesWithTheLineOfTheProblem) {
  std::string error;
  EXPECT_FALSE(LevelTrack::Parse(GetParam().text, "bad.track", &error));
  // Looks for a fragment, so a message may say more than the table does.
  EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTrackErrors,
    ::testing::Values(
        BadTrack{"NoScene", "result: win\n---\n1 0 0\n", "bad.track:3: missing 'scene:'"},
        BadTrack{"NoSegmentsMarker", "scene: Level 1\n", "missing '---'"},
        BadTrack{"UnknownKey", "scene: Level 1\nspeed: 3\n---\n", "bad.track:2: unknown header key 'speed'"},
        BadTrack{"BadResult", "scene: Level 1\nresult: draw\n---\n", "bad.track:2: result is win or lose"},
        BadTrack{"ZeroFrames", "scene: Level 1\n---\n0 0 0\n", "bad.track:3: frames must be a positive"},
        BadTrack{"AxisOutOfRange", "scene: Level 1\n---\n4 1.5 0\n",
                 "bad.track:3: horizontal must be in [-1, 1]"},
        BadTrack{"MissingAxis", "scene: Level 1\n---\n4 1\n",
                 "bad.track:3: a segment is 'frames horizontal vertical'"},
        BadTrack{"FrameCountDisagrees", "scene: Level 1\nframes: 5\n---\n4 0 1\n",
                 "the header says 5 frames"},
        // Counts that would overflow the total or expand into gigabytes.
        BadTrack{"SegmentsOverflowTheTotal", "scene: Level 1\n---\n2147483647 0 1\n2147483647 0 0\n",
                 "bad.track:3: the track is longer than 216000 frames"},
        BadTrack{"HugeDeclaredCount", "scene: Level 1\nframes: 2147483647\n---\n1 0 0\n",
                 "bad.track:2: frames is a whole number up to 216000"},
        BadTrack{"NotANumber", "scene: Level 1\n---\n4 nan 0\n",
                 "bad.track:3: horizontal must be in [-1, 1]"},
        BadTrack{"LoneCarriageReturns", "scene: Level 1\r---\r4 0 2\r",
                 "bad.track:3: vertical must be in [-1, 1]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
