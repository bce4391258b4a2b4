// PlayerData: integer entries over the key-value store, and the JSON form of the three owned-things records.
//
// Sections: store · integer entries · record text (write, read) · save and load · forwarding.
#include "game/data/PlayerData.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/data/AreasSoftData.h"
#include "game/data/SkinPlayerData.h"
#include "game/data/TrailPlayerData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

namespace {

engine::KeyValueStore* gStore = nullptr;
std::unique_ptr<TrailPlayerData> gTrails;
std::unique_ptr<SkinPlayerData> gSkins;
std::unique_ptr<AreasSoftData> gAreas;

// ordered_json keeps members in the order written, which is the records' declaration order: the
// stored text must match what earlier builds wrote, byte for byte.
using Ordered = nlohmann::ordered_json;
using Json = nlohmann::json;

// Thrown by the readers below for a record whose text does not describe that record.
struct DamagedRecord {
  std::string problem;
};

int ReadInt(const Json& j, const char* member) {
  if (!j.is_number_integer()) throw DamagedRecord{std::string(member) + " is not a whole number"};
  const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                           : j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                 j.get<int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) throw DamagedRecord{std::string(member) + " is out of range"};
  return static_cast<int>(j.get<int64_t>());
}

int64_t ReadInt64(const Json& j, const char* member) {
  if (!j.is_number_integer()) throw DamagedRecord{std::string(member) + " is not a whole number"};
  if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
    throw DamagedRecord{std::string(member) + " is out of range"};
  return j.get<int64_t>();
}

std::vector<int> ReadIntList(const Json& j, const char* member) {
  if (!j.is_array()) throw DamagedRecord{std::string(member) + " is not a list"};
  std::vector<int> out;
  out.reserve(j.size());
  for (const Json& e : j) out.push_back(ReadInt(e, member));
  return out;
}

// Parses a record's text into a JSON object; members that are missing keep the default record's value.
Json ParseObject(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) throw DamagedRecord{"not valid JSON"};
  if (!j.is_object()) throw DamagedRecord{"not a JSON object"};
  return j;
}

TrailPlayerData ReadTrails(const std::string& text) {
  const Json j = ParseObject(text);
  TrailPlayerData r;
  if (j.contains("listTrailsID")) r.listTrailsID = ReadIntList(j["listTrailsID"], "listTrailsID");
  if (j.contains("currentTrail")) r.currentTrail = ReadInt(j["currentTrail"], "currentTrail");
  return r;
}

SkinPlayerData ReadSkins(const std::string& text) {
  const Json j = ParseObject(text);
  SkinPlayerData r;
  if (j.contains("listSkinsID")) r.listSkinsID = ReadIntList(j["listSkinsID"], "listSkinsID");
  if (j.contains("currentSkin")) r.currentSkin = ReadInt(j["currentSkin"], "currentSkin");
  return r;
}

AreasSoftData ReadAreas(const std::string& text) {
  const Json j = ParseObject(text);
  AreasSoftData r;
  if (j.contains("listAreas")) r.listAreas = ReadIntList(j["listAreas"], "listAreas");
  if (j.contains("lasTimeEarning")) {
    const Json& times = j["lasTimeEarning"];
    if (!times.is_array()) throw DamagedRecord{"lasTimeEarning is not a list"};
    r.lasTimeEarning.clear();
    for (const Json& t : times) r.lasTimeEarning.push_back(ReadInt64(t, "lasTimeEarning"));
    // The times are indexed by island id: a short list would leave islands without a slot.
    if (r.lasTimeEarning.size() < size_t(AreasSoftData::kIslandSlots)) {
      engine::Log::Warning("PlayerData: AD holds " + std::to_string(r.lasTimeEarning.size()) +
                           " earning times; the missing islands read as never claimed");
      r.lasTimeEarning.resize(AreasSoftData::kIslandSlots, 0);
    }
  }
  return r;
}

// Reads one record: the default for a missing or empty text, and for a damaged one (with an error).
template <class Record, class Reader>
std::unique_ptr<Record> LoadRecord(const char* key, Reader read) {
  const std::string text = PlayerData::Store().GetString(key, "");
  std::unique_ptr<Record> record;
  if (text.empty()) {
    record = std::make_unique<Record>();
  } else {
    try {
      record = std::make_unique<Record>(read(text));
    } catch (const DamagedRecord& damaged) {
      engine::Log::Error(std::string("PlayerData: stored record ") + key + " is damaged (" + damaged.problem +
                         "); using the default record");
      record = std::make_unique<Record>();
    }
  }
  // Named, so a new player's empty records do not show as blank lines.
  engine::Log::Info(std::string("PlayerData: stored ") + key + ": " + (text.empty() ? "(none)" : text));
  return record;
}

template <class T>
T& Loaded(std::unique_ptr<T>& slot) {
  if (!slot) {
    engine::Log::Warning("PlayerData: records used before LoadPlayerData; loading them now");
    PlayerData::LoadPlayerData();
  }
  return *slot;
}

// base + amount clamped to the int range; the amount may be any 64-bit value, so the sum is never formed
// outside the range it fits in.
int SaturatedSum(int base, int64_t amount) {
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  constexpr int64_t kMin = std::numeric_limits<int>::min();
  if (amount > kMax - base) return static_cast<int>(kMax);
  if (amount < kMin - base) return static_cast<int>(kMin);
  return static_cast<int>(base + amount);
}

}  // namespace

// --- Store ---

void PlayerData::SetStore(engine::KeyValueStore* store) {
  gStore = store;
  gTrails.reset();
  gSkins.reset();
  gAreas.reset();
}

engine::KeyValueStore& PlayerData::Store() {
  if (!gStore) {
    static engine::MemoryStore sessionOnly;
    engine::Log::Error("PlayerData: no key-value store installed; progress is kept for this session only");
    gStore = &sessionOnly;
  }
  return *gStore;
}

int PlayerData::GetInt(const char* key) { return Store().GetInt(key, 0); }
void PlayerData::SetInt(const char* key, int value) { Store().SetInt(key, value); }

// --- Integer entries ---

int PlayerData::LevelUnlock() { return GetInt(kLevelUnlock); }
void PlayerData::SetLevelUnlock(int value) { SetInt(kLevelUnlock, value); }
int PlayerData::LevelDCUnlock() { return GetInt(kLevelDCUnlock); }
void PlayerData::SetLevelDCUnlock(int value) { SetInt(kLevelDCUnlock, value); }
bool PlayerData::IsTheme() { return GetInt(kIsTheme) == 0; }
void PlayerData::SetIsTheme(bool value) { SetInt(kIsTheme, value ? 0 : 1); }
int PlayerData::Coin() { return GetInt(kCoin); }
void PlayerData::SetCoin(int value) {
  SetInt(kCoin, value);
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::CoinChange(value));
}
void PlayerData::AddCoin(int64_t amount) { SetCoin(SaturatedSum(Coin(), amount)); }
int PlayerData::Star() { return GetInt(kStar); }
void PlayerData::SetStar(int value) { SetInt(kStar, value); }
int PlayerData::StarReward() { return GetInt(kStarReward); }
void PlayerData::SetStarReward(int value) { SetInt(kStarReward, value); }
bool PlayerData::IsLevelBonus() { return GetInt(kIsLevelBonus) == 1; }
void PlayerData::SetIsLevelBonus(bool value) { SetInt(kIsLevelBonus, value ? 1 : 0); }
bool PlayerData::IsLevelRescue() { return GetInt(kIsLevelRescue) == 1; }
void PlayerData::SetIsLevelRescue(bool value) { SetInt(kIsLevelRescue, value ? 1 : 0); }
int PlayerData::IdPet() { return GetInt(kIdPet); }
void PlayerData::SetIdPet(int value) { SetInt(kIdPet, value); }
int PlayerData::CountMaybeLater() { return GetInt(kCountMaybeLater); }
void PlayerData::SetCountMaybeLater(int value) { SetInt(kCountMaybeLater, value); }
bool PlayerData::HasRateUs() { return GetInt(kHasRateUs) == 1; }
void PlayerData::SetHasRateUs(bool value) { SetInt(kHasRateUs, value ? 1 : 0); }
int PlayerData::LastDailyReward() { return GetInt(kLastDailyReward); }
void PlayerData::SetLastDailyReward(int value) { SetInt(kLastDailyReward, value); }

// --- Record text ---

std::string PlayerData::TrailRecordText() {
  const TrailPlayerData& r = Trails();
  Ordered j;
  j["listTrailsID"] = r.listTrailsID;
  j["currentTrail"] = r.currentTrail;
  return j.dump();
}

std::string PlayerData::SkinRecordText() {
  const SkinPlayerData& r = Skins();
  Ordered j;
  j["listSkinsID"] = r.listSkinsID;
  j["currentSkin"] = r.currentSkin;
  return j.dump();
}

std::string PlayerData::AreasRecordText() {
  const AreasSoftData& r = Areas();
  Ordered j;
  j["listAreas"] = r.listAreas;
  j["lasTimeEarning"] = r.lasTimeEarning;
  return j.dump();
}

// --- Save and load ---

void PlayerData::SavePlayerData() {
  const std::string trails = TrailRecordText();
  const std::string skins = SkinRecordText();
  const std::string areas = AreasRecordText();
  engine::Log::Info(trails);
  engine::Log::Info(skins);
  engine::Log::Info(areas);
  engine::KeyValueStore& store = Store();
  store.SetString(kTrailRecord, trails);
  store.SetString(kSkinRecord, skins);
  store.SetString(kAreasRecord, areas);
}

void PlayerData::LoadPlayerData() {
  gTrails = LoadRecord<TrailPlayerData>(kTrailRecord, ReadTrails);
  gSkins = LoadRecord<SkinPlayerData>(kSkinRecord, ReadSkins);
  gAreas = LoadRecord<AreasSoftData>(kAreasRecord, ReadAreas);
}

TrailPlayerData& PlayerData::Trails() { return Loaded(gTrails); }
SkinPlayerData& PlayerData::Skins() { return Loaded(gSkins); }
AreasSoftData& PlayerData::Areas() { return Loaded(gAreas); }

// --- Forwarding to the records ---

bool PlayerData::HasTrail(int idTrail) { return Trails().TrailOwned(idTrail); }
bool PlayerData::BuyTrail(int idTrail) { return Trails().BuyTrail(idTrail); }
bool PlayerData::SetCurrentTrail(int idTrail) { return Trails().SetCurrentTrail(idTrail); }
int PlayerData::GetCurrentTrail() { return Trails().GetCurrentTrail(); }

bool PlayerData::HasSkin(int idSkin) { return Skins().SkinOwned(idSkin); }
bool PlayerData::BuySkin(int idSkin) { return Skins().BuySkin(idSkin); }
bool PlayerData::SetCurrentSkin(int idSkin) { return Skins().SetCurrentSkin(idSkin); }
int PlayerData::GetCurrentSkin() { return Skins().GetCurrentSkin(); }

bool PlayerData::HasArea(int idArea) { return Areas().AreaOwned(idArea); }
bool PlayerData::BuyArea(int idArea) { return Areas().BuyArea(idArea); }
bool PlayerData::ClaimEarning(int idArea) { return Areas().ClaimEarning(idArea); }
int64_t PlayerData::GetLastTimeEarning(int idArea) { return Areas().GetLastTimeEarning(idArea); }
