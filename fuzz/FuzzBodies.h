// FuzzBodies: one entry per loader that reads outside input, shared by the libFuzzer targets and
// by the ordinary test that replays every kept finding. Each takes any bytes, must neither crash
// nor throw, and checks what the loader promises (a record read back is read the same again).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using Body = int (*)(const uint8_t* data, size_t size);

int LevelSource(const uint8_t* data, size_t size);    // tools/levelc's source reader and writer
int LevelTrack(const uint8_t* data, size_t size);     // autoplay tracks
int SceneFile(const uint8_t* data, size_t size);      // scene and template files
int PlayerRecords(const uint8_t* data, size_t size);  // the three records of owned things
int StoreLog(const uint8_t* data, size_t size);       // the save's pending log
int RemoteConfig(const uint8_t* data, size_t size);   // the remote configuration file
int PuzzleRecord(const uint8_t* data, size_t size);   // connect-puzzle level records

struct Target {
  const char* name;
  Body body;
};
// Every body by the name of its target (fuzz_<name>) and of its folder under fuzz/regressions.
inline constexpr Target kTargets[] = {
    {"levelc", LevelSource},    {"track", LevelTrack},   {"scene", SceneFile},
    {"records", PlayerRecords}, {"store_log", StoreLog}, {"remote_config", RemoteConfig},
    {"puzzle", PuzzleRecord},
};

}  // namespace fuzz
