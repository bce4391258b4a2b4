// PlayerData: the player's lasting state: twelve integer entries and three records of owned things.
//
// Every read goes to the key-value store the application installs with SetStore(); nothing is
// cached, so no copy can fall out of step. The records of owned trails ("CD"), skins ("SK") and
// islands ("AD") live in memory once loaded and are saved together, as compact JSON, after every
// change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

class TrailPlayerData;
class SkinPlayerData;
class AreasSoftData;

class PlayerData {
 public:
  // The connect-puzzle mode has multipleDC * 2 levels.
  static constexpr int multipleDC = 7;

  // Stored keys (fixed: saved games depend on them).
  static constexpr const char* kLevelUnlock = "LevelUnlock";
  static constexpr const char* kLevelDCUnlock = "levelDCUnlock";
  static constexpr const char* kIsTheme = "isTheme";
  static constexpr const char* kCoin = "Coin";
  static constexpr const char* kStar = "Star";
  static constexpr const char* kStarReward = "starReward";
  static constexpr const char* kIsLevelBonus = "isLvBonus";
  static constexpr const char* kIsLevelRescue = "isLvRescue";
  static constexpr const char* kIdPet = "Pet";
  static constexpr const char* kCountMaybeLater = "countMaybeLater";
  static constexpr const char* kHasRateUs = "hasRateUs";
  static constexpr const char* kLastDailyReward = "lastDailyReward";
  static constexpr const char* kTrailRecord = "CD";
  static constexpr const char* kSkinRecord = "SK";
  static constexpr const char* kAreasRecord = "AD";

  // The store every read and write goes to (not owned). Installing a store drops the records in
  // memory, so the next LoadPlayerData() reads them from it. Without a store the entries are kept in
  // a session-only memory store, with one error line.
  static void SetStore(engine::KeyValueStore* store);
  static engine::KeyValueStore& Store();

  // --- Integer entries (a key never written reads as 0) ---
  // Index (from 0) of the furthest main level reached.
  static int LevelUnlock();
  static void SetLevelUnlock(int value);
  // Index (from 0) of the current connect-puzzle level.
  static int LevelDCUnlock();
  static void SetLevelDCUnlock(int value);
  // Sound switch, stored inverted: 0 means sound on.
  static bool IsTheme();
  static void SetIsTheme(bool value);
  // The coin balance. Every store raises EventKey::CoinChange with the new balance.
  static int Coin();
  static void SetCoin(int value);
  // Adds (or with a negative amount takes) coins, saturating at the int range; raises CoinChange.
  static void AddCoin(int64_t amount);
  // base + amount clamped to the int range: every counter of the game adds through this.
  static int SaturatingAdd(int base, int64_t amount);
  static int Star();
  static void SetStar(int value);
  static int StarReward();
  static void SetStarReward(int value);
  static bool IsLevelBonus();
  static void SetIsLevelBonus(bool value);
  static bool IsLevelRescue();
  static void SetIsLevelRescue(bool value);
  // The skin last bought, claimed or equipped in the shop.
  static int IdPet();
  static void SetIdPet(int value);
  static int CountMaybeLater();
  static void SetCountMaybeLater(int value);
  static bool HasRateUs();
  static void SetHasRateUs(bool value);
  // Day of the year (1 to 366) of the last daily-login claim.
  static int LastDailyReward();
  static void SetLastDailyReward(int value);

  // Writes that belong together (a win's progression, a purchase and its coins) are made inside
  // one Batch: they reach the disk together or not at all. A StoreBatch on the installed store.
  class Batch : public engine::StoreBatch {
   public:
    Batch() : engine::StoreBatch(Store()) {}
  };

  // --- Records of owned things ---
  // Writes the three records (logged first) under "CD", "SK" and "AD", in that order.
  static void SavePlayerData();
  // Reads the three records; a missing or empty text gives the default record, and so does a
  // damaged one (with an error line), without touching the other two.
  static void LoadPlayerData();
  // The JSON text of each record as it is stored.
  static std::string TrailRecordText();
  static std::string SkinRecordText();
  static std::string AreasRecordText();

  static bool HasTrail(int idTrail);
  static bool BuyTrail(int idTrail);
  static bool SetCurrentTrail(int idTrail);
  static int GetCurrentTrail();

  static bool HasSkin(int idSkin);
  static bool BuySkin(int idSkin);
  static bool SetCurrentSkin(int idSkin);
  static int GetCurrentSkin();

  static bool HasArea(int idArea);
  static bool BuyArea(int idArea);
  static bool ClaimEarning(int idArea);
  static int64_t GetLastTimeEarning(int idArea);

  // The records themselves (loaded on first use when LoadPlayerData has not run yet).
  static TrailPlayerData& Trails();
  static SkinPlayerData& Skins();
  static AreasSoftData& Areas();

 private:
  static int GetInt(const char* key);
  static void SetInt(const char* key, int value);
};
