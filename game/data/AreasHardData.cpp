// AreasHardData: reads the islands asset; more than six islands is refused (the save holds six slots).
#include "game/data/AreasHardData.h"

#include "game/data/AreasSoftData.h"
#include "game/data/AssetJson.h"

// Builds the island list in a local object and moves it into the result only when every entry has
// been read. The AssetJson readers throw Problem at the first bad member; the catch turns that
// into false plus a message, and out keeps its earlier content.
bool AreasHardData::Read(const nlohmann::json& doc, AreasHardData& out, std::string& problem) {
  try {
    AreasHardData data;
    const auto& list = AssetJson::Member(doc, "listDatas", "AreasData");
    if (!list.is_array()) throw AssetJson::Problem("AreasData.listDatas is not a list");
    // The list index is the island id and also the index of its earning time, so a seventh island,
    // id 6, would have no slot.
    if (list.size() > size_t(AreasSoftData::kIslandSlots))
      throw AssetJson::Problem("AreasData.listDatas holds " + std::to_string(list.size()) +
                               " islands; at most " + std::to_string(AreasSoftData::kIslandSlots) +
                               " fit the player's earning times");
    for (size_t i = 0; i < list.size(); ++i) {
      // Prefix for error messages, so a bad price in the third entry is reported as
      // "listDatas[2].costArea".
      const std::string where = "listDatas[" + std::to_string(i) + "]";
      const auto& e = list[i];
      AreaData area;
      area.petRequirement =
          AssetJson::IntList(AssetJson::Member(e, "petRequirement", where), where + ".petRequirement");
      area.costArea = AssetJson::Float(AssetJson::Member(e, "costArea", where), where + ".costArea");
      area.iconArea = AssetJson::Asset(AssetJson::Member(e, "iconArea", where), where + ".iconArea");
      area.iconPet = AssetJson::Asset(AssetJson::Member(e, "iconPet", where), where + ".iconPet");
      area.areaName = AssetJson::Text(AssetJson::Member(e, "areaName", where), where + ".areaName");
      area.earnValue = AssetJson::Int(AssetJson::Member(e, "earnValue", where), where + ".earnValue");
      data.listDatas.push_back(std::move(area));
    }
    out = std::move(data);
    return true;
  } catch (const AssetJson::Problem& p) {
    problem = p.what();
    return false;
  }
}
