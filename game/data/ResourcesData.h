// ResourcesData: the static data holder: loads the player record at creation and hands out the three data
// assets.
#pragma once

#include <memory>

#include "engine/core/Component.h"

class ShopHardData;
class AreasHardData;
class PetData;

// Sits in the main scene, before every component that reads the player record or the catalogue,
// and survives every later scene change.
class ResourcesData : public engine::Component {
 public:
  ResourcesData();
  ~ResourcesData() override;

  // The live holder (the first one created), or nullptr.
  static ResourcesData* Instance() { return instance; }

  void Awake() override;
  void OnDestroy() override;

  // Each asset is loaded from its resource path on first request and cached; a missing (or
  // unreadable) asset logs "Cannot load resources path: <path>" and is looked for again next time.
  const ShopHardData* ShopData();
  const AreasHardData* AreasData();
  const PetData* PetDatas();

  static constexpr const char* kShopDataPath = "ShopData";
  static constexpr const char* kAreasDataPath = "AreasData";
  static constexpr const char* kPetDataPath = "PetData";

 private:
  static inline ResourcesData* instance = nullptr;
  std::unique_ptr<ShopHardData> shopData;
  std::unique_ptr<AreasHardData> areasData;
  std::unique_ptr<PetData> petData;
};
