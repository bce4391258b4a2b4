// The game's generated sounds (assets/Sounds, written by tools/soundgen): each loads, is short,
// does not clip, and the two loops join without a jump.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
struct SoundCase {
  const char* file;
  bool loop;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.file; }
class GameSound : public ::testing::TestWithParam<SoundCase> {};
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Assets, GameSound,
    ::testing::Values(SoundCase{"theme", true}, SoundCase{"button", false}, SoundCase{"step", false},
                      SoundCase{"door", false}, SoundCase{"electric", true}, SoundCase{"shock1", false},
                      SoundCase{"shock2", false}, SoundCase{"shock3", false}, SoundCase{"eat", false},
                      SoundCase{"meow1", false}, SoundCase{"meow2", false}, SoundCase{"lose", false},
                      SoundCase{"win1", false}, SoundCase{"win2", false}, SoundCase{"teleport", false},
                      SoundCase{"coin", false}, SoundCase{"chest", false}, SoundCase{"explosion", false}),
    [](const auto& info) { return std::string(info.param.file); });

TEST_P(GameSound, LoadsShortAndUnclipped) {
  LogCapture log;
  auto clip = AudioClip::Load(std::string(TIPTOE_ASSETS_DIR) + "/Sounds/" + GetParam().file + ".wav");
  ASSERT_FALSE(clip->Empty()) << "run soundgen to write the game's sounds";
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_GT(clip->Length(), 0.05);
  EXPECT_LE(clip->Length(), 4.5);
  float peak = 0;
  for (float s : clip->Samples()) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.3f);   // audible
  EXPECT_LT(peak, 0.95f);  // headroom for several sounds at once
  const auto& s = clip->Samples();
  if (GetParam().loop) {
    EXPECT_LT(std::abs(s[s.size() - 2] - s[0]), 0.75f);  // the loop's seam is no louder than its own edges
  } else {
    EXPECT_LT(std::abs(s.front()), 0.01f);  // one-shots start and end at rest: no click
    EXPECT_LT(std::abs(s.back()), 0.01f);
  }
}
