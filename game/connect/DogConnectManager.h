// DogConnectManager: the connect puzzle mode: which level is open, building its board from the
// level record, the solved test, and counting a level as done on a win or a skip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "game/connect/BaseGrid.h"
#include "game/connect/DCLevelHardData.h"
#include "game/framework/SingletonFreeAlive.h"

namespace engine {
class Camera;
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace engine

class DogSource;
class DogTarget;

// Lives on the root of the puzzle's content in the main scene and survives scene loads. The mode is
// entered through PlayMode (from the level flow) and left on EventKey::StopPlayMode.
class DogConnectManager : public SingletonFreeAlive<DogConnectManager> {
 public:
  // Unlock pairs: pair k opens at main level index 14 + 4k.
  static constexpr int kFirstUnlock = 14;
  static constexpr int kUnlockStep = 4;
  static constexpr float kNoticeDelay = 0.3f;
  // How far behind the target cell's centre the waiting dog stands, away from the runner.
  static constexpr float kWaitingOffset = 0.15f;

  // The record's resource path of a level index: "LevelsData/Level_" + (index + 1) as "000" + "_Data".
  static std::string LevelPath(int level);
  // The camera's vertical field of view for a board of `columns` columns.
  static float FieldOfViewFor(float columns);

  // Listens for finished tile turns and for leaving the mode (first enable only).
  void OnEnable() override;
  void OnDestroy() override;
  // While a board is played the runner turns with its start tile (see PlaceDogs).
  void LateUpdate() override;

  void PlayMode();
  // Builds the level that is due and schedules the locked or all-done notice; the flag is unused.
  void CheckLevelLoad(bool isSkip = false);
  void SpawnLevel(int level);
  void NextLevel();
  void SkipLevel();
  // The win run has ended: the level counts as done, the board goes, the win panel shows.
  void WinDC();
  // Destroys every tile and filler of the board.
  void Clear();

  // Listeners.
  void OnGridRotate();
  void StopPlayMode();

  // The record of the board on screen (none before the first board or when it failed to load).
  const DCLevelHardData* DataLV() const { return dataLV.get(); }

  std::shared_ptr<DCLevelHardData> dataLV;
  engine::AssetPath gridTemplate;
  engine::AssetPath emptyTemplate;
  std::vector<engine::Ref<BaseGrid>> listGrid;
  engine::Ref<engine::ParticleSystem> effect;
  engine::Ref<engine::SceneObject> contentDC;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Transform> transGrid;
  bool isFinish = false;
  // The two dogs of the content; each new board puts them on its start and target cells.
  engine::Ref<DogSource> dogSource;
  engine::Ref<DogTarget> dogTarget;

 protected:
  void OnAwake() override {}

 private:
  // The runner on the start cell facing the route, the waiting dog on the target cell.
  void PlaceDogs();
  bool listening_ = false;
  // The start tile the runner stands on, and the runner's rotation when that tile is placed right.
  engine::Ref<BaseGrid> startTile_;
  engine::Quat runnerSolved_{1.0f, 0.0f, 0.0f, 0.0f};
};
