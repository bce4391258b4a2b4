// The game's atlas as committed: every sprite the screens and data assets name is in it, and the
// image decodes at the size the list says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/gui/SpriteLibrary.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// These tests run a real Runtime on the game's own assets folder and ask its SpriteLibrary for
// what the game needs. The first gathers sprite names from fixed lists and from the text of JSON
// files, then looks up each one and requires a silent log. The second checks the default atlas's
// image against its list. A failure here therefore usually means an asset or a name changed, not
// the engine.
class AtlasContentTest : public ::testing::Test {
 protected:
  // Static because the constructor calls it while runtime is still being initialised.
  static RuntimeOptions Options() {
    RuntimeOptions o;
    o.assetsDir = TIPTOE_ASSETS_DIR;
    return o;
  }
  // The service is fetched from runtime, so runtime must stay declared before sprites: members are
  // initialised in declaration order.
  AtlasContentTest() : runtime(Options()), sprites(runtime.GetService<SpriteLibrary>()) {}
  Runtime runtime;
  SpriteLibrary& sprites;
};

TEST_F(AtlasContentTest, EverySpriteTheGameNamesIsThere) {
  std::set<std::string> names;
  // Skin numbers are padded to two digits, giving Pet_07 and Pet_12, while trails and islands are
  // not.
  for (int i = 0; i < 28; ++i)
    names.insert("Sprites/Skins/Pet_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  for (int i = 0; i < 8; ++i) names.insert("Sprites/Trails/Trail_" + std::to_string(i));
  for (int i = 0; i < 6; ++i) names.insert("Sprites/Islands/Island_" + std::to_string(i));
  for (const char* ui :
       {"Coin",         "Key",         "ChestClosed",        "ChestOpen",       "StarOn",      "StarOff",
        "Panel",        "PanelDark",   "ButtonGreen",        "ButtonRoundBlue", "IconSoundOn", "IconSoundOff",
        "IconSettings", "IconHome",    "IconShop",           "IconReplay",      "IconClose",   "IconVideo",
        "IconLock",     "HandPointer", "JoystickBackground", "JoystickHandle"})
    names.insert(std::string("Sprites/UI/") + ui);
  // And whatever the data assets and screen templates name.
  for (const char* folder : {"", "UI", "Prefabs"}) {
    const fs::path dir = fs::path(TIPTOE_ASSETS_DIR) / folder;
    // Iterating a folder that doesn't exist would throw, so it is passed over.
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.path().extension() != ".json" ||
          (std::string(folder).empty() && entry.path().parent_path() != dir))
        continue;
      std::ifstream in(entry.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Every quoted text that starts with "Sprites/" (sprites named in full with '#' are skipped).
      for (size_t at = text.find("\"Sprites/"); at != std::string::npos;
           at = text.find("\"Sprites/", at + 1)) {
        // Here at is the opening quote and end the closing one. For "Sprites/UI/Key" with at = 10,
        // end is 25 and the 14 characters between them are taken.
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos) break;
        const std::string path = text.substr(at + 1, end - at - 1);
        if (path.find('#') == std::string::npos) names.insert(path);
      }
    }
  }
  LogCapture log;
  for (const std::string& name : names) EXPECT_TRUE(sprites.Get(name)) << name;
  // A lookup that returns a sprite but logs a complaint fails here too.
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(AtlasContentTest, ImageDecodesAndPanelsSlice) {
  auto atlas = sprites.GetAtlas(SpriteLibrary::kDefaultAtlas);
  ASSERT_NE(atlas, nullptr);
  auto texture = atlas->Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), atlas->Width());
  EXPECT_EQ(texture->Height(), atlas->Height());
  // The image file may take at most 2 MiB, or 2097152 bytes.
  EXPECT_LE(fs::file_size(atlas->ImageFile()), 2u * 1024 * 1024);
  // A zero border would leave no corners or edges to hold fixed when the panel is stretched.
  EXPECT_NE(sprites.Get("Sprites/UI/Panel").Border(), Vec4(0.0f));
  // The same sprite by its full name.
  EXPECT_EQ(sprites.Get("Sprites/atlas#UI/Coin").TextureRect(), sprites.Get("Sprites/UI/Coin").TextureRect());
}

}  // namespace
