// LocalAdNetwork: the ad mediation service of desktop and headless runs: fills, fails, shows a card, pays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/platform/AdMediation.h"

struct LocalAdNetworkSettings {
  // Share of loads that fill, 0 to 1; the others fail with `failureCode`.
  double fillRate = 0.9;
  AdErrorCode failureCode = AdErrorCode::NoFill;
  // Real seconds from a load (and from initialisation) to its answer.
  double latencySeconds = 1.0;
  // Share of shows that fail to display, 0 to 1.
  double displayFailureRate = 0.0;
  // Real seconds before the card's close button appears (and a rewarded video pays its reward).
  double closeAfterSeconds = 5.0;
  // Headless runs have no player to close a card: it closes in the frame it opens.
  bool closeAtOnce = true;
  // What one impression pays, in US dollars.
  double interstitialRevenue = 0.0040;
  double rewardedRevenue = 0.0120;
  double bannerRevenue = 0.0005;
  uint64_t seed = 1;
};

// Stands in for a real network so that every path of the advertising manager runs on a desktop:
// loads answer after a latency with a fill or an error code, a shown interstitial or rewarded video
// is a full-screen card over the game (game time stands still under it) that the player closes
// after a few seconds, and every impression pays a revenue record. The banner is counted and paid
// but not drawn, so it covers nothing of the game's own screens. Answers come on the main thread
// through the engine's delayed calls, and draws come from a random source of its own, so ads never
// change the game's seeded random numbers.
class LocalAdNetwork final : public AdMediation {
 public:
  explicit LocalAdNetwork(LocalAdNetworkSettings settings = {});
  ~LocalAdNetwork() override;

  void SetInitializedCallback(std::function<void()> callback) override;
  void SetSdkKey(std::string_view sdkKey) override;
  void Initialize() override;

  void SubscribeInterstitial(InterstitialCallbacks callbacks) override;
  void LoadInterstitial(std::string_view adUnitId) override;
  bool IsInterstitialReady() override;
  void ShowInterstitial() override;

  void SubscribeRewarded(RewardedCallbacks callbacks) override;
  void LoadRewarded(std::string_view adUnitId) override;
  bool IsRewardedReady() override;
  void ShowRewarded() override;

  void SubscribeBanner(BannerCallbacks callbacks) override;
  void CreateBanner(std::string_view adUnitId) override;
  void SetBannerBackgroundColor(float r, float g, float b) override {}
  void ShowBanner() override;
  void HideBanner() override;

  bool Initialized() const { return initialized_; }
  bool BannerShown() const { return bannerShown_; }
  // True while a card is up (windowed runs).
  bool CardShown() const;
  bool FullScreenAdShown() const override { return CardShown(); }
  // Closes the card as its close button does (for tests and the Escape key of a desktop).
  void CloseCard();

  // Whether an SDK key has the mediation service's shape (86 characters of URL-safe Base64).
  static bool SdkKeyHasShape(std::string_view key);

 private:
  enum class State { Empty, Loading, Ready, Showing };
  struct Unit {
    std::string id;
    State state = State::Empty;
  };

  void After(double seconds, std::function<void()> fn);
  bool Fills();
  void ShowFullscreen(AdFormat format);
  void OpenCard(AdFormat format);
  void FinishShow(AdFormat format);
  AdImpression Impression(AdFormat format) const;
  Unit& UnitOf(AdFormat format);

  LocalAdNetworkSettings settings_;
  engine::Random random_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::function<void()> onInitialized_;
  bool keyValid_ = false;
  bool initialized_ = false;
  InterstitialCallbacks interstitialCallbacks_;
  RewardedCallbacks rewardedCallbacks_;
  BannerCallbacks bannerCallbacks_;
  Unit interstitial_, rewarded_, banner_;
  bool bannerShown_ = false;
  bool bannerPaid_ = false;
  // The card of a windowed show, with the time scale it paused.
  engine::Ref<engine::SceneObject> card_;
  AdFormat cardFormat_ = AdFormat::Interstitial;
  float pausedTimeScale_ = 1.0f;
};
