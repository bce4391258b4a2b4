// ShopTrails: the trail cards and the width of their row.
#include "game/ui/shop/ShopTrails.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/RectTransform.h"
#include "game/data/ResourcesData.h"
#include "game/data/ShopHardData.h"

// Builds one card per trail sprite from the shop records and spaces the cards along a scrolling
// row. Awake fetches the records that Start needs to build the cards, and without them no card is
// made. InitCard fills a card when it is created and again on each refresh, which a card can set
// off through the callback it is given. One index ties together a trail's sprite, cost, list slot
// and place in the row.
void ShopTrails::Awake() {
  if (ResourcesData* resources = ResourcesData::Instance()) shopData = resources->ShopData();
}

void ShopTrails::Start() {
  if (started_) return;
  started_ = true;
  InitShopTrails();
}

void ShopTrails::InitCard(ItemShop& card, int i) {
  const size_t at = static_cast<size_t>(i);
  // The cost list may be shorter than the sprite list: with 5 sprites and 3 costs, cards 3 and 4
  // get cost 0.
  const int cost = at < shopData->trailDatas.costTrail.size() ? shopData->trailDatas.costTrail[at] : 0;
  // The callback sets up every live card again, including the one that called it, so Initialized
  // has to cope with repeated calls on the same card.
  card.Initialized(
      this, shopData->trailDatas.trailSprites.at(at), i, cost, [this] { UpdateUIShop(); }, TypeShop::trail,
      nullptr);
}

void ShopTrails::InitShopTrails() {
  listItems.clear();
  if (!shopData || shopData->trailDatas.trailSprites.empty()) return;
  engine::RectTransform* row = content.Get();
  engine::Resources& resources = GetRuntime().GetResources();
  const engine::Template* tpl = cardTemplate.Empty() ? nullptr : resources.LoadTemplate(cardTemplate.path);
  if (!row || !tpl) {
    engine::Log::Warning("ShopTrails: no card template '" + cardTemplate.path +
                         "' or card row; no trail cards");
    return;
  }
  const int count = static_cast<int>(shopData->trailDatas.trailSprites.size());
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* made = resources.Instantiate(*tpl, &row->GetTransform());
    ItemShop* card = made ? made->GetComponent<ItemShop>() : nullptr;
    if (!card) {
      engine::Log::Warning("ShopTrails: the card template '" + cardTemplate.path + "' has no ItemShop");
      // An empty slot keeps list positions equal to trail indices; refresh and layout skip it,
      // which leaves a gap in the row.
      listItems.emplace_back();
      continue;
    }
    made->SetName("Trail " + std::to_string(i));
    InitCard(*card, i);
    listItems.emplace_back(card);
  }
  Layout();
}

void ShopTrails::UpdateUIShop() {
  for (size_t i = 0; i < listItems.size(); ++i)
    if (ItemShop* card = listItems[i].Get()) InitCard(*card, static_cast<int>(i));
}

void ShopTrails::Update() {
  engine::RectTransform* view = viewport.Get();
  // The exact comparison works because Layout stores the very width it read; if Layout returns
  // early, the width stays unrecorded and the next frame tries again.
  if (view && view->Rect().width != laidOutWidth_) Layout();
}

// Card i sits i spacings right of the view's centre when the row is at its left end, and the row
// is the view plus (cards - 1) spacings wide: scroll position i / (cards - 1) centres card i.
void ShopTrails::Layout() {
  engine::RectTransform* row = content.Get();
  engine::RectTransform* view = viewport.Get();
  if (!row || !view) return;
  const float width = view->Rect().width;
  laidOutWidth_ = width;
  const int count = static_cast<int>(listItems.size());
  row->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  row->SetPivot({0.0f, 0.5f});
  const float oldWidth = row->SizeDelta().x;
  // For a view 1080 wide, spacing 360 and 4 cards, the row is 2160 wide, and card 2 sits at 540 +
  // 720 = 1260, centred after scrolling 720.
  const float newWidth = width + spacing * static_cast<float>(std::max(0, count - 1));
  row->SetSizeDelta({newWidth, 0.0f});
  // Keep the same share of the scroll when the width changes.
  if (oldWidth > width && newWidth > width) {
    const engine::Vec2 p = row->AnchoredPosition();
    row->SetAnchoredPosition({p.x * (newWidth - width) / (oldWidth - width), 0.0f});
  }
  for (int i = 0; i < count; ++i) {
    ItemShop* card = listItems[static_cast<size_t>(i)].Get();
    if (!card) continue;
    if (auto* rt = card->Owner().GetComponent<engine::RectTransform>()) {
      rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
      rt->SetAnchoredPosition({width * 0.5f + spacing * static_cast<float>(i), 0.0f});
    }
  }
}
