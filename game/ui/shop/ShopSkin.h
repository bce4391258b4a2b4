// ShopSkin: the shop's skin page: one card per pet, in pages of a few cards swiped sideways, and
// the turning 3D preview of the chosen pet wearing the current trail.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "game/framework/EventKey.h"
#include "game/ui/shop/ItemShop.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class PageSwiper;
class PetData;
class ShopHardData;

class ShopSkin : public engine::Component, public ShopInterface {
 public:
  static constexpr float kTurnPerFrame = 0.01f;
  static constexpr float kTutorialDelay = 0.3f;

  // The catalogue and the pet looks.
  void Awake() override;
  // The preview on the pet last chosen, and the cards.
  void Start() override;
  void OnDestroy() override;
  // Debug keys (Ctrl+S, Ctrl+A), and the stand's turn.
  void Update() override;

  // Makes one card per skin, in pages.
  void InitShopSkin();
  // Sets every card up again from the records, and the preview on the pet last chosen.
  void UpdateUIShop();
  // The tutorial: every card set up again; 0.3 s later the pet's page comes into view, its card
  // points at its button and the preview shows it. -1: no pet.
  void UIShopTut(int idPet);
  // Shows pet `id` on the preview, turned to face the viewer.
  void UpdatePetShow(int id);
  // The page (from 1) that holds card `id`.
  int PageOf(int id) const;

  // Which look the stand shows now (-1: none), and which trail.
  int ShownPet() const { return shownPet_; }
  int ShownTrail() const { return shownTrail_; }

  engine::AssetPath cardTemplate;
  engine::Ref<engine::Transform> content;
  std::vector<engine::Ref<ItemShop>> listItems;
  const ShopHardData* shopData = nullptr;
  const PetData* petData = nullptr;
  engine::Ref<engine::SceneObject> pet;
  engine::Ref<engine::Transform> petParent;
  // The row of pages (it carries the page swiper) and the dots that show the page.
  engine::Ref<PageSwiper> pageSwiper;
  engine::Ref<engine::Transform> pageDots;
  // Where the preview's trail is worn (a child of the stand).
  engine::Ref<engine::Transform> trailSlot;
  // The trails the preview can wear, by trail id.
  std::vector<engine::AssetPath> trailTemplates;
  int idpet = 0;
  float ypet = 0.0f;
  int columns = 3;
  int rows = 2;
  engine::Vec2 cardSpacing{320.0f, 430.0f};

 private:
  // Shows pet `id` with its stored look; `turned`: turned by -180 degrees about the vertical.
  void ShowPet(int id, bool turned);
  void ShowTrail(int id);
  void ChangeTrail(const Vantrel::EventKey::ChangeTrail& data);
  void InitCard(ItemShop& card, int i, bool withPreview);
  void ShowPage(int page);

  bool started_ = false;
  bool listening_ = false;
  int shownPet_ = -1;
  int shownTrail_ = -1;
};
