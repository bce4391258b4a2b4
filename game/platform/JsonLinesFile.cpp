// JsonLinesFile: lazy open, one flushed line per record, one error line when the file refuses.
#include "game/platform/JsonLinesFile.h"

#include "engine/core/Log.h"

JsonLinesFile::JsonLinesFile(std::string path, std::string what)
    : path_(std::move(path)), what_(std::move(what)) {}

JsonLinesFile::JsonLinesFile(LineWriter writer, std::string what)
    : what_(std::move(what)), writer_(std::move(writer)) {}

void JsonLinesFile::Append(const nlohmann::ordered_json& record) {
  // Replacement of bad UTF-8 keeps a line whole whatever text a record carries.
  if (writer_) {
    writer_(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return;
  }
  if (failed_ || path_.empty()) return;
  if (!out_.is_open()) {
    out_.open(path_, std::ios::app);
    if (!out_) {
      failed_ = true;
      engine::Log::Error(what_ + ": cannot write " + path_ + "; its records are dropped this run");
      return;
    }
  }
  out_ << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
  if (!out_) {
    failed_ = true;
    engine::Log::Error(what_ + ": writing " + path_ + " failed; its records are dropped this run");
  }
}
