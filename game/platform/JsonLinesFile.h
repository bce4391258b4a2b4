// JsonLinesFile: an append-only file of JSON lines, one record a line, for the local service sinks.
#pragma once

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

// Opened on the first record, in append mode, and flushed after each line so that a killed run
// keeps every line written before it. A file that cannot be written is said once, naming the file,
// and its records are dropped. An empty path keeps no file.
//
// Where there is no file to keep (the browser), the lines go to a writer instead (the console, an
// endpoint), one call per line without its line break.
class JsonLinesFile {
 public:
  using LineWriter = std::function<void(const std::string& line)>;
  JsonLinesFile(std::string path, std::string what);
  JsonLinesFile(LineWriter writer, std::string what);
  void Append(const nlohmann::ordered_json& record);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string what_;
  LineWriter writer_;
  std::ofstream out_;
  bool failed_ = false;
};
