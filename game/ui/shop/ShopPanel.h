// ShopPanel: the shop: two tabs, skins (pets) and trails, over one turning 3D preview; it also
// hosts the short tutorial that leads from the gift-pet popup to wearing the new pet.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/gui/Graphic.h"
#include "game/ui/Panel.h"
#include "game/ui/shop/ShopPanelWayBack.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class SceneObject;
}  // namespace engine

class PageSwiper;
class ShopSkin;
class ShopTrails;

class ShopPanel : public Panel {
 public:
  static constexpr int kDebugTutorialPet = 5;

  // Wires the home button and the tabs, and listens for the end of the tutorial.
  void Start() override;
  void OnDestroy() override;
  // The debug key T runs the tutorial.
  void Update() override;

  // Called on every ordinary show: the skin tab, refreshed.
  void Setup();
  // The skin tab: its page refreshed and shown, its tab lit.
  void ClickSkill();
  // The trail tab, as last refreshed.
  void ClickTrail();
  // From the gift-pet popup: points at the new pet's card on the skin tab.
  void InitShopTut(int idPet);
  // The pet is worn: the panel's hand points the way out.
  void DoneTutSkin();
  // Leaves the shop for the screens it was opened over (the level's, the result), or for home
  // when it was opened from there.
  void CloseShop();
  // The back key (the panel manager hears it): the same as the home button.
  void Back() override;

  // Which tab is shown: 0 skins, 1 trails.
  int CurrentTab() const { return tab_; }

  engine::Ref<ButtonBase> buttonHome;
  std::vector<engine::Ref<ButtonBase>> buttonShop;
  std::vector<engine::Ref<engine::SceneObject>> frameShop;
  engine::Ref<ShopSkin> shopSkin;
  engine::Ref<ShopTrails> shopTrails;
  engine::Ref<engine::SceneObject> handTut;

 private:
  void SelectTab(int index);

  bool started_ = false;
  bool listening_ = false;
  int tab_ = 0;
  PanelWayBack wayBack_;
};
