// ItemShop: one card of the shop: the item's picture and one action button that buys it for
// coins, claims it for a rewarded video, or selects it, depending on what the player owns.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

// What a card sells.
enum class TypeShop : int32_t { trail = 0, skin = 1 };

// The pages that hold cards (the skin and trail pages); a card only needs to know it has one.
class ShopInterface {
 public:
  virtual ~ShopInterface() = default;
};

class ItemShop : public engine::Component {
 public:
  // The box a skin picture is fitted into, keeping its proportions.
  static constexpr float kPictureWidth = 180.0f;
  static constexpr float kPictureHeight = 200.0f;
  static constexpr const char* kEquiped = "Equiped";
  static constexpr const char* kSelect = "Select";

  // Sets the card up for item `idItem` and its state: owned (select or equipped), free (claim by
  // video) or for sale (its price). `onClick_` runs after any action; `previewPet`, for skin
  // cards, is the stand whose pet the view button shows.
  void Initialized(ShopInterface* itemsShop_, const engine::AssetPath& data, int idItem, int cost,
                   std::function<void()> onClick_, TypeShop typeShop_, engine::SceneObject* previewPet);

  // Pays the price and gives and selects the item; too few coins only raise NotEnoughGold.
  void OnBuy();
  // Asks for a rewarded video and gives and selects the item at once, video or not.
  void OnClaim();
  // Selects the owned item; the tutorial's card also ends the tutorial.
  void OnEquip();
  // Makes this card the tutorial's target: its button pulses and its hand points at it.
  void FocusEquip();

  engine::Ref<engine::Image> content;
  engine::Ref<ButtonBase> btnView;
  engine::Ref<engine::SceneObject> selected;
  engine::Ref<ButtonBase> buttonBuy;
  engine::Ref<engine::Text> textCostBuy;
  engine::Ref<engine::Text> textEquip;
  engine::Ref<engine::SceneObject> costGroup;
  engine::Ref<engine::SceneObject> equipGroup;
  engine::Ref<engine::SceneObject> adsGroup;
  engine::Ref<engine::SceneObject> handTut;

  int ID = 0;
  int costItem = 0;
  TypeShop typeShop = TypeShop::skin;
  std::function<void()> onAction;
  ShopInterface* itemsShop = nullptr;
  engine::Ref<engine::SceneObject> pet;
  bool isFocus = false;
  // Told which skin the view button asks to preview (set by the skin page).
  std::function<void(int)> onView;

 private:
  // Gives and selects the item (the part of buying after the payment).
  void Grant();
  void Finish();
};
