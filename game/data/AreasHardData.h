// AreasHardData: the islands' static data asset (resource path "AreasData"), one AreaData per island.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

class AreasHardData {
 public:
  // One island; its index in listDatas is the island id.
  struct AreaData {
    // Skin ids; owning any one of them makes the island buyable.
    std::vector<int> petRequirement;
    // Price in coins, used with the fraction cut off; 0 shows the unlock button.
    float costArea = 0.0f;
    // The island's picture in the list.
    engine::AssetPath iconArea;
    // The required pet's picture, in the list and in the not-eligible popup.
    engine::AssetPath iconPet;
    std::string areaName;
    // Coins paid by each earning claim.
    int earnValue = 0;
  };

  // At most six islands: the player's earning times hold six slots.
  std::vector<AreaData> listDatas;

  // Fills `out` from the asset's JSON form; false, with the problem, when the document is not one.
  static bool Read(const nlohmann::json& doc, AreasHardData& out, std::string& problem);
};
