// ShopPanel: the tabs, the tutorial's ends and the way back.
#include "game/ui/shop/ShopPanel.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/framework/EventDispatcher.h"
#include "game/ui/ingame/HUDSystem.h"
#include "game/ui/shop/ShopSkin.h"
#include "game/ui/shop/ShopTrails.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

// Switches the shop between its two tabs and runs the panel's side of the pet tutorial. Setup and
// InitShopTut are the two ways in: both have PanelWayBack hide the panels below, then prepare the
// skin page and select its tab. CloseShop undoes this through the same PanelWayBack, so one of the
// two must run before it for the earlier screens to return.
const engine::Color kTabOn{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kTabOff{1.0f, 1.0f, 1.0f, 128.0f / 255.0f};

void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
  if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

}  // namespace

void ShopPanel::Start() {
  // A second run would add every click listener again and register twice for the event.
  if (started_) return;
  started_ = true;
  if (ButtonBase* b = buttonHome.Get()) b->OnClick().AddListener([this] { CloseShop(); });
  // The tabs are matched by position, 0 for skins and 1 for trails; a shorter list or an empty
  // entry just leaves that tab without a click.
  if (buttonShop.size() > 0 && buttonShop[0]) buttonShop[0]->OnClick().AddListener([this] { ClickSkill(); });
  if (buttonShop.size() > 1 && buttonShop[1]) buttonShop[1]->OnClick().AddListener([this] { ClickTrail(); });
  EventDispatcher::Instance().RegisterListener<EventKey::DoneTutSkin>(this, &ShopPanel::DoneTutSkin);
  listening_ = true;
}

void ShopPanel::OnDestroy() {
  // The flag is set only at the end of Start, so a panel destroyed before starting removes
  // nothing.
  if (listening_)
    EventDispatcher::Instance().RemoveListener<EventKey::DoneTutSkin>(this, &ShopPanel::DoneTutSkin);
  listening_ = false;
}

void ShopPanel::Update() {
  engine::Input* input = GetRuntime().FindService<engine::Input>();
  if (input && input->GetKeyDown(engine::KeyCode::T)) InitShopTut(kDebugTutorialPet);
}

void ShopPanel::Setup() {
  wayBack_.Remember(*this, true);
  SetShown(handTut, false);
  ClickSkill();
}

void ShopPanel::SelectTab(int index) {
  tab_ = index;
  // Frames and buttons are walked separately, so their lists may differ in length; an index beyond
  // a list simply turns all of its entries off.
  for (size_t i = 0; i < frameShop.size(); ++i) SetShown(frameShop[i], static_cast<int>(i) == index);
  for (size_t i = 0; i < buttonShop.size(); ++i)
    if (ButtonBase* b = buttonShop[i].Get())
      if (auto* picture = b->Owner().GetComponent<engine::Graphic>())
        picture->SetColor(static_cast<int>(i) == index ? kTabOn : kTabOff);
}

void ShopPanel::ClickSkill() {
  if (ShopSkin* page = shopSkin.Get()) {
    // The page may not have started yet on the first showing: its cards are made first.
    page->Start();
    page->UpdateUIShop();
  }
  SelectTab(0);
}

void ShopPanel::ClickTrail() { SelectTab(1); }

void ShopPanel::InitShopTut(int idPet) {
  // Safe to repeat while the shop is open: PanelWayBack then keeps its first list instead of
  // noting the already hidden screens as absent.
  wayBack_.Remember(*this, true);
  // The way-out hand stays hidden until DoneTutSkin, which ItemShop::OnEquip dispatches from the
  // focused card.
  SetShown(handTut, false);
  if (ShopSkin* page = shopSkin.Get()) page->UIShopTut(idPet);
  SelectTab(0);
}

void ShopPanel::DoneTutSkin() { SetShown(handTut, true); }

void ShopPanel::Back() { CloseShop(); }

void ShopPanel::CloseShop() {
  SetShown(handTut, false);
  wayBack_.Leave(*this);
}
