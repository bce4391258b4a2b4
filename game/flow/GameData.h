// GameData: authoring data of the level folders (paths and lists of level data); nothing reads it at run
// time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LevelData;

class GameData : public engine::Component {
 public:
  void Awake() override {}
  // Kept for the editor's level tools; does nothing when the game runs.
  void LoadAsynLevel() {}

  int currentLevel = 0;
  std::string pathLevels;
  std::string pathBonus;
  std::string pathRescue;
  std::vector<engine::Ref<LevelData>> listLevels;
  std::vector<engine::Ref<LevelData>> listLevelsBonus;
  std::vector<engine::Ref<LevelData>> listLevelsRescue;
};
