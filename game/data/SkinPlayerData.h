// SkinPlayerData: the skins (pets the cat wears) the player owns and the one in use (stored under "SK").
#pragma once

#include <vector>

class SkinPlayerData {
 public:
  // Owned skin ids in the order acquired; skin 0 is owned from the start. A pet is owned when its skin is.
  std::vector<int> listSkinsID;
  int currentSkin = 0;

  SkinPlayerData() { listSkinsID.push_back(currentSkin); }

  bool SkinOwned(int idSkin) const;
  // Reports the unlock, adds the skin and saves every record; false (and nothing else) when owned.
  bool BuySkin(int idSkin);
  // Makes an owned skin current, saves and raises ChangeSkin; false when not owned.
  bool SetCurrentSkin(int idSkin);
  int GetCurrentSkin() const { return currentSkin; }
};
