// AttributionFile: start once, then one line per revenue record.
#include "game/platform/AttributionFile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/platform/DeviceTime.h"

// Lets revenue records through only after a successful Start: the token's shape is checked, the
// environment is kept, and from then on each record becomes one JSON object appended to file_.
// Until then records are dropped without a log line.
bool AttributionFile::AppTokenHasShape(std::string_view token) {
  return token.size() == 12 && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
         });
}

void AttributionFile::Start(std::string_view appToken, AttributionEnvironment environment) {
  // The first successful start wins, so a later call cannot switch the environment. A refused
  // token leaves started_ false, and a further call with a well-formed one still works.
  if (started_) return;
  if (!AppTokenHasShape(appToken)) {
    engine::Log::Error(
        "Attribution: the app token is missing or not of the expected shape; revenue is not recorded");
    return;
  }
  started_ = true;
  environment_ = environment;
  engine::Log::Info(std::string("Attribution: started in the ") +
                    (environment == AttributionEnvironment::Sandbox ? "sandbox" : "production") +
                    " environment");
}

void AttributionFile::TrackAdRevenue(const AdRevenueRecord& record) {
  if (!started_) return;
  // ordered_json keeps the keys in the order they are added below.
  nlohmann::ordered_json line;
  line["time"] = DeviceTime::UnixNow();
  line["environment"] = environment_ == AttributionEnvironment::Sandbox ? "sandbox" : "production";
  line["source"] = record.source;
  line["revenue"] = record.revenue;
  line["currency"] = record.currency;
  line["network"] = record.network;
  line["format"] = std::string(AdFormatName(record.format));
  line["placement"] = record.placement;
  file_.Append(line);
}
