// AnalyticsFile: builds one line per event.
#include "game/platform/AnalyticsFile.h"

#include "game/platform/DeviceTime.h"

// Builds one JSON object per event, stamped by DeviceTime, and appends it to the file;
// ordered_json keeps the keys in the order they are set.
void AnalyticsFile::LogEvent(std::string_view name) {
  nlohmann::ordered_json line;
  line["time"] = DeviceTime::UnixNow();
  line["event"] = std::string(name);
  file_.Append(line);
}

void AnalyticsFile::LogEvent(std::string_view name, std::string_view parameter, int value) {
  nlohmann::ordered_json line;
  line["time"] = DeviceTime::UnixNow();
  line["event"] = std::string(name);
  // Indexing the absent "params" key creates it as an object.
  line["params"][std::string(parameter)] = value;
  file_.Append(line);
}
