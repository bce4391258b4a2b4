// AreasSoftData: the islands the player owns and when each last paid its earnings (stored under "AD").
#pragma once

#include <cstdint>
#include <vector>

class AreasSoftData {
 public:
  // Earning times are indexed directly by island id, so there are exactly this many islands at most.
  static constexpr int kIslandSlots = 6;

  // Owned island ids in the order bought.
  std::vector<int> listAreas;
  // Unix seconds of each island's last earning claim; 0 for never.
  std::vector<int64_t> lasTimeEarning = std::vector<int64_t>(kIslandSlots, 0);

  bool AreaOwned(int idArea) const;
  // Reports the unlock, adds the island and saves every record; false when already owned. The
  // earning time stays as it was, so a freshly bought island can be claimed at once.
  bool BuyArea(int idArea);
  // Stamps the island's claim time with the current Unix time and saves. Ids 0 to 5 only.
  bool ClaimEarning(int id);
  int64_t GetLastTimeEarning(int id) const;
};
