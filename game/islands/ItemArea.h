// ItemArea: one row of the islands list: the island's picture, the pet it asks for, and its buy,
// unlock or visit button.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/AreasHardData.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

// A row is in one of three forms: owned (visit), for sale (price and buy), or free and not owned
// (unlock, with a pointing hand). Buying needs the coins and one of the pets the island names.
class ItemArea : public engine::Component {
 public:
  // Fills and (re)binds the row; run again by the list's refresh after every purchase.
  void InitArea(const AreasHardData::AreaData& areaData_, int index, std::function<void()> callback_);
  // The visit button: leaves the list for this island.
  void VisitArea();
  // The buy and the unlock button.
  void BuyArea();
  // Shows the pets that qualify one after the other, a second each.
  void Update() override;

  static constexpr float kPetShowSeconds = 1.0f;

  engine::Ref<engine::Image> contentArea;
  engine::Ref<engine::Image> petRequire;
  // The "needs" box round the pet picture: only an island not owned yet needs a pet.
  engine::Ref<engine::SceneObject> needs;
  engine::Ref<engine::SceneObject> groupBuy;
  engine::Ref<engine::SceneObject> groupVisit;
  engine::Ref<engine::SceneObject> groupUnlock;
  engine::Ref<ButtonBase> buttonBuy;
  engine::Ref<ButtonBase> buttonUnlock;
  engine::Ref<ButtonBase> buttonVisit;
  engine::Ref<engine::Text> costTxt;
  engine::Ref<engine::SceneObject> hand;
  bool isUnlocked = false;
  int indexArea = 0;
  int costArea = 0;
  std::function<void()> callback;
  AreasHardData::AreaData areaData;
  std::vector<int> listPetRequire;

 private:
  void ShowRequiredPet(size_t which);
  size_t petShown_ = 0;
  float petTime_ = 0.0f;
};
