// OldPendingLog: the record format of the earlier builds' log, read with a checksum per record.
#include "engine/store/OldPendingLog.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

namespace engine {

namespace {

using Change = SqliteStore::Change;

constexpr size_t kHeader = 4 + 8;
constexpr size_t kRecordOverhead = kHeader + 4;

uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes the length as a uInt; the records are far smaller, but a view of any size is
  // summed in pieces.
  while (!bytes.empty()) {
    const size_t piece = std::min<size_t>(bytes.size(), 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece));
    bytes.remove_prefix(piece);
  }
  return static_cast<uint32_t>(crc);
}

template <class T>
void Put(std::string& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i)
    out += static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
}

// Reads little-endian fields from a view, refusing to run past its end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& value) {
    if (bytes_.size() - at_ < sizeof(T)) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += sizeof(T);
    value = static_cast<T>(v);
    return true;
  }
  bool Text(std::string& out) {
    uint32_t size = 0;
    if (!Get(size) || bytes_.size() - at_ < size) return false;
    out.assign(bytes_.substr(at_, size));
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

bool ReadPayload(std::string_view payload, std::vector<Change>& changes) {
  Reader in(payload);
  uint32_t count = 0;
  if (!in.Get(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t kind = 0;
    Change c{Change::Kind::Delete, {}, 0, {}};
    if (!in.Get(kind) || !in.Text(c.key)) return false;
    c.kind = static_cast<Change::Kind>(kind);
    uint32_t number = 0;
    switch (c.kind) {
      case Change::Kind::SetInt:
        if (!in.Get(number)) return false;
        c.number = static_cast<int>(number);
        break;
      case Change::Kind::SetText:
        if (!in.Text(c.text)) return false;
        break;
      case Change::Kind::Delete:
      case Change::Kind::DeleteAll:
        break;
      default:
        return false;
    }
    changes.push_back(std::move(c));
  }
  return in.AtEnd();
}

// The sound record at the start of bytes and its size, or 0. The sequence must follow `after` (0:
// any first one) closely: looking for the next record in damaged bytes, a checksum is only
// computed where a plausible header stands.
size_t RecordAt(std::string_view bytes, uint64_t after, OldLogBatch& batch) {
  constexpr uint64_t kMostSkipped = 1u << 20;
  if (bytes.size() < kRecordOverhead) return 0;
  Reader header(bytes);
  uint32_t size = 0;
  header.Get(size);
  header.Get(batch.sequence);
  if (size > bytes.size() - kRecordOverhead) return 0;
  if (batch.sequence <= after || batch.sequence - after > (after == 0 ? uint64_t{1} << 48 : kMostSkipped))
    return 0;
  Reader tail(bytes.substr(kHeader + size, 4));
  uint32_t crc = 0;
  tail.Get(crc);
  if (crc != Crc32(bytes.substr(0, kHeader + size))) return 0;
  batch.changes.clear();
  if (!ReadPayload(bytes.substr(kHeader, size), batch.changes)) return 0;
  return kRecordOverhead + size;
}

}  // namespace

std::string EncodeOldLogBatch(const OldLogBatch& batch) {
  std::string payload;
  Put<uint32_t>(payload, static_cast<uint32_t>(batch.changes.size()));
  for (const Change& c : batch.changes) {
    Put<uint8_t>(payload, static_cast<uint8_t>(c.kind));
    Put<uint32_t>(payload, static_cast<uint32_t>(c.key.size()));
    payload += c.key;
    if (c.kind == Change::Kind::SetInt) Put<uint32_t>(payload, static_cast<uint32_t>(c.number));
    if (c.kind == Change::Kind::SetText) {
      Put<uint32_t>(payload, static_cast<uint32_t>(c.text.size()));
      payload += c.text;
    }
  }
  std::string record;
  record.reserve(payload.size() + kRecordOverhead);
  Put<uint32_t>(record, static_cast<uint32_t>(payload.size()));
  Put<uint64_t>(record, batch.sequence);
  record += payload;
  Put<uint32_t>(record, Crc32(record));
  return record;
}

OldLogContent ReadOldLog(std::string_view bytes) {
  OldLogContent content;
  size_t at = 0;
  size_t damagedFrom = 0;
  bool inDamage = false;
  OldLogBatch batch;
  while (at < bytes.size()) {
    // A record of an older round of the log (a lower sequence) is not ours to apply either.
    const uint64_t last = content.batches.empty() ? 0 : content.batches.back().sequence;
    const size_t size = RecordAt(bytes.substr(at), last, batch);
    if (size == 0) {
      if (!inDamage) damagedFrom = at;
      inDamage = true;
      ++at;
      continue;
    }
    if (inDamage) {
      content.damagedBytes += at - damagedFrom;
      content.damagedInside = true;
      inDamage = false;
    }
    if (!content.batches.empty() && batch.sequence > content.batches.back().sequence + 1)
      content.missingBatches += batch.sequence - content.batches.back().sequence - 1;
    content.batches.push_back(std::move(batch));
    batch = OldLogBatch{};
    at += size;
  }
  if (inDamage) content.damagedBytes += bytes.size() - damagedFrom;
  return content;
}

}  // namespace engine
