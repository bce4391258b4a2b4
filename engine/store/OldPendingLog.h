// OldPendingLog: reads the log of returned writes that earlier builds kept beside the save file
// ("save.db.pending"), so that batches a killed process left only there are applied once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace engine {

// Each record is one batch: payload length (u32), sequence (u64), payload, CRC-32 of all before it
// (u32), little-endian. The payload is a change count (u32) and the changes: kind (u8), key length
// (u32) and key, then a 32-bit integer or a text length (u32) and text.
struct OldLogBatch {
  uint64_t sequence = 0;
  std::vector<SqliteStore::Change> changes;
};

struct OldLogContent {
  // The sound records in the order found, each with a higher sequence than the one before.
  std::vector<OldLogBatch> batches;
  // Bytes that belong to no sound record (torn at the end or damaged in the middle).
  size_t damagedBytes = 0;
  // Sequence numbers missing between sound records: batches lost to the damage.
  uint64_t missingBatches = 0;
  // Damaged bytes anywhere but the very end, which only a kill in the middle of a write leaves.
  bool damagedInside = false;
};

// Reads every sound record; past a damaged stretch it looks for the next sound record, so one bad
// byte costs the batches it touches, not every later one.
OldLogContent ReadOldLog(std::string_view bytes);
std::string EncodeOldLogBatch(const OldLogBatch& batch);

}  // namespace engine
