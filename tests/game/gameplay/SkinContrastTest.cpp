// Every skin of the cat reads on every chapter's floor: the skin's own colour, or the rim the cat
// prefab draws round every skin, stands at least 3 : 1 in brightness from the floor (relative
// luminance, as the screens' contrast rule measures it). The table is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;

// Expects "#rrggbb": the first character is skipped unread, and characters past the sixth digit
// are ignored. White gives 1, black 0.
float Luminance(const std::string& hex) {
  auto channel = [&](int i) {
    // Channel i starts at 1 + 2 * i, so green (i = 1) is read from characters 3 and 4. Text that
    // does not start with a hex digit makes std::stoi throw.
    const float c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f;
    // Undoes the sRGB curve, since the weights below hold only for linear light.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * channel(0) + 0.7152f * channel(1) + 0.0722f * channel(2);
}
// The order of the arguments does not matter. The 0.05 keeps the divisor above zero: white on
// black is 1.05 / 0.05 = 21, and equal colours give 1.
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

json Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  // With exceptions off, a missing or malformed file gives a discarded value, which is_discarded()
  // tells, instead of a throw.
  return json::parse(in, nullptr, false);
}

// The rim's colour and width on the cat prefab's models.
bool CatOutline(const json& node, std::string& colour, float& width) {
  // Depth first, a node's own components before its children's, and the first Outline found wins.
  // When there is none, colour and width keep their old values.
  for (const auto& c : node.value("components", json::array()))
    if (c.value("type", "") == "Outline") {
      colour = c.value("color", "");
      width = c.value("width", 0.0f);
      return true;
    }
  for (const auto& child : node.value("children", json::array()))
    if (CatOutline(child, colour, width)) return true;
  return false;
}

TEST(SkinContrastTest, EverySkinOrItsRimStandsOutFromEveryFloor) {
  const std::filesystem::path assets = TIPTOE_ASSETS_DIR;
  const json pets = Load(assets / "PetData.json");
  ASSERT_FALSE(pets.is_discarded());
  const json& skins = pets["datas"]["petDatas"];
  ASSERT_GE(skins.size(), 18u);

  std::string rim;
  float rimWidth = 0.0f;
  const json cat = Load(assets / "Prefabs/Cat/Cat.json");
  ASSERT_TRUE(CatOutline(cat["objects"][0], rim, rimWidth)) << "the cat draws no rim";
  EXPECT_GE(rimWidth, 0.04f) << "a rim too thin to see at a phone's size";

  // Every floor colour the compiled levels use, and the floor template's own.
  std::set<std::string> floors;
  const json floorPrefab = Load(assets / "Prefabs/Level/Floor.json");
  // The set folds equal colours, so each distinct floor is one column of the table and is checked
  // once per skin.
  floors.insert(floorPrefab["objects"][0]["children"][0]["components"][0]["color"].get<std::string>());
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(TIPTOE_GENERATED_ASSETS_DIR) / "Scenes")) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 is a prefix test: only names that begin with "Level" go on.
    if (name.rfind("Level", 0) != 0 || entry.path().extension() != ".json") continue;
    const json scene = Load(entry.path());
    if (scene.is_discarded()) continue;
    for (const auto& child : scene["objects"][0]["children"]) {
      if (child.value("name", "") != "Floor" || !child.contains("overrides")) continue;
      for (const auto& o : child["overrides"])
        if (o.value("path", "") == "Tile") floors.insert(o["fields"]["color"].get<std::string>());
      // Only the first Floor with overrides counts in each level.
      break;
    }
  }
  // Without this a run that found no level files would pass on the template's colour alone.
  ASSERT_GE(floors.size(), 3u) << "no chapter floors found in the compiled levels";

  std::printf("%-4s %-10s %-8s", "skin", "name", "colour");
  for (const std::string& f : floors) std::printf(" %8s", f.c_str());
  std::printf("   (skin : floor, rim : floor)\n");
  for (size_t i = 0; i < skins.size(); ++i) {
    const std::string colour = skins[i]["material"]["mainColor"].get<std::string>();
    const std::string name = skins[i]["material"].value("name", "");
    std::printf("%-4zu %-10s %-8s", i, name.c_str(), colour.c_str());
    for (const std::string& floor : floors) {
      const float own = Contrast(Luminance(colour), Luminance(floor));
      const float byRim = Contrast(Luminance(rim), Luminance(floor));
      std::printf(" %3.1f/%4.1f", own, byRim);
      // Either one is enough: a skin of the floor's own colour scores 1.0 and still passes with a
      // rim at 3.0. EXPECT lets the table print to its end after a failure.
      EXPECT_GE(std::max(own, byRim), 3.0f)
          << "skin " << i << " (" << name << ", " << colour << ") on floor " << floor;
    }
    std::printf("\n");
  }
}

}  // namespace
