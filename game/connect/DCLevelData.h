// DCLevelData: a board laid out by hand in a scene: its tiles, and the ordinary win once all of
// them are placed.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/connect/BaseGrid.h"

class DCLevelData : public engine::Component {
 public:
  // Listens for finished tile turns (first enable only).
  void OnEnable() override;
  void OnDestroy() override;
  // Every tile placed (an empty list counts): EventKey::ShowResult, a win, not a rescue.
  void OnGridRotate();

  std::vector<engine::Ref<BaseGrid>> listGrid;

 private:
  bool listening_ = false;
};

// TileCreate: a name only, carried by authoring objects of hand-made boards.
class TileCreate : public engine::Component {};
