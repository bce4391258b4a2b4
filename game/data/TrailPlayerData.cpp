// TrailPlayerData: ownership and choice of trails; paying is the caller's business.
#include "game/data/TrailPlayerData.h"

#include <algorithm>

#include "game/data/PlayerData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

bool TrailPlayerData::TrailOwned(int idTrail) const {
  return std::find(listTrailsID.begin(), listTrailsID.end(), idTrail) != listTrailsID.end();
}

bool TrailPlayerData::BuyTrail(int id) {
  // Refusing an owned id keeps the list free of duplicates: from the default list {0}, buying 2
  // gives {0, 2}, and buying 2 again changes nothing.
  if (TrailOwned(id)) return false;
  // Buying leaves currentTrail alone; wearing the new trail takes a separate SetCurrentTrail call.
  listTrailsID.push_back(id);
  PlayerData::SavePlayerData();
  return true;
}

bool TrailPlayerData::SetCurrentTrail(int id) {
  if (!TrailOwned(id)) return false;
  currentTrail = id;
  PlayerData::SavePlayerData();
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::ChangeTrail(id));
  return true;
}
