// Attribution: the attribution service that receives the revenue of every paid ad.
#pragma once

#include <string>
#include <string_view>

#include "game/platform/AdMediation.h"

enum class AttributionEnvironment { Sandbox, Production };

// The attribution service's name for revenue that the ad mediation service reports.
inline constexpr std::string_view kAdRevenueSourceMediation = "ad_revenue_mediation";

// One ad revenue record, as the advertising manager builds it from a paid impression.
struct AdRevenueRecord {
  std::string source;
  double revenue = 0.0;
  std::string currency;
  std::string network;
  std::string adUnit;  // a build setting: a service keeps it to itself
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
};

class Attribution {
 public:
  virtual ~Attribution() = default;
  // Once per run. The token is a build setting: a service keeps it to itself.
  virtual void Start(std::string_view appToken, AttributionEnvironment environment) = 0;
  virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;

  // Not owned; nullptr drops the records.
  static void Install(Attribution* service) { installed_ = service; }
  static Attribution* Installed() { return installed_; }

 private:
  static inline Attribution* installed_ = nullptr;
};
