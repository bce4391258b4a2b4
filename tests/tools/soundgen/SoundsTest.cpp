// The game's sounds as files: every effect is what its recipe makes today, levelled to one
// loudness, below full scale and silent at its edges; the synthesiser's tones carry nothing above
// half the sample rate; the music is long, joins itself without a seam, sits under the effects,
// and was rendered from today's score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "Recipes.h"
#include "Score.h"
#include "Synth.h"
#include "engine/audio/AudioClip.h"

using namespace soundgen;

namespace {

std::string SourceDir() {
  std::string assets = TIPTOE_ASSETS_DIR;
  return assets.substr(0, assets.size() - std::string("/assets").size());
}

std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A clip's samples as the mixer plays them, one channel (the left).
Wave Left(const engine::AudioClip& clip) {
  const std::vector<float> stereo = clip.Samples();
  Wave left(stereo.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
  return left;
}

class Effect : public ::testing::TestWithParam<Recipe> {};

}  // namespace

namespace soundgen {
void PrintTo(const Recipe& r, std::ostream* os) { *os << r.file; }
}  // namespace soundgen

namespace {}  // namespace

INSTANTIATE_TEST_SUITE_P(Recipes, Effect, ::testing::ValuesIn(Recipes()), [](const auto& info) {
  return info.param.file.substr(0, info.param.file.find('.'));
});

TEST_P(Effect, IsItsRecipeLevelledUnclippedAndQuietAtItsEdges) {
  const Recipe& recipe = GetParam();
  auto clip = engine::AudioClip::Load(std::string(TIPTOE_ASSETS_DIR) + "/Sounds/" + recipe.file);
  ASSERT_FALSE(clip->Empty()) << "run soundgen to write the game's sounds";
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_FALSE(clip->Prepared()) << "a clip in the mixer's format is read only when it plays";
  const Wave file = Left(*clip);

  // The committed file is what the recipe makes today (to the file's 16-bit rounding).
  const Wave fresh = Render(recipe);
  ASSERT_EQ(file.size(), fresh.size()) << "stale file: run soundgen";
  double worst = 0;
  for (size_t i = 0; i < fresh.size(); ++i)
    worst = std::max(worst, std::abs(static_cast<double>(file[i] - fresh[i])));
  EXPECT_LT(worst, 2.0 / 32768) << "stale file: run soundgen";

  EXPECT_NEAR(Db(ShortTermRms(file)), Db(kEffectLoudness), 2.0);
  EXPECT_LT(Peak(file), kEffectCeiling + 1.0 / 32768);  // headroom for several at once
  EXPECT_GT(clip->Length(), 0.05);
  EXPECT_LT(clip->Length(), 4.5);
  if (recipe.loop) {
    // A loop's last sample runs into its first as any two neighbours inside it do.
    double step = 0;
    for (size_t i = 1; i < file.size(); ++i)
      step = std::max(step, std::abs(static_cast<double>(file[i] - file[i - 1])));
    EXPECT_LE(std::abs(file.front() - file.back()), step);
  } else {
    // The first and last 5 ms rise from and fall to silence, never above a straight ramp.
    const int n = Frames(0.005);
    const double peak = Peak(file);
    for (int i = 0; i < n; ++i) {
      const double bound = peak * i / n + 1.0 / 32768;
      ASSERT_LE(std::abs(file[static_cast<size_t>(i)]), bound) << "click at the start, sample " << i;
      ASSERT_LE(std::abs(file[file.size() - 1 - static_cast<size_t>(i)]), bound) << "click at the end";
    }
  }
}

TEST(Synth, BandLimitedTonesHaveNoEnergyAboveHalfTheSampleRate) {
  // A 3.1 kHz tone: a naive saw's 8th to 12th harmonics (24.8-37.2 kHz) fold back to 19.3, 16.2,
  // 13.1, 10.0 and 6.9 kHz, about 20 dB under the fundamental; a band-limited one has none.
  const double f = 3100;
  for (Shape shape : {Shape::Saw, Shape::Square, Shape::Triangle}) {
    Wave w(static_cast<size_t>(kRate / 2));
    double phase = 0;
    for (float& s : w) {
      phase += f / kRate;
      s = BandLimited(shape, phase, f);
    }
    const double fundamental = PowerAt(w, f);
    ASSERT_GT(fundamental, 0.05);
    for (int k = 8; k <= 12; ++k) {
      const double alias = std::abs(kRate - k * f);
      EXPECT_LT(10 * std::log10(PowerAt(w, alias) / fundamental), -80)
          << "shape " << static_cast<int>(shape) << ", alias of harmonic " << k;
    }
    // The harmonics that fit are there, at their shape's strength (the tone is not just a sine).
    const double third = PowerAt(w, 3 * f) / fundamental;
    const double expected = shape == Shape::Triangle ? 1.0 / 81 : 1.0 / 9;
    EXPECT_NEAR(10 * std::log10(third), 10 * std::log10(expected), 0.5);
  }
}

TEST(Music, TheThemeIsLongStreamedSeamlessAndUnderTheEffects) {
  auto theme = engine::AudioClip::Load(std::string(TIPTOE_ASSETS_DIR) + "/Sounds/theme.ogg");
  ASSERT_FALSE(theme->Empty());
  EXPECT_TRUE(theme->Streamed());
  EXPECT_TRUE(theme->Pcm().empty());
  EXPECT_GE(theme->Length(), 60.0);
  const Wave w = Left(*theme);
  ASSERT_EQ(w.size(), static_cast<size_t>(theme->Frames()));

  // The seam: the jump from the last sample to the first, and the change of slope there, are no
  // larger than the largest ones inside the music.
  double step = 0, bend = 0;
  for (size_t i = 2; i < w.size(); ++i) {
    step = std::max(step, std::abs(static_cast<double>(w[i] - w[i - 1])));
    bend = std::max(bend, std::abs(static_cast<double>(w[i] - 2 * w[i - 1] + w[i - 2])));
  }
  const size_t n = w.size();
  EXPECT_LE(std::abs(w[0] - w[n - 1]), step);
  EXPECT_LE(std::abs(static_cast<double>(w[0] - 2 * w[n - 1] + w[n - 2])), bend);
  EXPECT_LE(std::abs(static_cast<double>(w[1] - 2 * w[0] + w[n - 1])), bend);

  // About 8 dB under the effects, below full scale.
  EXPECT_NEAR(Db(Rms(w)) - Db(kEffectLoudness), -8.0, 1.5);
  EXPECT_LT(Db(Peak(w)), -1.0);

  // The loudest three effects over the music's loudest moment stay under full scale, however
  // they fall together.
  std::vector<double> peaks;
  for (const Recipe& r : Recipes()) peaks.push_back(Peak(Render(r)));
  std::sort(peaks.rbegin(), peaks.rend());
  EXPECT_LT(Peak(w) + peaks[0] + peaks[1] + peaks[2], 1.0);
}

TEST(Music, TheRenderedThemeComesFromTodaysScore) {
  const std::string score = ReadText(SourceDir() + "/content/music/theme.score");
  ASSERT_FALSE(score.empty());
  std::istringstream record(ReadText(std::string(TIPTOE_ASSETS_DIR) + "/Sounds/theme.ogg.score"));
  std::string word, hash;
  record >> word >> hash;
  char expected[17];
  std::snprintf(expected, sizeof expected, "%016llx", static_cast<unsigned long long>(ScoreHash(score)));
  EXPECT_EQ(word, "score");
  EXPECT_EQ(hash, expected) << "the score changed: run tools/soundgen/render-music";
  // And the score reads: at least a minute, in sections.
  const Score parsed = ParseScore(score, "theme.score");
  EXPECT_GE(parsed.Seconds(), 60.0);
}
