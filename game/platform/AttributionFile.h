// AttributionFile: the attribution service of desktop and headless runs: revenue records as JSON lines.
#pragma once

#include <string>

#include "game/platform/Attribution.h"
#include "game/platform/JsonLinesFile.h"

// Each line: time, source, revenue, currency, network, format and placement of one paid impression.
// The app token and the ad unit id are build settings and are not written: the line names the
// format instead of the unit.
class AttributionFile final : public Attribution {
 public:
  static constexpr const char* kFileName = "attribution.jsonl";

  explicit AttributionFile(std::string path) : file_(std::move(path), "Attribution") {}
  // The same lines handed to a writer instead of a file (the browser's console).
  explicit AttributionFile(JsonLinesFile::LineWriter writer) : file_(std::move(writer), "Attribution") {}
  void Start(std::string_view appToken, AttributionEnvironment environment) override;
  void TrackAdRevenue(const AdRevenueRecord& record) override;

  bool Started() const { return started_; }
  const std::string& Path() const { return file_.Path(); }

  // Whether a token has the attribution service's shape (12 lowercase letters and digits).
  static bool AppTokenHasShape(std::string_view token);

 private:
  JsonLinesFile file_;
  bool started_ = false;
  AttributionEnvironment environment_ = AttributionEnvironment::Sandbox;
};
