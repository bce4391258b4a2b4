// AnalyticsFile: the analytics sink of desktop and headless runs: one JSON line per event in the data folder.
#pragma once

#include <string>

#include "game/platform/AnalyticsSink.h"
#include "game/platform/JsonLinesFile.h"

// Each line: {"time": Unix seconds, "event": name} and, for an event with a parameter,
// "params": {parameter: value}. The names arrive as the analytics manager built them.
class AnalyticsFile final : public AnalyticsSink {
 public:
  // The file's name in the data folder.
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit AnalyticsFile(std::string path) : file_(std::move(path), "Analytics") {}
  // The same lines handed to a writer instead of a file (the browser's console and endpoint).
  explicit AnalyticsFile(JsonLinesFile::LineWriter writer) : file_(std::move(writer), "Analytics") {}
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, std::string_view parameter, int value) override;
  const std::string& Path() const { return file_.Path(); }

 private:
  JsonLinesFile file_;
};
