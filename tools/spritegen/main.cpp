// spritegen: draws every sprite recipe, packs them on one atlas page and writes atlas.png and
// atlas.json (named rectangles and 9-slice borders). The pet faces take their colours and
// patterns from the game's pet data, so the pictures match the 3D pets.
//
//   spritegen [output folder] [pet data]
//   (defaults: the source tree's assets/Sprites and assets/PetData.json)
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "AtlasPacker.h"
#include "Recipes.h"

namespace {
constexpr int kAtlasWidth = 2048;
constexpr int kPadding = 2;

// "#rrggbb" to 0xRRGGBB; false for anything else.
bool ParseHex(const nlohmann::json& j, uint32_t& out) {
  if (!j.is_string()) return false;
  const std::string s = j.get<std::string>();
  // Seven characters means the hash plus six digits, so short forms such as "#abc" are refused.
  if (s.size() != 7 || s[0] != '#') return false;
  try {
    // For "#C8A27A" the substring "C8A27A" is read in base 16 and gives 0xC8A27A. When stoul
    // throws, the assignment never happens, so out keeps the caller's value; ReadPetLooks relies
    // on that to keep its default colours.
    out = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// The looks of datas.petDatas[i].material {mainColor, secondColor, pattern}; the defaults (with a
// line saying why) when the file cannot be read.
std::vector<spritegen::PetLook> ReadPetLooks(const std::filesystem::path& file) {
  std::ifstream in(file);
  // With exceptions turned off, malformed JSON gives a discarded value instead of throwing. That
  // value, like the null used for an unopened file, fails the is_object test below, so both cases
  // end in the default looks.
  const nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  std::vector<spritegen::PetLook> looks;
  if (doc.is_object() && doc.contains("datas") && doc["datas"].contains("petDatas") &&
      doc["datas"]["petDatas"].is_array()) {
    for (const auto& pet : doc["datas"]["petDatas"]) {
      // Start from a complete look so that each missing or refused field falls back on its own. A
      // pet without a material is still added, which keeps the later looks at the index of their
      // skin id.
      spritegen::PetLook look{0xC8A27A, 0x7A5A3A, "plain"};
      if (pet.contains("material") && pet["material"].is_object()) {
        const auto& m = pet["material"];
        if (m.contains("mainColor")) ParseHex(m["mainColor"], look.base);
        if (m.contains("secondColor")) ParseHex(m["secondColor"], look.accent);
        if (m.contains("pattern") && m["pattern"].is_string()) look.pattern = m["pattern"].get<std::string>();
      }
      looks.push_back(look);
    }
  }
  if (looks.empty()) {
    std::fprintf(stderr, "spritegen: no pets in %s; drawing the default 28 faces\n", file.c_str());
    looks = spritegen::DefaultPetLooks();
  }
  return looks;
}
}  // namespace

int main(int argc, char** argv) {
  using namespace spritegen;
  const std::filesystem::path outDir = argc > 1 ? argv[1] : TIPTOE_SPRITES_DIR;
  const std::filesystem::path petData = argc > 2 ? argv[2] : TIPTOE_PET_DATA;
  std::error_code ec;
  // An error is not reported here; if the folder does not exist afterwards, writing atlas.png
  // fails and ends the run.
  std::filesystem::create_directories(outDir, ec);

  const std::vector<SpriteRecipe> recipes = AllRecipes(ReadPetLooks(petData));
  std::vector<PackItem> items;
  // items runs parallel to recipes: the drawing loop takes the position of recipes[i] from
  // items[i], so the two must stay in the same order through Pack.
  for (const SpriteRecipe& r : recipes) items.push_back({r.name, r.width, r.height});
  const int height = Pack(items, kAtlasWidth, kPadding);
  if (height < 0) {
    std::fprintf(stderr, "spritegen: a sprite is wider than the %d-pixel atlas\n", kAtlasWidth);
    return 1;
  }

  // Four bytes per pixel, all zero, so whatever no sprite covers stays fully transparent. The cast
  // makes the size multiply in size_t rather than int.
  std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
  nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
  for (size_t i = 0; i < recipes.size(); ++i) {
    const SpriteRecipe& recipe = recipes[i];
    const PackItem& place = items[i];
    Raster raster(recipe.width, recipe.height);
    recipe.draw(raster);
    const std::vector<uint8_t> px = raster.ToRgba8();
    // Copy row by row because the sprite's rows are contiguous while the atlas's are kAtlasWidth
    // pixels apart. For a sprite placed at (10, 20), row 3 starts at byte (23 * 2048 + 10) * 4 =
    // 188456.
    for (int y = 0; y < recipe.height; ++y)
      std::copy_n(px.begin() + static_cast<ptrdiff_t>(y) * recipe.width * 4, recipe.width * 4,
                  atlas.begin() + (static_cast<ptrdiff_t>(place.y + y) * kAtlasWidth + place.x) * 4);
    nlohmann::ordered_json entry = {
        {"x", place.x}, {"y", place.y}, {"w", recipe.width}, {"h", recipe.height}};
    // Sprites without a 9-slice border get no "border" key, so a reader of atlas.json must take
    // its absence as zero on all sides.
    if (recipe.border != std::array<int, 4>{0, 0, 0, 0})
      entry["border"] = {recipe.border[0], recipe.border[1], recipe.border[2], recipe.border[3]};
    sprites[recipe.name] = entry;
  }

  const std::filesystem::path png = outDir / "atlas.png";
  if (!stbi_write_png(png.c_str(), kAtlasWidth, height, 4, atlas.data(), kAtlasWidth * 4)) {
    std::fprintf(stderr, "spritegen: cannot write %s\n", png.c_str());
    return 1;
  }
  const nlohmann::ordered_json doc = {
      {"image", "atlas.png"}, {"width", kAtlasWidth}, {"height", height}, {"sprites", sprites}};
  const std::filesystem::path json = outDir / "atlas.json";
  std::ofstream out(json);
  out << doc.dump(1) << "\n";
  if (!out) {
    std::fprintf(stderr, "spritegen: cannot write %s\n", json.c_str());
    return 1;
  }
  std::printf("spritegen: %zu sprites on a %d x %d atlas -> %s (%ju bytes)\n", recipes.size(), kAtlasWidth,
              height, png.c_str(), static_cast<uintmax_t>(std::filesystem::file_size(png, ec)));
  return 0;
}
