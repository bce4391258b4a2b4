// FlowScreens: the screens and the mode that the level flow opens but does not own (daily login,
// rating prompt, connect puzzle), reached through one installed link.
#pragma once

// The panel manager and the puzzle mode sit above the level flow; the application installs a link
// that forwards to HUDSystem (DailyLoginPanel and RateUI, both shown with KeepCurrent) and to
// DogConnectManager::PlayMode(). Without a link the level flow logs what it would have opened.
class FlowScreens {
 public:
  virtual ~FlowScreens() = default;
  virtual void ShowDailyLogin() = 0;
  virtual void ShowRateUI() = 0;
  virtual void PlayConnectMode() = 0;

  // Not owned; nullptr removes the link.
  static void Install(FlowScreens* link) { installed_ = link; }
  static FlowScreens* Installed() { return installed_; }

 private:
  static inline FlowScreens* installed_ = nullptr;
};
