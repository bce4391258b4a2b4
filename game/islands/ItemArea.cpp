// ItemArea: the row's three forms and the purchase rule.
#include "game/islands/ItemArea.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/data/ShopHardData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
  if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

// The price with its fraction cut off; a price beyond the coin range (or not a number) can never
// be paid, so it reads as the largest balance rather than wrapping to a small or negative one.
int WholePrice(float cost) {
  if (std::isnan(cost)) return std::numeric_limits<int>::max();
  if (cost <= 0.0f) return 0;
  if (cost >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(cost);
}

void Bind(const engine::Ref<ButtonBase>& button, std::function<void()> action) {
  ButtonBase* b = button.Get();
  if (!b) return;
  b->OnClick().RemoveAllListeners();
  b->OnClick().AddListener(std::move(action));
}

}  // namespace

void ItemArea::InitArea(const AreasHardData::AreaData& areaData_, int index,
                        std::function<void()> callback_) {
  areaData = areaData_;
  callback = std::move(callback_);
  indexArea = index;
  listPetRequire = areaData.petRequirement;
  costArea = WholePrice(areaData.costArea);

  if (engine::Text* t = costTxt.Get()) t->SetText(std::to_string(costArea));
  if (engine::Image* i = contentArea.Get()) i->SetSprite(areaData.iconArea.path);
  if (engine::Image* i = petRequire.Get()) i->SetSprite(areaData.iconPet.path);

  isUnlocked = PlayerData::HasArea(index);
  SetShown(needs, !isUnlocked);
  petShown_ = 0;
  petTime_ = 0.0f;

  SetShown(groupUnlock, false);
  SetShown(groupVisit, isUnlocked);
  SetShown(groupBuy, !isUnlocked);

  Bind(buttonVisit, [this] { VisitArea(); });
  Bind(buttonBuy, [this] { BuyArea(); });
  Bind(buttonUnlock, [this] { BuyArea(); });

  if (costArea == 0 && !isUnlocked) {
    SetShown(groupUnlock, true);
    SetShown(groupBuy, false);
    SetShown(hand, true);
  }
}

void ItemArea::Update() {
  if (isUnlocked || listPetRequire.size() < 2) return;
  petTime_ += GetRuntime().UnscaledDeltaTime();
  if (petTime_ < kPetShowSeconds) return;
  petTime_ = 0.0f;
  ShowRequiredPet((petShown_ + 1) % listPetRequire.size());
}

// Any one of the island's pets makes it buyable: the row names each in turn, by its shop picture.
void ItemArea::ShowRequiredPet(size_t which) {
  petShown_ = which;
  engine::Image* image = petRequire.Get();
  ResourcesData* resources = ResourcesData::Instance();
  const ShopHardData* shop = resources ? resources->ShopData() : nullptr;
  if (!image || !shop) return;
  const int pet = listPetRequire.at(which);
  if (pet < 0 || pet >= static_cast<int>(shop->skinDatas.skinSprites.size())) return;
  image->SetSprite(shop->skinDatas.skinSprites.at(static_cast<size_t>(pet)).path);
}

void ItemArea::BuyArea() {
  // An island already owned is never paid for again (its row shows no buy button, but a press
  // queued before the refresh must not take the coins).
  if (PlayerData::HasArea(indexArea)) return;
  if (PlayerData::Coin() < costArea) {
    EventDispatcher::Instance().Dispatch(EventKey::NotEnoughGold{});
    return;
  }
  for (int idPet : listPetRequire) {
    if (!PlayerData::HasSkin(idPet)) continue;
    {
      PlayerData::Batch batch;  // the price and the island reach the disk together or not at all
      PlayerData::AddCoin(-static_cast<int64_t>(costArea));
      PlayerData::BuyArea(indexArea);
    }
    // A copy runs: the refresh binds this row again and replaces `callback` while it runs.
    if (std::function<void()> refresh = callback) refresh();
    return;
  }
  EventDispatcher::Instance().Dispatch(EventKey::NotEligibleArea(areaData.iconPet));
}

void ItemArea::VisitArea() {
  SetShown(hand, false);
  EventDispatcher::Instance().Dispatch(EventKey::VisitArea(indexArea, areaData));
}
