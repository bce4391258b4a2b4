// LocalAdNetwork: loads that answer after a latency, shows as full-screen cards, paid impressions.
#include "game/platform/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/tween/Tweens.h"

namespace {

// Simulates an ad service by moving one state per ad format from Empty through Loading to Ready,
// and on to Showing for the full-screen formats. A load schedules its answer with After, which
// draws a fill and reports it through the subscribed callbacks. Both full-screen shows go through
// ShowFullscreen, which pays the impression and then ends in FinishShow, either by a delayed call
// or after OpenCard and CloseCard. The key must be set before Initialize, since loads answered
// before initialisation has finished fail. The banner has no card, only flags that decide when it
// is paid.
template <class F, class... Args>
void Call(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

// With both offsets at zero the rectangle is exactly the anchor span, given as fractions of the
// parent: min (0.30, 0.20) and max (0.70, 0.28) cover 40% of its width and 8% of its height.
engine::RectTransform& Stretch(engine::SceneObject& o, engine::Vec2 min, engine::Vec2 max) {
  auto* rt = o.GetComponent<engine::RectTransform>();
  if (!rt) rt = o.AddComponent<engine::RectTransform>();
  rt->SetAnchors(min, max);
  rt->SetOffsetMin(engine::Vec2(0.0f));
  rt->SetOffsetMax(engine::Vec2(0.0f));
  return *rt;
}

engine::Text& Label(engine::SceneObject& parent, const char* name, std::string text, int size,
                    engine::Vec2 min, engine::Vec2 max) {
  engine::SceneObject& o = engine::Runtime::Current().CreateObject(name, parent.GetTransform());
  Stretch(o, min, max);
  auto* t = o.AddComponent<engine::Text>();
  t->SetText(std::move(text));
  t->SetFontSize(size);
  t->SetAlignment(engine::TextAnchor::MiddleCenter);
  t->SetColor(engine::Color(1.0f));
  // The label of the close button covers the whole button, so a label that took presses would keep
  // them from the button beneath.
  t->SetRaycastTarget(false);
  return *t;
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings)
    : settings_(settings), random_(settings.seed) {
  // Rates outside 0 to 1 and negative times are pulled to the nearest valid value here, so the
  // rest of the class uses the settings unchecked.
  settings_.fillRate = std::clamp(settings_.fillRate, 0.0, 1.0);
  settings_.displayFailureRate = std::clamp(settings_.displayFailureRate, 0.0, 1.0);
  settings_.latencySeconds = std::max(0.0, settings_.latencySeconds);
  settings_.closeAfterSeconds = std::max(0.0, settings_.closeAfterSeconds);
}

LocalAdNetwork::~LocalAdNetwork() {
  // The close button's listener holds this object, so the card must not outlive it. The runtime
  // may already be gone, hence TryCurrent.
  if (engine::SceneObject* card = card_.Get()) {
    if (engine::Runtime* rt = engine::Runtime::TryCurrent()) rt->DestroyImmediate(*card);
  }
}

bool LocalAdNetwork::SdkKeyHasShape(std::string_view key) {
  // Only the length and the alphabet are tested, so a key of 86 characters with '+', '/' or '=' in
  // it is refused.
  if (key.size() != 86) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// Answers come in later frames, and only while this network lives.
void LocalAdNetwork::After(double seconds, std::function<void()> fn) {
  // Without a current runtime nothing is scheduled and fn is never called.
  if (!engine::Runtime::TryCurrent()) return;
  // The callers' lambdas capture this. The weak pointer expires when the network's alive_ is
  // destroyed, so a call that comes due afterwards does nothing instead of touching a dead object.
  std::weak_ptr<int> alive = alive_;
  engine::Tweens::DelayedCall(static_cast<float>(seconds), [alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

bool LocalAdNetwork::Fills() { return random_.Chance(settings_.fillRate); }

// Returns a reference to the member, so a state written through it is what the loads and the ready
// checks see.
LocalAdNetwork::Unit& LocalAdNetwork::UnitOf(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return interstitial_;
    case AdFormat::Rewarded:
      return rewarded_;
    case AdFormat::Banner:
      break;
  }
  return banner_;
}

AdImpression LocalAdNetwork::Impression(AdFormat format) const {
  AdImpression i;
  i.format = format;
  i.networkName = "Local";
  switch (format) {
    case AdFormat::Interstitial:
      i.adUnitIdentifier = interstitial_.id;
      i.placement = "interstitial";
      i.revenue = settings_.interstitialRevenue;
      break;
    case AdFormat::Rewarded:
      i.adUnitIdentifier = rewarded_.id;
      i.placement = "rewarded";
      i.revenue = settings_.rewardedRevenue;
      break;
    case AdFormat::Banner:
      i.adUnitIdentifier = banner_.id;
      i.placement = "banner";
      i.revenue = settings_.bannerRevenue;
      break;
  }
  return i;
}

// --- Start-up ---

void LocalAdNetwork::SetInitializedCallback(std::function<void()> callback) {
  onInitialized_ = std::move(callback);
}

void LocalAdNetwork::SetSdkKey(std::string_view sdkKey) { keyValid_ = SdkKeyHasShape(sdkKey); }

void LocalAdNetwork::Initialize() {
  // A refused key leaves initialized_ false and the callback uncalled, and loads then answer
  // InvalidConfiguration.
  if (!keyValid_) {
    engine::Log::Error(
        "Local ad network: the SDK key is missing or not of the expected shape; no ads this run");
    return;
  }
  After(settings_.latencySeconds, [this] {
    // Set before the callback, so that code run from it already finds the network initialised.
    initialized_ = true;
    Call(onInitialized_);
  });
}

// --- Loads ---

void LocalAdNetwork::SubscribeInterstitial(InterstitialCallbacks callbacks) {
  interstitialCallbacks_ = std::move(callbacks);
}
void LocalAdNetwork::SubscribeRewarded(RewardedCallbacks callbacks) {
  rewardedCallbacks_ = std::move(callbacks);
}
void LocalAdNetwork::SubscribeBanner(BannerCallbacks callbacks) { bannerCallbacks_ = std::move(callbacks); }

void LocalAdNetwork::LoadInterstitial(std::string_view adUnitId) {
  // A second request while one is pending would schedule a second answer, and one during a show
  // would overwrite the Showing state that FinishShow needs. A Ready ad may be loaded again, but
  // is not ready until the new answer comes.
  if (interstitial_.state == State::Loading || interstitial_.state == State::Showing) return;
  interstitial_.id = std::string(adUnitId);
  interstitial_.state = State::Loading;
  After(settings_.latencySeconds, [this] {
    // Initialisation is checked when the answer is due, not at the request. With a latency of 1 s,
    // Initialize at 0 s and a load at 0.5 s, the answer at 1.5 s can still fill. An uninitialised
    // load takes no random draw.
    if (initialized_ && Fills()) {
      interstitial_.state = State::Ready;
      Call(interstitialCallbacks_.loaded);
    } else {
      interstitial_.state = State::Empty;
      Call(interstitialCallbacks_.loadFailed,
           initialized_ ? settings_.failureCode : AdErrorCode::InvalidConfiguration);
    }
  });
}

void LocalAdNetwork::LoadRewarded(std::string_view adUnitId) {
  if (rewarded_.state == State::Loading || rewarded_.state == State::Showing) return;
  rewarded_.id = std::string(adUnitId);
  rewarded_.state = State::Loading;
  After(settings_.latencySeconds, [this] {
    // The state changes before the callback runs, so a handler can show a loaded video or request
    // another after a failure straight away.
    if (initialized_ && Fills()) {
      rewarded_.state = State::Ready;
      Call(rewardedCallbacks_.loaded);
    } else {
      rewarded_.state = State::Empty;
      Call(rewardedCallbacks_.loadFailed,
           initialized_ ? settings_.failureCode : AdErrorCode::InvalidConfiguration);
    }
  });
}

void LocalAdNetwork::CreateBanner(std::string_view adUnitId) {
  banner_.id = std::string(adUnitId);
  banner_.state = State::Loading;
  After(settings_.latencySeconds, [this] {
    if (initialized_ && Fills()) {
      banner_.state = State::Ready;
      Call(bannerCallbacks_.loaded);
      // Pays for a banner that was shown before its load finished; ShowBanner could not pay then
      // because the state was not Ready. The flag keeps a later CreateBanner during the same
      // showing from paying again.
      if (bannerShown_ && !bannerPaid_) {
        bannerPaid_ = true;
        Call(bannerCallbacks_.revenuePaid, Impression(AdFormat::Banner));
      }
    } else {
      banner_.state = State::Empty;
      Call(bannerCallbacks_.loadFailed,
           initialized_ ? settings_.failureCode : AdErrorCode::InvalidConfiguration);
    }
  });
}

// --- Shows ---

bool LocalAdNetwork::IsInterstitialReady() { return interstitial_.state == State::Ready; }
bool LocalAdNetwork::IsRewardedReady() { return rewarded_.state == State::Ready; }
void LocalAdNetwork::ShowInterstitial() { ShowFullscreen(AdFormat::Interstitial); }
void LocalAdNetwork::ShowRewarded() { ShowFullscreen(AdFormat::Rewarded); }

void LocalAdNetwork::ShowFullscreen(AdFormat format) {
  Unit& unit = UnitOf(format);
  // Failures are reported through a delayed call, so the handler does not run inside the caller's
  // Show call.
  auto displayFailed = [this, format](AdErrorCode code) {
    After(0.0, [this, format, code] {
      if (format == AdFormat::Interstitial)
        Call(interstitialCallbacks_.displayFailed, code);
      else
        Call(rewardedCallbacks_.displayFailed, code);
    });
  };
  // This also catches a second show of the format already on screen, because its state is Showing.
  // The next check is therefore reached only by a Ready ad while the other format is showing.
  if (unit.state != State::Ready) return displayFailed(AdErrorCode::FullscreenAdNotReady);
  if (interstitial_.state == State::Showing || rewarded_.state == State::Showing)
    return displayFailed(AdErrorCode::FullscreenAdAlreadyShowing);
  if (random_.Chance(settings_.displayFailureRate)) {
    // A failed display uses up the loaded ad, so a new load is needed before the next show.
    unit.state = State::Empty;
    return displayFailed(AdErrorCode::Unspecified);
  }
  unit.state = State::Showing;
  if (format == AdFormat::Rewarded) Call(rewardedCallbacks_.displayed);
  if (format == AdFormat::Interstitial)
    Call(interstitialCallbacks_.revenuePaid, Impression(format));
  else
    Call(rewardedCallbacks_.revenuePaid, Impression(format));
  // The order matters: Current() is asked only once TryCurrent() has found a runtime. A card needs
  // closeAtOnce to be false, which is not the default.
  if (settings_.closeAtOnce || !engine::Runtime::TryCurrent() || engine::Runtime::Current().Headless()) {
    After(0.0, [this, format] { FinishShow(format); });
    return;
  }
  OpenCard(format);
}

void LocalAdNetwork::FinishShow(AdFormat format) {
  Unit& unit = UnitOf(format);
  // Only a running show can finish, so a repeated call gives neither a second reward nor a second
  // hidden callback.
  if (unit.state != State::Showing) return;
  // The unit is emptied before the callbacks because a load is ignored while the state is Showing;
  // a hidden handler can thus request the next ad at once.
  unit.state = State::Empty;
  if (format == AdFormat::Interstitial) {
    Call(interstitialCallbacks_.hidden);
  } else {
    Call(rewardedCallbacks_.rewardReceived);
    Call(rewardedCallbacks_.hidden);
  }
}

// A card over everything: a dark page that takes every pointer press, a title, and after a few
// seconds a close button. Game time stands still under it, as a real ad pauses the app.
void LocalAdNetwork::OpenCard(AdFormat format) {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& root = rt.CreateObject("LocalAdCard");
  rt.KeepAlive(root);
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(32000);
  root.AddComponent<engine::CanvasScaler>()->SetMatchMode(engine::CanvasScaler::MatchMode::Expand);

  engine::SceneObject& page = rt.CreateObject("Page", root.GetTransform());
  Stretch(page, engine::Vec2(0.0f), engine::Vec2(1.0f));
  page.AddComponent<engine::Image>()->SetColor(engine::Color(0.10f, 0.12f, 0.18f, 0.97f));
  const bool rewarded = format == AdFormat::Rewarded;
  Label(page, "Title", rewarded ? "Rewarded video" : "Advertisement", 96, {0.05f, 0.55f}, {0.95f, 0.70f});
  engine::Text& note = Label(page, "Note", "", 56, {0.05f, 0.45f}, {0.95f, 0.55f});

  engine::SceneObject& close = rt.CreateObject("Close", page.GetTransform());
  Stretch(close, {0.30f, 0.20f}, {0.70f, 0.28f});
  close.AddComponent<engine::Image>()->SetColor(engine::Color(0.95f, 0.80f, 0.25f, 1.0f));
  close.AddComponent<engine::Button>()->OnClick().AddListener([this] { CloseCard(); });
  engine::Text& closeLabel = Label(close, "Label", "Close", 64, engine::Vec2(0.0f), engine::Vec2(1.0f));
  closeLabel.SetColor(engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
  // Hidden until the delayed call at the end of this method turns it on.
  close.SetActive(false);

  card_ = engine::Ref<engine::SceneObject>(root);
  cardFormat_ = format;
  // Saved before the scale is set to zero, so that CloseCard can bring back whatever speed the
  // game had.
  pausedTimeScale_ = rt.TimeScale();
  rt.SetTimeScale(0.0f);
  // The note counts down the seconds until the close button appears.
  const int seconds = static_cast<int>(std::ceil(settings_.closeAfterSeconds));
  engine::Ref<engine::Text> noteRef(note);
  // With closeAfterSeconds at 2.5, seconds is 3: the note says 3 at 0 s, 2 at 1 s and 1 at 2 s,
  // and the button appears at 2.5 s. At zero the loop does not run.
  for (int left = seconds; left > 0; --left) {
    After(seconds - left, [noteRef, left] {
      if (engine::Text* t = noteRef.Get())
        t->SetText("Local test ad: close in " + std::to_string(left) + " s");
    });
  }
  // The card can be closed through CloseCard before these calls come due, so they hold references
  // that are checked rather than plain pointers.
  engine::Ref<engine::SceneObject> closeRef(close);
  After(settings_.closeAfterSeconds, [closeRef, noteRef] {
    if (engine::SceneObject* c = closeRef.Get()) c->SetActive(true);
    if (engine::Text* t = noteRef.Get()) t->SetText("Local test ad");
  });
}

bool LocalAdNetwork::CardShown() const { return card_.Get() != nullptr; }

void LocalAdNetwork::CloseCard() {
  engine::SceneObject* card = card_.Get();
  if (!card) return;
  engine::Runtime& rt = engine::Runtime::Current();
  rt.Destroy(*card);
  // Cleared at once, so that CardShown turns false and a second CloseCard returns early.
  card_ = nullptr;
  // Restored before FinishShow runs the callbacks. A handler that opened another card would
  // otherwise save the paused scale of zero as the one to return to.
  rt.SetTimeScale(pausedTimeScale_);
  FinishShow(cardFormat_);
}

// --- Banner ---

void LocalAdNetwork::ShowBanner() {
  // Repeated calls during one showing pay nothing more. After HideBanner, the next ShowBanner
  // starts a new showing, which pays at once if the banner is loaded and otherwise when its load
  // fills.
  if (bannerShown_) return;
  bannerShown_ = true;
  bannerPaid_ = false;
  if (banner_.state == State::Ready) {
    bannerPaid_ = true;
    Call(bannerCallbacks_.revenuePaid, Impression(AdFormat::Banner));
  }
}

void LocalAdNetwork::HideBanner() { bannerShown_ = false; }
