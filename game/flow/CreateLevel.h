// CreateLevel: the puzzle authoring component's fields; at run time it only clears its tile list.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "game/framework/SingletonBindAlive.h"

// The puzzle boards under "LevelsData/" are written by tools/puzzlegen, which also proves that each
// has one solution; nothing in the game edits them. The component stays registered with its fields
// so that a scene naming it still loads.
class CreateLevel : public SingletonBindAlive<CreateLevel> {
 public:
  // The puzzle level record being edited and the tile template copied into the container.
  engine::AssetPath levelAsset;
  engine::AssetPath tileTemplate;
  engine::Ref<engine::SceneObject> container;
  // Text inputs of the level number and the board size.
  engine::Ref<engine::SceneObject> inputLevel;
  engine::Ref<engine::SceneObject> inputSize;
  // The line drawn through the route, with its colours.
  engine::Ref<engine::SceneObject> lineRenderer;
  engine::Color startColor{1, 1, 1, 1};
  engine::Color endColor{1, 1, 1, 1};
  std::vector<engine::Ref<engine::SceneObject>> listTiles;
  std::vector<engine::Vec3> listPoints;

 protected:
  void OnAwake() override { listTiles.clear(); }
};
