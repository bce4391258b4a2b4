// AdMediation: the ad mediation service as the advertising manager uses it (readiness and show).
#pragma once

// Only the calls the level flow and the screens reach through the advertising manager. Loading,
// retries and revenue callbacks belong to the full service interface that replaces this one.
// Without an installed service nothing is ever ready, so every show does nothing.
class AdMediation {
 public:
  virtual ~AdMediation() = default;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedReady() = 0;
  virtual void ShowRewarded() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

  // Not owned; nullptr: no service.
  static void Install(AdMediation* service) { installed_ = service; }
  static AdMediation* Installed() { return installed_; }

 private:
  static inline AdMediation* installed_ = nullptr;
};
