// BaseGrid: one tile of the connect puzzle: its piece and role, the scramble, the tap turn and the
// test of whether it sits in a solution orientation.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

// One template serves every piece: InitLevel shows the visual child of the piece and the marker of
// the role. A tile turns only in quarter turns, so its yaw is always a whole multiple of 90 degrees
// and is compared exactly.
class BaseGrid : public engine::Component {
 public:
  enum class GridType : int32_t { Line = 0, Start = 1, Target = 2 };
  enum class LineType : int32_t { Empty = 0, Source = 1, Straigh = 2, Cross = 3, Curve = 4 };

  static constexpr float kLiftHeight = 0.1f;
  static constexpr float kLiftTime = 0.1f;
  static constexpr float kTurnTime = 0.2f;

  // Sets the tile up as one cell of a level record: role, piece, solution, place, scramble.
  void InitLevel(GridType gridType_, LineType lineType_, float angle_, engine::Vec2 pos_);
  // Builds correctRotation from the record's angle (the record counts angles the other way round).
  void ValidateLevel(float angle);
  // Turns the tile to one of its four orientations, preferring one other than the current.
  void RandomAngle();
  // isPlaced: the current yaw is one of the correct ones.
  void CheckGrid();

  bool IsPlaced() const { return isPlaced; }
  void SetIsPlaced(bool value) { isPlaced = value; }
  // The yaw read back from the world orientation, as a whole number of degrees in {0, 90, 180, 270}.
  int Yaw() const;

  // The tap turn: lift, a quarter turn, drop; then the check and EventKey::CheckWinDC.
  void OnTap() override;
  // Registers the listener that freezes the tile once the board is solved (first enable only).
  void OnEnable() override;
  void OnDestroy() override;

  std::array<int, 4> rotations{0, 90, 180, 270};
  std::vector<float> correctRotation;
  bool isPlaced = false;
  // The visuals of Source, Straigh, Cross and Curve, in that order.
  std::vector<engine::Ref<engine::SceneObject>> lines;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::SceneObject> start;
  bool isRotating = false;
  LineType lineType = LineType::Empty;
  GridType gridType = GridType::Line;
  bool isFinish = false;

 private:
  void OnWin();
  // The second and third steps of the tap turn.
  void TurnStep();
  void DropStep(int turned);
  // Puts the tile at an exact yaw, pitch and roll 0.
  void SetYaw(int degrees);
  bool listening_ = false;
};

// Names of a tile's kind; they add nothing to BaseGrid.
class CrossGrid : public BaseGrid {};
class CurvedGrid : public BaseGrid {};
class StraighGrid : public BaseGrid {};
class SourceGrid : public BaseGrid {};
class TargetGrid : public BaseGrid {};
