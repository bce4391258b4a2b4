// FuzzBodies: each loader under any input, with its own promises checked by trapping.
#include "fuzz/FuzzBodies.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "LevelSource.h"
#include "SceneWriter.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneFile.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/OldPendingLog.h"
#include "game/GameModule.h"
#include "game/autoplay/LevelTrack.h"
#include "game/connect/DCLevelHardData.h"
#include "game/data/PlayerData.h"
#include "game/platform/RemoteConfigFile.h"

namespace fuzz {

namespace {

std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise: stop here, so the fuzzer keeps the input.
[[noreturn]] void Broken() { __builtin_trap(); }

// True when every number in the document is finite (a scene file cannot hold anything else).
bool AllFinite(const nlohmann::json& j) {
  if (j.is_number_float()) return std::isfinite(j.get<double>());
  if (j.is_structured())
    for (const auto& e : j)
      if (!AllFinite(e)) return false;
  return true;
}

}  // namespace

int LevelSource(const uint8_t* data, size_t size) {
  try {
    levelc::LevelSource src = levelc::Parse("fuzz.lvl", std::string(Text(data, size)));
    nlohmann::json scene = levelc::WriteScene(src);
    if (!AllFinite(scene)) Broken();
    (void)scene.dump();
  } catch (const levelc::SourceError&) {
    // A refused source, with its reason: what the compiler is for.
  }
  return 0;
}

int LevelTrack(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<::LevelTrack> track =
      ::LevelTrack::Parse(std::string(Text(data, size)), "fuzz.track", &error);
  if (!track) return 0;
  if (track->Frames() > ::LevelTrack::kMaxFrames) Broken();
  // What is read is written back and read again to the same track.
  std::optional<::LevelTrack> again = ::LevelTrack::Parse(track->Write(), "again.track", &error);
  if (!again || again->segments != track->segments || again->scene != track->scene) Broken();
  return 0;
}

int SceneFile(const uint8_t* data, size_t size) {
  static engine::Runtime* runtime = [] {
    engine::RuntimeOptions options;
    options.headless = true;
    auto* rt = new engine::Runtime(options);
    game::RegisterAllComponents();
    return rt;
  }();
  engine::LogCapture quiet;
  std::string problem;
  std::optional<nlohmann::json> doc = engine::ParseJsonText(Text(data, size), problem);
  if (!doc) return 0;
  engine::Scene& scene = runtime->CreateScene("Fuzz");
  engine::SceneFile::LoadScene(*runtime, scene, *doc, "Fuzz.json");
  runtime->UnloadSceneAsync("Fuzz");
  runtime->Step();
  return 0;
}

// The input is three record texts separated by NUL bytes ("CD", "SK", "AD").
int PlayerRecords(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  engine::MemoryStore store;
  std::string_view rest = Text(data, size);
  for (const char* key : {PlayerData::kTrailRecord, PlayerData::kSkinRecord, PlayerData::kAreasRecord}) {
    const size_t end = rest.find('\0');
    store.SetString(key, rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  PlayerData::SetStore(&store);
  PlayerData::LoadPlayerData();
  const std::string trails = PlayerData::TrailRecordText();
  const std::string skins = PlayerData::SkinRecordText();
  const std::string areas = PlayerData::AreasRecordText();
  // Saved and loaded again, the records read exactly as they were.
  PlayerData::SavePlayerData();
  PlayerData::LoadPlayerData();
  if (PlayerData::TrailRecordText() != trails || PlayerData::SkinRecordText() != skins ||
      PlayerData::AreasRecordText() != areas)
    Broken();
  PlayerData::SetStore(nullptr);
  return 0;
}

int StoreLog(const uint8_t* data, size_t size) {
  engine::OldLogContent content = engine::ReadOldLog(Text(data, size));
  // What is read is encoded back to bytes that read as the same batches, with nothing damaged.
  std::string bytes;
  for (const auto& b : content.batches) bytes += engine::EncodeOldLogBatch(b);
  engine::OldLogContent again = engine::ReadOldLog(bytes);
  if (again.batches.size() != content.batches.size() || again.damagedBytes != 0) Broken();
  for (size_t i = 0; i < again.batches.size(); ++i)
    if (again.batches[i].sequence != content.batches[i].sequence ||
        again.batches[i].changes.size() != content.batches[i].changes.size())
      Broken();
  return 0;
}

int RemoteConfig(const uint8_t* data, size_t size) {
  RemoteConfigFileContent content = ParseRemoteConfigText(Text(data, size));
  if (!content.error.empty() && !content.values.empty()) Broken();
  return 0;
}

int PuzzleRecord(const uint8_t* data, size_t size) {
  std::string problem;
  std::optional<nlohmann::json> doc = engine::ParseJsonText(Text(data, size), problem);
  if (!doc) return 0;
  DCLevelHardData record;
  try {
    DCLevelHardData::Read(*doc, record, problem);
  } catch (const nlohmann::json::exception&) {
    Broken();  // the reader must say what is wrong, not throw
  }
  return 0;
}

}  // namespace fuzz
