// Recipes: every sound effect of the game, as a function that synthesises it, with its file name
// and whether it loops. soundgen writes them; the tests check the same recipes' output.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

// Every effect is levelled to this loudness (ShortTermRms, -21 dBFS), so none jumps out, and no
// peak goes above kEffectCeiling (-12 dBFS); the music sits 8 dB under the effects (its
// whole-length RMS) with its peaks under kMusicCeiling. So the three loudest effects at once over
// the music's loudest moment stay under full scale: 3 x 0.25 + 0.2 < 1.
constexpr double kEffectLoudness = 0.089;
constexpr double kEffectCeiling = 0.25;
constexpr double kMusicLoudness = kEffectLoudness * 0.398;
constexpr double kMusicCeiling = 0.2;

struct Recipe {
  std::string file;  // in assets/Sounds
  std::function<Wave()> make;
  bool loop = false;  // loops keep their ends as they are (they join themselves)
};

const std::vector<Recipe>& Recipes();

// A recipe's finished sound: synthesised, edged (one-shots) and levelled.
Wave Render(const Recipe& recipe);

}  // namespace soundgen
