// AreasSoftData: ownership of islands and their earning-claim times.
#include "game/data/AreasSoftData.h"

#include <algorithm>

#include "game/data/PlayerData.h"
#include "game/platform/DeviceTime.h"
#include "game/services/FirebaseManager.h"

// Keeps ownership as a list searched by id and claim times as a vector indexed by id. Both kinds
// of change end in SavePlayerData, which writes the trail and skin records too.
bool AreasSoftData::AreaOwned(int idArea) const {
  return std::find(listAreas.begin(), listAreas.end(), idArea) != listAreas.end();
}

bool AreasSoftData::BuyArea(int idArea) {
  if (AreaOwned(idArea)) return false;
  if (FirebaseManager* analytics = FirebaseManager::Instance()) analytics->UnlockIsland(idArea);
  listAreas.push_back(idArea);
  PlayerData::SavePlayerData();
  return true;
}

bool AreasSoftData::ClaimEarning(int id) {
  // at() throws std::out_of_range for an id without a slot; a negative id becomes a huge index and
  // throws as well.
  lasTimeEarning.at(static_cast<size_t>(id)) = DeviceTime::UnixNow();
  PlayerData::SavePlayerData();
  return true;
}

int64_t AreasSoftData::GetLastTimeEarning(int id) const { return lasTimeEarning.at(static_cast<size_t>(id)); }
