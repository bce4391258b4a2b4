// PlayerData: integer entries over the key-value store, and the JSON form of the three owned-things records.
//
// Sections: store · integer entries · record text (write, read) · save and load · forwarding.
#include "game/data/PlayerData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/JsonText.h"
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

// Thrown by the readers below for a record whose text is not a JSON object at all.
struct DamagedRecord {
  std::string problem;
};

// What went wrong while reading a record, member by member; empty for a sound record.
using Problems = std::vector<std::string>;

std::optional<int> ReadInt(const Json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  if (j.is_number_unsigned())
    return j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
               ? std::optional<int>(static_cast<int>(j.get<uint64_t>()))
               : std::nullopt;
  const int64_t v = j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<int64_t> ReadInt64(const Json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
    return std::nullopt;
  return j.get<int64_t>();
}

// Reads an integer member into out; a missing member keeps out, a bad one keeps it and is noted.
void ReadIntMember(const Json& j, const char* member, int& out, Problems& problems) {
  auto it = j.find(member);
  if (it == j.end()) return;
  if (std::optional<int> v = ReadInt(*it))
    out = *v;
  else
    problems.push_back(std::string(member) + " is not a whole number in range");
}

// Reads a list of ids: every good element is kept, in order and without repeats; bad ones are
// noted and dropped. A member that is not a list keeps out as it was.
void ReadIdListMember(const Json& j, const char* member, std::vector<int>& out, Problems& problems) {
  auto it = j.find(member);
  if (it == j.end()) return;
  if (!it->is_array()) {
    problems.push_back(std::string(member) + " is not a list");
    return;
  }
  std::vector<int> ids;
  ids.reserve(it->size());
  size_t bad = 0;
  for (const Json& e : *it) {
    std::optional<int> v = ReadInt(e);
    if (!v) {
      ++bad;
      continue;
    }
    if (std::find(ids.begin(), ids.end(), *v) == ids.end()) ids.push_back(*v);
  }
  if (bad > 0) problems.push_back(std::string(member) + " holds " + std::to_string(bad) + " bad id(s)");
  out = std::move(ids);
}

// Parses a record's text into a JSON object; members that are missing keep the default record's value.
Json ParseObject(const std::string& text) {
  std::string problem;
  std::optional<Json> parsed = engine::ParseJsonText(text, problem);
  if (!parsed) throw DamagedRecord{problem};
  Json j = std::move(*parsed);
  if (!j.is_object()) throw DamagedRecord{"not a JSON object"};
  return j;
}

// The current choice must be owned: a damaged or foreign one falls back to the first owned id,
// and is told like any other damage.
template <class Record>
void KeepCurrentOwned(std::vector<int>& owned, int& current, const char* member, Problems& problems) {
  if (std::find(owned.begin(), owned.end(), current) != owned.end()) return;
  if (owned.empty()) owned.push_back(0);
  problems.push_back(std::string(member) + " " + std::to_string(current) + " is not owned");
  current = owned.front();
}

TrailPlayerData ReadTrails(const std::string& text, Problems& problems) {
  const Json j = ParseObject(text);
  TrailPlayerData r;
  ReadIdListMember(j, "listTrailsID", r.listTrailsID, problems);
  ReadIntMember(j, "currentTrail", r.currentTrail, problems);
  KeepCurrentOwned<TrailPlayerData>(r.listTrailsID, r.currentTrail, "currentTrail", problems);
  return r;
}

SkinPlayerData ReadSkins(const std::string& text, Problems& problems) {
  const Json j = ParseObject(text);
  SkinPlayerData r;
  ReadIdListMember(j, "listSkinsID", r.listSkinsID, problems);
  ReadIntMember(j, "currentSkin", r.currentSkin, problems);
  KeepCurrentOwned<SkinPlayerData>(r.listSkinsID, r.currentSkin, "currentSkin", problems);
  return r;
}

AreasSoftData ReadAreas(const std::string& text, Problems& problems) {
  const Json j = ParseObject(text);
  AreasSoftData r;
  ReadIdListMember(j, "listAreas", r.listAreas, problems);
  auto times = j.find("lasTimeEarning");
  if (times != j.end()) {
    if (!times->is_array()) {
      problems.push_back("lasTimeEarning is not a list");
    } else {
      // Indexed by island id: a bad time keeps its slot, as never claimed.
      r.lasTimeEarning.clear();
      size_t bad = 0;
      for (const Json& t : *times) {
        std::optional<int64_t> v = ReadInt64(t);
        if (!v) ++bad;
        r.lasTimeEarning.push_back(v.value_or(0));
      }
      if (bad > 0) problems.push_back("lasTimeEarning holds " + std::to_string(bad) + " bad time(s)");
      // The times are indexed by island id: a short list would leave islands without a slot.
      if (r.lasTimeEarning.size() < size_t(AreasSoftData::kIslandSlots)) {
        engine::Log::Warning("PlayerData: AD holds " + std::to_string(r.lasTimeEarning.size()) +
                             " earning times; the missing islands read as never claimed");
        r.lasTimeEarning.resize(AreasSoftData::kIslandSlots, 0);
      }
    }
  }
  return r;
}

// Keeps a damaged record's text under "<key>.damaged" (or "-2", "-3", ... when that is taken by a
// different text), so nothing the player had is thrown away unseen. Gives the key used.
std::string KeepAside(const char* key, const std::string& text) {
  engine::KeyValueStore& store = PlayerData::Store();
  const std::string base = std::string(key) + ".damaged";
  for (int n = 1;; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (!store.HasKey(aside)) {
      store.SetString(aside, text);
      return aside;
    }
    if (store.GetString(aside) == text) return aside;  // the same damage, kept already
  }
}

// Reads one record: the default for a missing or empty text. A damaged one keeps every member that
// reads well (a text that is no JSON object at all gives the default record); its text is kept
// aside, with one error line.
template <class Record, class Reader>
std::unique_ptr<Record> LoadRecord(const char* key, Reader read) {
  const std::string text = PlayerData::Store().GetString(key, "");
  std::unique_ptr<Record> record;
  if (text.empty()) {
    record = std::make_unique<Record>();
  } else {
    Problems problems;
    try {
      record = std::make_unique<Record>(read(text, problems));
    } catch (const DamagedRecord& damaged) {
      problems.push_back(damaged.problem);
      record = std::make_unique<Record>();
    }
    if (!problems.empty()) {
      std::string list;
      for (const std::string& p : problems) list += (list.empty() ? "" : "; ") + p;
      const std::string aside = KeepAside(key, text);
      engine::Log::Error(std::string("PlayerData: stored record ") + key + " is damaged (" + list +
                         "); kept every member that reads well, the damaged text is kept under '" + aside +
                         "'");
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
int PlayerData::SaturatingAdd(int base, int64_t amount) { return SaturatedSum(base, amount); }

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
  engine::StoreBatch batch(store);  // the three records reach the disk together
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
