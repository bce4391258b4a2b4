// SkinPlayerData: ownership and choice of skins; the first acquisition of each is reported to analytics.
#include "game/data/SkinPlayerData.h"

#include <algorithm>

#include "game/data/PlayerData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/services/FirebaseManager.h"

bool SkinPlayerData::SkinOwned(int idSkin) const {
  return std::find(listSkinsID.begin(), listSkinsID.end(), idSkin) != listSkinsID.end();
}

bool SkinPlayerData::BuySkin(int idSkin) {
  // Keeps each id in the list at most once and limits the report below to the first acquisition;
  // on a default record, BuySkin(0) returns false here.
  if (SkinOwned(idSkin)) return false;
  // Without an analytics instance the report is skipped and the purchase still goes through.
  if (FirebaseManager* analytics = FirebaseManager::Instance()) analytics->UnlockPet(idSkin);
  listSkinsID.push_back(idSkin);
  PlayerData::SavePlayerData();
  return true;
}

bool SkinPlayerData::SetCurrentSkin(int idSkin) {
  if (!SkinOwned(idSkin)) return false;
  currentSkin = idSkin;
  PlayerData::SavePlayerData();
  // Raised after the change and the save, so a handler that asks for the current skin gets the new
  // one.
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::ChangeSkin(idSkin));
  return true;
}
