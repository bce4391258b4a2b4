// PetData: reads the pets' look asset.
#include "game/data/PetData.h"

#include "game/data/AssetJson.h"

// Reads one look per pet into a local PetData and hands it over only when the whole list is good,
// so a failed read leaves out untouched. The first Problem thrown by an AssetJson reader ends the
// read and becomes the returned message.
bool PetData::Read(const nlohmann::json& doc, PetData& out, std::string& problem) {
  try {
    PetData data;
    const auto& datas = AssetJson::Member(doc, "datas", "PetData");
    // The list sits one level down, as datas.petDatas, which mirrors the nested structs.
    const auto& list = AssetJson::Member(datas, "petDatas", "datas");
    if (!list.is_array()) throw AssetJson::Problem("datas.petDatas is not a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string where = "petDatas[" + std::to_string(i) + "]";
      const auto& e = list[i];
      PetDatas pet;
      pet.mesh = AssetJson::Asset(AssetJson::Member(e, "mesh", where), where + ".mesh");
      const auto& m = AssetJson::Member(e, "material", where);
      const std::string mw = where + ".material";
      pet.material.name = AssetJson::Text(AssetJson::Member(m, "name", mw), mw + ".name");
      pet.material.mainColor = AssetJson::Color(AssetJson::Member(m, "mainColor", mw), mw + ".mainColor");
      pet.material.secondColor =
          AssetJson::Color(AssetJson::Member(m, "secondColor", mw), mw + ".secondColor");
      pet.material.pattern = AssetJson::Text(AssetJson::Member(m, "pattern", mw), mw + ".pattern");
      pet.rotation = AssetJson::Vec3(AssetJson::Member(e, "rotation", where), where + ".rotation");
      // The key is spelled "positon" in the asset as in the struct; correcting it here alone would
      // make every entry fail as missing.
      pet.positon = AssetJson::Vec3(AssetJson::Member(e, "positon", where), where + ".positon");
      pet.scale = AssetJson::Vec3(AssetJson::Member(e, "scale", where), where + ".scale");
      // The position in the list is the skin id, so the asset's order must be kept.
      data.datas.petDatas.push_back(std::move(pet));
    }
    out = std::move(data);
    return true;
  } catch (const AssetJson::Problem& p) {
    problem = p.what();
    return false;
  }
}
