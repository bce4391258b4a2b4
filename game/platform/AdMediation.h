// AdMediation: the ad mediation service as the advertising manager drives it (start-up, load, show,
// callbacks).
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Why a load or a show failed, as the mediation service reports it.
enum class AdErrorCode {
  Unspecified,
  NoFill,
  AdLoadFailed,
  NetworkError,
  NetworkTimeout,
  NoNetwork,
  FullscreenAdAlreadyShowing,
  FullscreenAdNotReady,
  InvalidConfiguration,
};

// The name written after "... with error code: ".
std::string_view AdErrorCodeName(AdErrorCode code);

enum class AdFormat { Interstitial, Rewarded, Banner };
std::string_view AdFormatName(AdFormat format);

// One paid impression, as the service reports it with "revenue paid".
struct AdImpression {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitIdentifier;  // a build setting: forwarded, never written out
  std::string networkName;
  std::string placement;
  double revenue = 0.0;  // US dollars
};

struct InterstitialCallbacks {
  std::function<void()> loaded;
  std::function<void(AdErrorCode)> loadFailed;
  std::function<void(AdErrorCode)> displayFailed;
  std::function<void()> hidden;
  std::function<void(const AdImpression&)> revenuePaid;
};

struct RewardedCallbacks {
  std::function<void()> loaded;
  std::function<void(AdErrorCode)> loadFailed;
  std::function<void(AdErrorCode)> displayFailed;
  std::function<void()> displayed;
  std::function<void()> clicked;
  std::function<void()> hidden;
  std::function<void()> rewardReceived;
  std::function<void(const AdImpression&)> revenuePaid;
};

struct BannerCallbacks {
  std::function<void()> loaded;
  std::function<void(AdErrorCode)> loadFailed;
  std::function<void()> clicked;
  std::function<void(const AdImpression&)> revenuePaid;
};

// The game has one unit of each format, so readiness and show take no unit: the service keeps the
// unit it was last asked to load. Every callback arrives on the main thread. The start-up and load
// calls do nothing by default, so a stand-in that only answers readiness and counts shows (as the
// screen tests use) is a complete service. Without an installed service nothing is ever ready.
class AdMediation {
 public:
  virtual ~AdMediation() = default;

  // --- Start-up ---
  virtual void SetInitializedCallback(std::function<void()> callback) {}
  // The key is a build setting: a service keeps it to itself.
  virtual void SetSdkKey(std::string_view sdkKey) {}
  virtual void Initialize() {}

  // --- Interstitial ---
  virtual void SubscribeInterstitial(InterstitialCallbacks callbacks) {}
  virtual void LoadInterstitial(std::string_view adUnitId) {}
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;

  // --- Rewarded video ---
  virtual void SubscribeRewarded(RewardedCallbacks callbacks) {}
  virtual void LoadRewarded(std::string_view adUnitId) {}
  virtual bool IsRewardedReady() = 0;
  virtual void ShowRewarded() = 0;

  // --- Banner (bottom centre) ---
  virtual void SubscribeBanner(BannerCallbacks callbacks) {}
  virtual void CreateBanner(std::string_view adUnitId) {}
  // Red, green, blue in [0, 1].
  virtual void SetBannerBackgroundColor(float r, float g, float b) {}
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

  // A full-screen ad is up: it has the player's attention, so the game's screens under it do not
  // answer the back key.
  virtual bool FullScreenAdShown() const { return false; }

  // Not owned; nullptr: no service.
  static void Install(AdMediation* service) { installed_ = service; }
  static AdMediation* Installed() { return installed_; }

 private:
  static inline AdMediation* installed_ = nullptr;
};
