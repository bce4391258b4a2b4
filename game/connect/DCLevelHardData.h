// DCLevelHardData: one connect-puzzle level record ("LevelsData/Level_001_Data" ...): its cells in
// the order they are built, the board size and the running dog's route.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/connect/BaseGrid.h"

class DCLevelHardData {
 public:
  struct GridData {
    // The cell's centre on the board: x, and y used as the board's z.
    engine::Vec2 pos{0.0f};
    // The solution orientation in the record's own sense (see BaseGrid::ValidateLevel).
    float angle = 0.0f;
    BaseGrid::GridType gridType = BaseGrid::GridType::Line;
    BaseGrid::LineType lineType = BaseGrid::LineType::Empty;
  };

  std::vector<GridData> GridDatas;
  // Columns (x) and rows (y).
  engine::Vec2 sizeBoard{0.0f};
  // The running dog's route; x and y are the ground's x and z.
  std::vector<engine::Vec3> posMoves;

  // Fills `out` from the record's JSON form; false, with the problem, when the document is not one.
  // Roles and pieces are written by name ("Start", "Curve") or by their numbers.
  static bool Read(const nlohmann::json& doc, DCLevelHardData& out, std::string& problem);
};
