// PetData: the pets' static data asset (resource path "PetData"): the 3D look of every pet, by skin id.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

class PetData {
 public:
  // A pet's surface: two colours and the pattern that lays the second over the first. The pets
  // are built from flat-coloured primitives, so a look is a description rather than a texture.
  struct Material {
    std::string name;
    engine::Color mainColor{1, 1, 1, 1};
    engine::Color secondColor{1, 1, 1, 1};
    // "plain", "stripes", "patches" or "socks".
    std::string pattern = "plain";
  };

  // How to show one pet.
  struct PetDatas {
    engine::AssetPath mesh;
    Material material;
    // Euler degrees; the shop shows the pet turned by -180 degrees about the vertical from these.
    engine::Vec3 rotation{0, 0, 0};
    engine::Vec3 positon{0, 0, 0};
    engine::Vec3 scale{1, 1, 1};
  };

  struct Datas {
    // One entry per skin id; its length is the number of pets in the game.
    std::vector<PetDatas> petDatas;
  };

  Datas datas;

  int PetCount() const { return static_cast<int>(datas.petDatas.size()); }

  // Fills `out` from the asset's JSON form; false, with the problem, when the document is not one.
  static bool Read(const nlohmann::json& doc, PetData& out, std::string& problem);
};
