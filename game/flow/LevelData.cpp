// LevelData: the rescue pets' ids (fixed trios, then the first unowned pets) and the level-kind report.
#include "game/flow/LevelData.h"

#include "engine/core/Log.h"
#include "game/data/PetData.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelFlowRules.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

void LevelData::Start() {
  if (conditionLevel == ::ConditionLevel::Rescue) AssignRescuePets();
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::ConditionLv(conditionLevel));
}

void LevelData::AssignRescuePets() {
  const int u = PlayerData::LevelUnlock();
  const int r = GameManager::Instance()->LevelRescueConfig();
  int petCount = 0;
  if (ResourcesData* resources = ResourcesData::Instance()) {
    if (const PetData* pets = resources->PetDatas()) petCount = pets->PetCount();
  } else {
    engine::Log::Error("LevelData: no ResourcesData in the scene; counting no pets");
  }
  if (u < r)
    engine::Log::Warning("LevelData: a rescue level before the first rescue index keeps its scene pets");

  const std::optional<std::vector<int>> ids = LevelFlowRules::RescuePetIds(
      u, r, petCount, [](int id) { return PlayerData::HasSkin(id); }, listPetRescue.size());
  if (!ids) return;
  // An empty cage reference is a scene fault: Checked access reports it as an error of this hook.
  for (size_t i = 0; i < ids->size(); ++i) listPetRescue[i].Checked().SetupPet((*ids)[i]);
}
