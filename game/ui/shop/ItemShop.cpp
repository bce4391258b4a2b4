// ItemShop: the card's set-up by ownership and price, and its three actions.
#include "game/ui/shop/ItemShop.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/Animator.h"
#include "game/data/PlayerData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/services/AdManager.h"

namespace {

// Sets up a shop card and carries out its single action. Initialized checks ownership first and
// price second, shows the matching group and binds one of OnEquip, OnClaim or OnBuy to the shared
// button. Those handlers change PlayerData and end in Finish, which runs the callback given at
// set-up so the page can set its cards up again; a purchase without enough coins stops before
// that. Scene references may be empty, and the helpers here skip them.
void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
  if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

engine::Animator* ButtonAnimation(const engine::Ref<ButtonBase>& button) {
  return button ? button->Owner().GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

void ItemShop::Initialized(ShopInterface* itemsShop_, const engine::AssetPath& data, int idItem, int cost,
                           std::function<void()> onClick_, TypeShop typeShop_,
                           engine::SceneObject* previewPet) {
  // Set-up runs again on the same card after an action, so the old listener must go first;
  // otherwise one click after a purchase would run both OnBuy and OnEquip.
  if (ButtonBase* b = buttonBuy.Get()) b->OnClick().RemoveAllListeners();
  itemsShop = itemsShop_;
  typeShop = typeShop_;
  engine::Image* picture = content.Get();
  if (picture) picture->SetSprite(data.path);

  if (typeShop == TypeShop::skin) {
    if (picture) {
      const engine::Sprite& sprite = picture->GetSprite();
      if (sprite && sprite.Width() > 0 && sprite.Height() > 0) {
        // The smaller ratio makes both sides fit: a 400 x 400 sprite gives min(200/400, 180/400) =
        // 0.45, hence 180 x 180. A small sprite is enlarged the same way.
        const float factor = std::min(kPictureHeight / sprite.Height(), kPictureWidth / sprite.Width());
        if (engine::RectTransform* rt = picture->GetRectTransform())
          rt->SetSizeDelta({factor * sprite.Width(), factor * sprite.Height()});
      }
    }
    // A refresh passes null here, which leaves the view button's listener from the first set-up in
    // place. That listener reads ID when clicked, so it follows later changes of ID.
    if (previewPet) {
      pet.Reset(previewPet);
      if (ButtonBase* view = btnView.Get()) {
        view->OnClick().RemoveAllListeners();
        view->OnClick().AddListener([this] {
          if (onView) onView(ID);
        });
      }
    }
  }

  SetShown(selected, false);
  onAction = std::move(onClick_);
  ID = idItem;
  costItem = cost;
  // All three groups are hidden before one is chosen, so a card that was for sale doesn't keep its
  // price on show once it is owned.
  SetShown(costGroup, false);
  SetShown(equipGroup, false);
  SetShown(adsGroup, false);

  ButtonBase* action = buttonBuy.Get();
  const bool owned = typeShop == TypeShop::skin ? PlayerData::HasSkin(ID) : PlayerData::HasTrail(ID);
  if (owned) {
    SetShown(equipGroup, true);
    const int current =
        typeShop == TypeShop::skin ? PlayerData::GetCurrentSkin() : PlayerData::GetCurrentTrail();
    const bool equipped = ID == current;
    SetShown(selected, equipped);
    if (engine::Text* t = textEquip.Get()) t->SetText(equipped ? kEquiped : kSelect);
    if (action) action->OnClick().AddListener([this] { OnEquip(); });
    return;
  }
  // Ownership was tested above, so an owned item with no price still gets the equip button. Zero
  // and negative costs both count as free.
  if (costItem <= 0) {
    SetShown(adsGroup, true);
    if (action) action->OnClick().AddListener([this] { OnClaim(); });
    return;
  }
  SetShown(costGroup, true);
  if (action) action->OnClick().AddListener([this] { OnBuy(); });
  if (engine::Text* t = textCostBuy.Get()) t->SetText(std::to_string(costItem));
}

void ItemShop::Grant() {
  PlayerData::Batch batch;  // owning, wearing and the preview's pet are one change
  if (typeShop == TypeShop::skin) {
    PlayerData::BuySkin(ID);
    PlayerData::SetCurrentSkin(ID);
    PlayerData::SetIdPet(ID);
  } else {
    PlayerData::BuyTrail(ID);
    PlayerData::SetCurrentTrail(ID);
  }
}

void ItemShop::Finish() {
  // The callback rebuilds every card, this one included: it is taken out first.
  std::function<void()> callback = onAction;
  if (callback) callback();
}

void ItemShop::OnBuy() {
  // Having exactly the price is enough: 500 coins for a cost of 500 leaves 0. On refusal Finish
  // isn't called, so the cards stay as they are.
  if (PlayerData::Coin() < costItem) {
    Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::NotEnoughGold{});
    return;
  }
  {
    PlayerData::Batch batch;  // the price and the item reach the disk together or not at all
    PlayerData::SetCoin(PlayerData::Coin() - costItem);
    Grant();
  }
  // The batch's scope has closed by now, so the callback sets the cards up after the purchase is
  // complete.
  Finish();
}

void ItemShop::OnClaim() {
  if (AdManager* ads = AdManager::Instance()) ads->showRewardVideo();
  Grant();
  Finish();
}

void ItemShop::OnEquip() {
  PlayerData::Batch batch;
  if (typeShop == TypeShop::skin) {
    PlayerData::SetCurrentSkin(ID);
    PlayerData::SetIdPet(ID);
  } else {
    PlayerData::SetCurrentTrail(ID);
  }
  if (isFocus) {
    if (engine::Animator* a = ButtonAnimation(buttonBuy)) a->Stop();
    SetShown(handTut, false);
    Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::DoneTutSkin{});
  }
  Finish();
}

void ItemShop::FocusEquip() {
  // The flag makes OnEquip stop the pulse, hide the hand and dispatch DoneTutSkin, which ShopPanel
  // listens for.
  isFocus = true;
  if (engine::Animator* a = ButtonAnimation(buttonBuy)) a->Play();
  SetShown(handTut, true);
}
