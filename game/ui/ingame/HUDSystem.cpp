// HUDSystem: the eight listeners, the delayed shows and the link the level flow opens screens by.
//
// Sections: the level flow's link · creation and destruction · listeners · show operations.
#include "game/ui/ingame/HUDSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/connect/DogConnectManager.h"
#include "game/connect/UIDogConnect.h"
#include "game/flow/FlowScreens.h"
#include "game/framework/EventDispatcher.h"
#include "game/islands/AreaPanel.h"
#include "game/platform/AdMediation.h"
#include "game/ui/UiDelay.h"
#include "game/ui/daily/DailyLoginPanel.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/popups/AdNotReady.h"
#include "game/ui/popups/ComingSoon.h"
#include "game/ui/popups/EnoughGoldPopup.h"
#include "game/ui/popups/NotEligible.h"
#include "game/ui/popups/RateUI.h"
#include "game/ui/result/ResultPanel.h"
#include "game/ui/rewards/BoxRewardPanel.h"
#include "game/ui/rewards/GiftPetReward.h"
#include "game/ui/rewards/NewPetPopup.h"
#include "game/ui/settings/SettingsPanel.h"
#include "game/ui/shop/ShopPanel.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// --- The level flow's link ---

namespace {

// The level flow sits below the screens; it opens the daily login and the rating prompt through
// this link, which the manager installs when nothing else has been installed.
class HudFlowScreens final : public FlowScreens {
 public:
  // Shows the panel with empty data and KeepCurrent, without the BringToFront step that
  // ShowInFront adds.
  void ShowDailyLogin() override {
    HUDSystem::Instance()->Show<DailyLoginPanel>(std::any(), HUDSystem::ShowType::KeepCurrent);
  }
  void ShowRateUI() override {
    HUDSystem::Instance()->Show<RateUI>(std::any(), HUDSystem::ShowType::KeepCurrent);
  }
  // Goes straight to the puzzle manager; no panel is shown from here.
  void PlayConnectMode() override { DogConnectManager::Instance()->PlayMode(); }
};

// Built on first use and kept for the run, so its address is stable. OnDestroy compares against
// that address to tell whether the installed link is this one.
HudFlowScreens& Link() {
  static HudFlowScreens link;
  return link;
}

}  // namespace

// --- Creation and destruction ---

void HUDSystem::Update() {
  engine::Input* input = GetRuntime().FindService<engine::Input>();
  // Everything below runs only on the frame the back action goes down, so holding the key closes
  // one screen, not several.
  if (!input || !input->GetActionDown(engine::KeyAction::Back)) return;
  // While a full-screen ad is up the press is dropped, so the panel hidden behind the ad does not
  // react to it.
  if (const AdMediation* ads = AdMediation::Installed(); ads && ads->FullScreenAdShown()) return;
  // Only the screen in front answers: a popup over the shop closes, not the shop under it.
  if (Panel* front = FrontPanel(); front && front->PhysicBackEnable()) front->Back();
}

void HUDSystem::Start() { SettingsPanel::ApplySettings(GetRuntime()); }

// Walks the direct children in sibling order and lets each shown panel replace the one before, so
// the last one wins. That is the order BringToFront changes, so a panel moved to the end also
// becomes the one that answers the back key. Children without a Panel, and hidden panels, are
// passed over.
Panel* HUDSystem::FrontPanel() const {
  Panel* front = nullptr;
  for (const engine::Transform* child : GetTransform().Children())
    if (Panel* p = child->Owner().GetComponent<Panel>(); p && p->IsShown()) front = p;
  return front;
}

void HUDSystem::Awake() {
  auto& events = EventDispatcher::Instance();
  // Each registration here has a matching RemoveListener in OnDestroy. A listener added to one
  // list must be added to the other, or the dispatcher would keep a callback into a destroyed
  // manager.
  events.RegisterListener<EventKey::ShowResult>(this, &HUDSystem::ShowResult);
  events.RegisterListener<EventKey::StartNewLevel>(this, &HUDSystem::StartNewLevel);
  events.RegisterListener<EventKey::ComingSoon>(this, &HUDSystem::ComingSoon);
  events.RegisterListener<EventKey::NotEnoughGold>(this, &HUDSystem::NotEnoughGold);
  events.RegisterListener<EventKey::PetRescueRewardParam>(this, &HUDSystem::ShowPetReward);
  events.RegisterListener<EventKey::AdNotReady>(this, &HUDSystem::AdNotReady);
  events.RegisterListener<EventKey::NotEligibleArea>(this, &HUDSystem::NotEligibleArea);
  events.RegisterListener<EventKey::NewPetPopup>(this, &HUDSystem::NewPetPopup);
  // A link installed earlier is left in place.
  if (!FlowScreens::Installed()) FlowScreens::Install(&Link());
}

void HUDSystem::OnDestroy() {
  auto& events = EventDispatcher::Instance();
  events.RemoveListener<EventKey::ShowResult>(this, &HUDSystem::ShowResult);
  events.RemoveListener<EventKey::StartNewLevel>(this, &HUDSystem::StartNewLevel);
  events.RemoveListener<EventKey::ComingSoon>(this, &HUDSystem::ComingSoon);
  events.RemoveListener<EventKey::NotEnoughGold>(this, &HUDSystem::NotEnoughGold);
  events.RemoveListener<EventKey::PetRescueRewardParam>(this, &HUDSystem::ShowPetReward);
  events.RemoveListener<EventKey::AdNotReady>(this, &HUDSystem::AdNotReady);
  events.RemoveListener<EventKey::NotEligibleArea>(this, &HUDSystem::NotEligibleArea);
  events.RemoveListener<EventKey::NewPetPopup>(this, &HUDSystem::NewPetPopup);
  // Takes out only its own link; one that something else installed stays.
  if (FlowScreens::Installed() == &Link()) FlowScreens::Install(nullptr);
}

// Accepts nullptr, so the result of a Show call can be passed in unchecked.
void HUDSystem::BringToFront(Panel* panel) {
  if (panel) panel->GetTransform().SetAsLastSibling();
}

// Shows P with no data over the current panel and moves it to the end of the siblings. It can
// return nullptr, so callers that go on to set the panel up test it first. The template is defined
// in this source file, which is enough because it is private and used only here.
template <class P>
P* HUDSystem::ShowInFront() {
  P* panel = Show<P>(std::any(), ShowType::KeepCurrent);
  BringToFront(panel);
  return panel;
}

// --- Listeners ---

void HUDSystem::ShowResult(const EventKey::ShowResult& record) {
  const bool isWin = record.isWin;
  const bool rescue = record.rescue;
  // The flags are captured by value because on a loss this runs a second later, when the event
  // record may be gone.
  auto show = [this, isWin, rescue] {
    if (ResultPanel* panel = ShowInFront<ResultPanel>()) panel->InitResult(isWin, rescue);
  };
  // A win shows at once; a loss lets the catch or the shock play out first.
  if (isWin)
    show();
  else
    UiDelay(*this, kLoseResultDelay, show);
}

// Uses plain Show, not ShowInFront, so this handler does not itself move the game screen over its
// siblings. The level details go to the panel only after it has been shown.
void HUDSystem::StartNewLevel(const EventKey::StartNewLevel& record) {
  if (IngamePanel* panel = Show<IngamePanel>(std::any(), ShowType::KeepCurrent))
    panel->StartNewLevel(record.level, record.isBonus, record.isRescue);
}

// The leading :: is needed: inside the class the plain name finds this method, not the panel type.
// AdNotReady and NewPetPopup need it for the same reason.
void HUDSystem::ComingSoon() { ShowInFront<::ComingSoon>(); }

void HUDSystem::NotEnoughGold() { ShowInFront<EnoughGoldPopup>(); }

// The pet is given at once and only the popup waits, so the gift does not depend on the popup ever
// appearing. The id is copied for the delayed call, which must not reach back into the record.
void HUDSystem::ShowPetReward(const EventKey::PetRescueRewardParam& record) {
  const int idPet = record.idPet;
  GiftPetReward::GiveWithTheWin(idPet);  // in the win's batch; the popup only shows it
  UiDelay(*this, kPetRewardDelay, [this, idPet] {
    if (GiftPetReward* panel = ShowInFront<GiftPetReward>()) panel->Setup(idPet);
  });
}

void HUDSystem::AdNotReady() { ShowInFront<::AdNotReady>(); }

void HUDSystem::NotEligibleArea(const EventKey::NotEligibleArea& record) {
  if (NotEligible* panel = ShowInFront<NotEligible>()) panel->InitNotify(record.icon);
}

void HUDSystem::NewPetPopup(const EventKey::NewPetPopup& record) {
  // Copied out of the record so that the path is still valid when the delayed call runs.
  const engine::AssetPath icon = record.icon;
  UiDelay(*this, kNewPetDelay, [this, icon] {
    if (::NewPetPopup* panel = ShowInFront<::NewPetPopup>()) panel->InitNotify(icon);
  });
}

// --- Show operations ---

void HUDSystem::ShowIngame() { ShowInFront<IngamePanel>(); }

void HUDSystem::ShowShop() {
  if (ShopPanel* panel = ShowInFront<ShopPanel>()) panel->Setup();
}

void HUDSystem::ShowMode() {
  // Must come before the show; the other way round it would hide the puzzle screen as well.
  HideAll();
  ShowInFront<UIDogConnect>();
}

void HUDSystem::ShowArea() { ShowInFront<AreaPanel>(); }

void HUDSystem::ShowBoxReward() { ShowInFront<BoxRewardPanel>(); }

// Opens the same panel as ShowShop but sets it up through InitShopTut for the given pet instead of
// Setup.
void HUDSystem::ShowShopTutorial(int idPet) {
  if (ShopPanel* panel = ShowInFront<ShopPanel>()) panel->InitShopTut(idPet);
}
