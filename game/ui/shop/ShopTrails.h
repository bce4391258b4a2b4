// ShopTrails: the shop's trail page: one card per trail in a sideways scroll view that snaps each
// card to the centre.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "game/ui/shop/ItemShop.h"

namespace engine {
class RectTransform;
}  // namespace engine

class ShopHardData;

class ShopTrails : public engine::Component, public ShopInterface {
 public:
  void Awake() override;
  // Makes the cards once.
  void Start() override;
  // Keeps the cards' row as wide as the view needs when the window changes.
  void Update() override;

  // One card per trail.
  void InitShopTrails();
  // Sets every card up again from the records.
  void UpdateUIShop();

  engine::AssetPath cardTemplate;
  // The scroll view's content (it carries the snap scroller); the cards are its children.
  engine::Ref<engine::RectTransform> content;
  // The visible part of the scroll view.
  engine::Ref<engine::RectTransform> viewport;
  std::vector<engine::Ref<ItemShop>> listItems;
  const ShopHardData* shopData = nullptr;
  float spacing = 360.0f;

 private:
  void InitCard(ItemShop& card, int i);
  void Layout();

  bool started_ = false;
  float laidOutWidth_ = -1.0f;
};
