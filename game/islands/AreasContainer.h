// AreasContainer: the islands list: one row per island of the area data, made from the row
// template, refreshed after every purchase.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

class AreasHardData;
class ItemArea;

namespace engine {
class Transform;
}

class AreasContainer : public engine::Component {
 public:
  // Rows are stacked from the top of `content`, this far apart (reference pixels).
  static constexpr float kRowSpacing = 245.0f;

  // Takes the area data asset.
  void Awake() override;
  // Builds the list the first time it is shown.
  void OnEnable() override;

  // One row per island, in island order; islands past the six claim slots are left out.
  void InitShopArea();
  // Fills every row again from its island's record.
  void UpdateUIAreas();

  engine::AssetPath itemTemplate;
  std::vector<engine::Ref<ItemArea>> listItems;
  engine::Ref<engine::Transform> content;
  const AreasHardData* areasData = nullptr;

 private:
  bool built_ = false;
};
