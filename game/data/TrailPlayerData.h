// TrailPlayerData: the trails the player owns and the one in use (stored under "CD").
#pragma once

#include <vector>

class TrailPlayerData {
 public:
  // Owned trail ids in the order acquired; trail 0 is owned from the start.
  std::vector<int> listTrailsID;
  int currentTrail = 0;

  // The default record: trail 0 owned and current.
  TrailPlayerData() { listTrailsID.push_back(currentTrail); }

  bool TrailOwned(int idTrail) const;
  // Adds an unowned trail and saves every record; false (and no change) when already owned.
  bool BuyTrail(int id);
  // Makes an owned trail current, saves and raises ChangeTrail; false when not owned.
  bool SetCurrentTrail(int id);
  int GetCurrentTrail() const { return currentTrail; }
};
