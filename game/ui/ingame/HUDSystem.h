// HUDSystem: the game's panel manager on the main canvas: turns events into panels and offers the
// show operations the screens call.
#pragma once

#include "game/framework/EventKey.h"
#include "game/ui/UIPanels.h"

// Lives on the main scene's canvas for the whole run. Every show keeps the current panel
// (KeepCurrent) and, except for the in-game panel, brings the new one to the front. Its creation
// step registers the eight event listeners, so its single instance is found by search on first use.
class HUDSystem : public UIPanels<HUDSystem> {
 public:
  // Read or set by no part of the game.
  static inline bool IsLock = false;

  static constexpr float kLoseResultDelay = 1.0f;
  static constexpr float kPetRewardDelay = 1.2f;
  static constexpr float kNewPetDelay = 1.0f;

  void Awake() override;
  // Puts the player's settings into effect for the run.
  void Start() override;
  void OnDestroy() override;
  // The device's back key (Escape on desktop, or the key the player chose) is the back action of
  // the screen in front.
  void Update() override;
  // The shown panel drawn last (in front of the others), or nullptr.
  Panel* FrontPanel() const;

  // --- Listeners ---
  // The result panel: at once after a win, 1 s after a loss (real time).
  void ShowResult(const Vantrel::EventKey::ShowResult& record);
  void StartNewLevel(const Vantrel::EventKey::StartNewLevel& record);
  void ComingSoon();
  void NotEnoughGold();
  // The gift-pet popup 1.2 s later.
  void ShowPetReward(const Vantrel::EventKey::PetRescueRewardParam& record);
  void AdNotReady();
  void NotEligibleArea(const Vantrel::EventKey::NotEligibleArea& record);
  // The new-pet popup 1 s later.
  void NewPetPopup(const Vantrel::EventKey::NewPetPopup& record);

  // --- Show operations of the screens ---
  void ShowIngame();
  void ShowShop();
  // Hides every panel on the stack, then shows the puzzle screen.
  void ShowMode();
  void ShowArea();
  void ShowBoxReward();
  void ShowShopTutorial(int idPet);
  // Does nothing: home is shown by the in-game panel's home button.
  void ShowHome() {}

  // Makes a panel the last child of the manager, so it is drawn over (and hit before) the others.
  static void BringToFront(Panel* panel);

 private:
  template <class P>
  P* ShowInFront();
};
