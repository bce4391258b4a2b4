// AdManager: single-instance rule and the show operations over the installed mediation service.
#include "game/services/AdManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/platform/AdMediation.h"
#include "game/platform/AnalyticsSink.h"

void AdManager::Awake() {
  if (instance && instance != this) {
    GetRuntime().DestroyImmediate(Owner());
    return;
  }
  instance = this;
  GetRuntime().KeepAlive(Owner());
}

void AdManager::Start() { Owner().SetName("AdManager"); }

void AdManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdManager::showBannerAd() {
  if (AdMediation* ads = AdMediation::Installed()) ads->ShowBanner();
}

void AdManager::hideBannerAd() {
  if (AdMediation* ads = AdMediation::Installed()) ads->HideBanner();
}

bool AdManager::InterstitialIsLoaded() {
  AdMediation* ads = AdMediation::Installed();
  return ads && ads->IsInterstitialReady();
}

void AdManager::showInterstitial() {
  if (!InterstitialIsLoaded()) return;
  if (AnalyticsSink* sink = AnalyticsSink::Installed()) sink->LogEvent("interstitial_impression");
  AdMediation::Installed()->ShowInterstitial();
}

bool AdManager::VideoRewardIsLoaded() {
  AdMediation* ads = AdMediation::Installed();
  return ads && ads->IsRewardedReady();
}

void AdManager::showRewardVideo() {
  if (!VideoRewardIsLoaded()) return;
  if (AnalyticsSink* sink = AnalyticsSink::Installed()) sink->LogEvent("reward_impression");
  AdMediation::Installed()->ShowRewarded();
}
