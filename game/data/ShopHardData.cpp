// ShopHardData: reads the shop asset and warns about lists whose lengths disagree.
#include "game/data/ShopHardData.h"

#include "engine/core/Log.h"
#include "game/data/AssetJson.h"

bool ShopHardData::Read(const nlohmann::json& doc, ShopHardData& out, std::string& problem) {
  try {
    ShopHardData data;
    const auto& trails = AssetJson::Member(doc, "trailDatas", "ShopData");
    data.trailDatas.trailSprites = AssetJson::AssetList(
        AssetJson::Member(trails, "trailSprites", "trailDatas"), "trailDatas.trailSprites");
    data.trailDatas.costTrail =
        AssetJson::IntList(AssetJson::Member(trails, "costTrail", "trailDatas"), "trailDatas.costTrail");
    const auto& skins = AssetJson::Member(doc, "skinDatas", "ShopData");
    data.skinDatas.skinSprites =
        AssetJson::AssetList(AssetJson::Member(skins, "skinSprites", "skinDatas"), "skinDatas.skinSprites");
    data.skinDatas.costSkin =
        AssetJson::IntList(AssetJson::Member(skins, "costSkin", "skinDatas"), "skinDatas.costSkin");
    // The shop indexes prices by the picture's index; a short price list is a designer's slip
    // worth a line, not a reason to refuse the whole shop.
    if (data.trailDatas.costTrail.size() != data.trailDatas.trailSprites.size())
      engine::Log::Warning("ShopData: " + std::to_string(data.trailDatas.trailSprites.size()) +
                           " trail sprites but " + std::to_string(data.trailDatas.costTrail.size()) +
                           " trail costs");
    if (data.skinDatas.costSkin.size() != data.skinDatas.skinSprites.size())
      engine::Log::Warning("ShopData: " + std::to_string(data.skinDatas.skinSprites.size()) +
                           " skin sprites but " + std::to_string(data.skinDatas.costSkin.size()) +
                           " skin costs");
    out = std::move(data);
    return true;
  } catch (const AssetJson::Problem& p) {
    problem = p.what();
    return false;
  }
}
