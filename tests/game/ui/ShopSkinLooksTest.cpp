// The looks the shop sells: every pet and trail has a template the preview and the level can show,
// no two pets look alike, and the cat's own look stands out from every floor of the levels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>

#include "UiFixture.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/PetData.h"
#include "game/data/ShopHardData.h"

namespace {

namespace fs = std::filesystem;

// Checks the shop's pet and trail data against the templates it leads to, and the cat's colour
// against the floors. Each test boots the managers without the level flow and reads its data
// through ResourcesData. For the colour test, FloorColours gathers hex strings from the generated
// scenes, Hex turns them into colours, and Contrast compares luminances. Those rest on this
// function, which undoes the sRGB curve for one channel in 0 to 1, since the weights in Luminance
// apply to linear light.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
double Luminance(const engine::Color& c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
// The lighter colour goes on top, so argument order does not matter. White against black gives
// 1.05 / 0.05 = 21, and equal colours give 1.
double Contrast(const engine::Color& a, const engine::Color& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Expects a leading '#' and six hex digits, with the pairs starting at 1, 3 and 5: "#FF8000"
// becomes 1.0, 128/255 (about 0.5) and 0. Text that does not start with a hex digit makes stoi
// throw.
engine::Color Hex(const std::string& h) {
  auto byte = [&](size_t i) { return static_cast<float>(std::stoi(h.substr(i, 2), nullptr, 16)) / 255.0f; };
  return {byte(1), byte(3), byte(5), 1.0f};
}
// The spread of the channels relative to the largest: (1.0, 0.5, 0.2) gives 0.8. Black returns 0
// early to avoid dividing by zero.
double Saturation(const engine::Color& c) {
  const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi <= 0 ? 0 : (hi - lo) / hi;
}

// Every floor colour the compiled levels give their tiles.
std::set<std::string> FloorColours() {
  std::set<std::string> colours;
  for (const auto& entry : fs::directory_iterator(fs::path(TIPTOE_GENERATED_ASSETS_DIR) / "Scenes")) {
    if (entry.path().filename().string().rfind("Level", 0) != 0) continue;
    std::ifstream in(entry.path());
    // With exceptions turned off, malformed JSON yields a discarded value, which the is_object
    // test below skips.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    // A std::function rather than `auto`, because the lambda calls itself by name to descend into
    // children.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
      if (o.value("name", "") == "Floor" && o.contains("overrides"))
        for (const auto& ov : o["overrides"])
          if (ov.contains("fields") && ov["fields"].contains("color")) colours.insert(ov["fields"]["color"]);
      if (o.contains("children"))
        for (const auto& c : o["children"]) walk(c);
    };
    if (doc.is_object() && doc.contains("objects"))
      for (const auto& o : doc["objects"]) walk(o);
  }
  return colours;
}

class ShopSkinLooksTest : public uitest::UiTest {};

TEST_F(ShopSkinLooksTest, EveryPetHasItsOwnLookTemplateAndNoTwoLookAlike) {
  Boot(false);
  const PetData* pets = ResourcesData::Instance()->PetDatas();
  const ShopHardData* shop = ResourcesData::Instance()->ShopData();
  ASSERT_NE(pets, nullptr);
  ASSERT_EQ(pets->PetCount(), 28);
  ASSERT_EQ(shop->skinDatas.skinSprites.size(), 28u);
  // Holds both colours and the pattern. Identical looks collapse into one entry, so a size below
  // 28 reveals a duplicate; the floats are compared exactly.
  std::set<std::tuple<float, float, float, float, float, float, std::string>> looks;
  for (int i = 0; i < pets->PetCount(); ++i) {
    const PetData::PetDatas& pet = pets->datas.petDatas.at(static_cast<size_t>(i));
    engine::SceneObject* made = runtime->GetResources().Instantiate(pet.mesh.path);
    ASSERT_NE(made, nullptr) << "pet " << i << ": " << pet.mesh.path;
    int parts = 0;
    for (engine::SceneObject* o : made->SelfAndDescendants())
      parts += o->GetComponent<engine::MeshRenderer>() ? 1 : 0;
    EXPECT_GE(parts, 12) << "pet " << i << " is a whole cat";
    const auto& m = pet.material;
    looks.insert({m.mainColor.r, m.mainColor.g, m.mainColor.b, m.secondColor.r, m.secondColor.g,
                  m.secondColor.b, m.pattern});
    runtime->DestroyImmediate(*made);
  }
  EXPECT_EQ(looks.size(), 28u) << "two pets share colours and pattern";
}

TEST_F(ShopSkinLooksTest, EveryTrailHasAParticleTemplate) {
  Boot(false);
  const ShopHardData* shop = ResourcesData::Instance()->ShopData();
  for (size_t i = 0; i < shop->trailDatas.trailSprites.size(); ++i) {
    engine::SceneObject* made =
        runtime->GetResources().Instantiate("Prefabs/Trails/Trail_" + std::to_string(i));
    // The sprite's index picks the template, so sprite 2 needs Prefabs/Trails/Trail_2.
    ASSERT_NE(made, nullptr) << i;
    EXPECT_NE(made->GetComponent<engine::ParticleSystem>(), nullptr) << i;
    runtime->DestroyImmediate(*made);
  }
}

TEST_F(ShopSkinLooksTest, TheCatIsASaturatedColourAtLeastThreeToOneAgainstEveryFloor) {
  Boot(false);
  const engine::Color cat = ResourcesData::Instance()->PetDatas()->datas.petDatas.at(0).material.mainColor;
  EXPECT_GE(Saturation(cat), 0.8);
  const std::set<std::string> floors = FloorColours();
  // Guards the loop below, which would pass without checking anything if no floor colours were
  // found.
  ASSERT_GE(floors.size(), 2u) << "the levels' floor colours were not found";
  for (const std::string& floor : floors) EXPECT_GE(Contrast(cat, Hex(floor)), 3.0) << floor;
}

}  // namespace
