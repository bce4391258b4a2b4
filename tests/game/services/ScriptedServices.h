// ScriptedServices: an ad network and a remote configuration that answer only when a test says so,
// and recorders of attribution records and analytics events.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/platform/AdMediation.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/Attribution.h"
#include "game/platform/RemoteConfig.h"

// Every call the advertising manager makes, in order, with the unscaled time of the loads.
class ScriptedAdNetwork final : public AdMediation {
 public:
  struct Load {
    AdFormat format;
    std::string unit;
    double time;
  };

  // The callback is only kept; a test runs `initialized` itself to report the network as ready, so
  // Initialize() on its own completes nothing.
  void SetInitializedCallback(std::function<void()> callback) override {
    calls.push_back("SetInitializedCallback");
    initialized = std::move(callback);
  }
  void SetSdkKey(std::string_view key) override {
    calls.push_back("SetSdkKey");
    sdkKey = std::string(key);
  }
  void Initialize() override { calls.push_back("Initialize"); }
  void SubscribeInterstitial(InterstitialCallbacks c) override {
    calls.push_back("SubscribeInterstitial");
    interstitial = std::move(c);
  }
  void LoadInterstitial(std::string_view unit) override {
    Record(AdFormat::Interstitial, unit, "LoadInterstitial");
  }
  // Readiness queries leave no entry in `calls`, so polling them doesn't disturb an expected call
  // sequence.
  bool IsInterstitialReady() override { return interstitialReady; }
  // Showing neither checks the ready flag nor runs a callback; a test plays the rest of the ad by
  // invoking the stored callbacks.
  void ShowInterstitial() override {
    calls.push_back("ShowInterstitial");
    ++interstitialsShown;
  }
  void SubscribeRewarded(RewardedCallbacks c) override {
    calls.push_back("SubscribeRewarded");
    rewarded = std::move(c);
  }
  void LoadRewarded(std::string_view unit) override { Record(AdFormat::Rewarded, unit, "LoadRewarded"); }
  bool IsRewardedReady() override { return rewardedReady; }
  void ShowRewarded() override {
    calls.push_back("ShowRewarded");
    ++rewardedShown;
  }
  void SubscribeBanner(BannerCallbacks c) override {
    calls.push_back("SubscribeBanner");
    banner = std::move(c);
  }
  // Creating a banner goes through Record like a load, so LoadsOf(AdFormat::Banner) counts banner
  // creations.
  void CreateBanner(std::string_view unit) override { Record(AdFormat::Banner, unit, "CreateBanner"); }
  void SetBannerBackgroundColor(float r, float g, float b) override {
    calls.push_back("SetBannerBackgroundColor");
    bannerColor = {r, g, b};
  }
  void ShowBanner() override { calls.push_back("ShowBanner"); }
  void HideBanner() override { calls.push_back("HideBanner"); }

  int LoadsOf(AdFormat format) const {
    int n = 0;
    for (const Load& l : loads) n += l.format == format ? 1 : 0;
    return n;
  }
  // Searches from the newest load back. The -1 for no load stays distinct from the 0.0 that Record
  // stores when there is no runtime.
  double LastLoadTime(AdFormat format) const {
    for (auto it = loads.rbegin(); it != loads.rend(); ++it)
      if (it->format == format) return it->time;
    return -1;
  }

  std::vector<std::string> calls;
  std::vector<Load> loads;
  std::string sdkKey;
  std::function<void()> initialized;
  InterstitialCallbacks interstitial;
  RewardedCallbacks rewarded;
  BannerCallbacks banner;
  std::vector<float> bannerColor;
  // Loads never change these flags; a test sets them to decide what the ready queries answer.
  bool interstitialReady = false, rewardedReady = false;
  int interstitialsShown = 0, rewardedShown = 0;

 private:
  // Adds to both `calls` and `loads`, so order and details can be checked separately. The unit is
  // copied because a string_view doesn't own its text.
  void Record(AdFormat format, std::string_view unit, const char* call) {
    calls.push_back(call);
    const engine::Runtime* rt = engine::Runtime::TryCurrent();
    loads.push_back({format, std::string(unit), rt ? rt->UnscaledTime() : 0.0});
  }
};

class RecordingAttribution final : public Attribution {
 public:
  void Start(std::string_view token, AttributionEnvironment environment) override {
    ++starts;
    appToken = std::string(token);
    // The parameter hides the member of the same name, so `this->` is needed for the value to be
    // stored.
    this->environment = environment;
  }
  void TrackAdRevenue(const AdRevenueRecord& record) override { records.push_back(record); }
  int starts = 0;
  std::string appToken;
  // Holds Production before any Start, so this value alone doesn't prove that Start ran; `starts`
  // does.
  AttributionEnvironment environment = AttributionEnvironment::Production;
  std::vector<AdRevenueRecord> records;
};

// Events as "name" or "name(parameter=value)".
class RecordingEvents final : public AnalyticsSink {
 public:
  void LogEvent(std::string_view name) override { events.emplace_back(name); }
  // For example, name "a", parameter "b" and value 3 give "a(b=3)", and a comparison must match
  // that whole string.
  void LogEvent(std::string_view name, std::string_view parameter, int value) override {
    events.push_back(std::string(name) + "(" + std::string(parameter) + "=" + std::to_string(value) + ")");
  }
  std::vector<std::string> events;
};

// Values a test sets; the dependency check and the fetch end only when the test ends them.
class ScriptedRemoteConfig final : public RemoteConfig {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    dependencyDone = std::move(done);
  }
  // Unlike the dependency check and the fetch, this finishes at once: `done` runs before the call
  // returns.
  void SetDefaults(const std::map<std::string, ConfigDefault>& d, std::function<void()> done) override {
    defaultCalls.push_back(d);
    // Only int64_t defaults become readable through GetValue; other kinds are kept in
    // `defaultCalls` alone.
    for (const auto& [key, value] : d)
      if (const int64_t* i = std::get_if<int64_t>(&value)) defaults[key] = std::to_string(*i);
    if (done) done();
  }
  void Fetch(double cacheAge, std::function<void(TaskStatus)> done) override {
    fetchCacheAges.push_back(cacheAge);
    fetchDone = std::move(done);
  }
  // Fetched values become visible to GetValue only here. The whole active map is replaced, so a
  // key absent from the latest fetch falls back to its default.
  void Activate(std::function<void(bool)> done) override {
    ++activations;
    active = fetched;
    if (done) done(true);
  }
  // An active value wins over a default, and a key in neither map gives a default-constructed
  // ConfigValue.
  ConfigValue GetValue(std::string_view key) const override {
    if (auto it = active.find(std::string(key)); it != active.end()) return ConfigValue(it->second);
    if (auto it = defaults.find(std::string(key)); it != defaults.end()) return ConfigValue(it->second);
    return ConfigValue();
  }
  // EndFetch doesn't update `info`; a test that needs a failed status must set it as well.
  ConfigInfo Info() const override { return info; }

  // Ends the fetch: the values become the fetched ones and `done` runs with `status`.
  void EndFetch(TaskStatus status, std::map<std::string, std::string> values) {
    // The values are stored whatever the status, so a later Activate exposes them even after a
    // failed fetch.
    fetched = std::move(values);
    // Moved to a local first, so that a Fetch started from within `done` can store its callback
    // without overwriting the one running.
    auto done = std::move(fetchDone);
    if (done) done(status);
  }

  std::function<void(DependencyStatus)> dependencyDone;
  std::function<void(TaskStatus)> fetchDone;
  std::vector<std::map<std::string, ConfigDefault>> defaultCalls;
  std::vector<double> fetchCacheAges;
  std::map<std::string, std::string> defaults, fetched, active;
  int activations = 0;
  ConfigInfo info{LastFetchStatus::Success, FetchFailureReason::Invalid, 0, 0};
};
