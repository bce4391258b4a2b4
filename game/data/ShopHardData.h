// ShopHardData: the shop's static data asset (resource path "ShopData"): trail and skin pictures and prices.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

// Index i of each list describes trail or skin id i. A price of 0 or less marks an item claimed
// through a rewarded video instead of bought with coins.
class ShopHardData {
 public:
  struct TrailDatas {
    std::vector<engine::AssetPath> trailSprites;
    std::vector<int> costTrail;
  };
  struct SkinDatas {
    // The picture of each skin, which is a pet.
    std::vector<engine::AssetPath> skinSprites;
    std::vector<int> costSkin;
  };

  TrailDatas trailDatas;
  SkinDatas skinDatas;

  // Fills `out` from the asset's JSON form; false, with the problem, when the document is not one.
  static bool Read(const nlohmann::json& doc, ShopHardData& out, std::string& problem);
};
