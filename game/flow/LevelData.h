// LevelData: a level scene's own data: its kind and its caged pets; at start it hands out the rescue pets.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/ConditionLevel.h"
#include "game/flow/RescuePet.h"

// Every level scene carries one. When the scene starts it gives a rescue level's pets their ids and
// then raises EventKey::ConditionLv, which the level flow stores.
class LevelData : public engine::Component {
 public:
  ::ConditionLevel ConditionLevel() const { return conditionLevel; }
  void SetConditionLevel(::ConditionLevel value) { conditionLevel = value; }

  void Start() override;

  // The pets of this level in scene order; a rescue level holds exactly three.
  std::vector<engine::Ref<RescuePet>> listPetRescue;

 private:
  friend void RegisterFlowComponents();
  void AssignRescuePets();

  ::ConditionLevel conditionLevel = ::ConditionLevel::Single;
};
