// LevelRunner: plays one level scene headless on the simulated clock, with the stick held at given
// axes each frame, and tells how the level ended.
//
// The runner stands in for the main scene: the player record on a memory store, the static data
// holder, the sound manager (sources play silently), the joystick, and the level flow, which holds
// the joystick and hears the level's kind but loads nothing itself: the runner loads the level scene
// additively by name. Two runners given the same seed and the same axes end in the same state.
//
// Only one runner (or other engine runtime) may be alive on a thread at a time: the engine keeps one
// current runtime and the game's single instances are process-wide.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/autoplay/LevelTrack.h"

namespace engine {
class MemoryStore;
class Runtime;
}  // namespace engine
class EnemyBase;
class GameManager;
class Player;
class Princes;

enum class LevelOutcome { Playing, Won, Lost };
const char* LevelOutcomeName(LevelOutcome outcome);

// The frame cadence every level starts on. The engine runs 0 or 1 fixed steps per frame in a
// pattern that repeats every six frames (1/60 s frames, 0.02 s steps); a level started on the same
// place in the pattern sees the same physics, so the runner and the autoplay both start levels on
// frames whose count is a multiple of this.
inline constexpr int kLevelFrameCadence = 6;

struct LevelRunnerOptions {
  uint64_t seed = 12345;
  std::string assetsDir;  // empty: the assets folder the game was built with
};

// What a level holds, for reports.
struct LevelCensus {
  int officers = 0;
  int hazards = 0;  // electric floors, laser walls and turrets
  int pets = 0;
  int coins = 0;  // coins and chests placed
};

class LevelRunner {
 public:
  explicit LevelRunner(LevelRunnerOptions options = {});
  ~LevelRunner();
  LevelRunner(const LevelRunner&) = delete;
  LevelRunner& operator=(const LevelRunner&) = delete;

  // Loads the level scene by name and runs its first frame with the stick released. False (with
  // an error line) when the scene does not load or holds no cat. Call once per runner.
  bool Load(const std::string& scene);

  // One frame with the stick at these axes (each in [-1, 1]).
  void Step(float horizontal, float vertical);

  const std::string& Scene() const { return scene_; }
  LevelOutcome Outcome() const { return outcome_; }
  // Frames stepped since Load (the track's frame count).
  int Frame() const { return frame_; }
  // Frames played until the level ended, the ending frame included, or -1 while it plays.
  int EndFrame() const { return endFrame_; }
  // Freed pets in the cat's list (when the level ended: at that moment).
  int PetsFollowing() const;
  // Coins the player record gained since the level loaded.
  int CoinsGained() const;
  LevelCensus Census() const;
  // A hash of the positions and headings of the cat, the pets and the officers.
  uint64_t StateHash() const;

  engine::Runtime& GetRuntime() const { return *runtime_; }
  Player* Cat() const;
  std::vector<EnemyBase*> Officers() const;
  std::vector<Princes*> Pets() const;
  GameManager* Flow() const;

 private:
  void OnEnd(LevelOutcome outcome);

  LevelRunnerOptions options_;
  std::unique_ptr<engine::MemoryStore> store_;
  std::unique_ptr<engine::Runtime> runtime_;
  engine::Ref<GameManager> flow_;
  std::string scene_;
  LevelOutcome outcome_ = LevelOutcome::Playing;
  int frame_ = 0;
  int endFrame_ = -1;
  int petsAtEnd_ = 0;
  int coinsAtLoad_ = 0;
  bool listening_ = false;
};

// Replays a track in a fresh runner until the level ends or the track runs out.
struct LevelReplay {
  LevelOutcome outcome = LevelOutcome::Playing;
  int frames = 0;  // frames played until the end (or the whole track)
  int pets = 0;
  int coins = 0;
  LevelCensus census;
  uint64_t hash = 0;
  std::string error;  // the scene did not load
  // The level ended as the track says it must.
  bool Passed(const LevelTrack& track) const;
  double Seconds() const { return frames / 60.0; }
};
LevelReplay ReplayTrack(const LevelTrack& track, const LevelRunnerOptions& options = {});
