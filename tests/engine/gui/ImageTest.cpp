// Images and sprite atlases: loading and its failures, native size, the quads of the image
// types, fading by canvas groups, clipping by masks, and screens built from template files.
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GuiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/RegistryBuilder.h"
#include "engine/core/Resources.h"
#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/DrawList.h"
#include "engine/gui/GuiModule.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/gui/SpriteLibrary.h"
#include "engine/gui/Text.h"

using namespace engine;
using guitest::Box;
using guitest::ExpectRect;
namespace fs = std::filesystem;

namespace {

// A game component with sprite fields, as the shop's catalogue and the rescue icons have.
struct Catalogue : Component {
  Sprite icon;
  std::vector<Sprite> skins;
};

// A scratch assets folder with a 64 x 32 atlas holding a square "coin" and a 9-slice "panel".
class AtlasFolder {
 public:
  AtlasFolder() {
    dir_ = fs::temp_directory_path() / ("tiptoe_gui_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "Sprites");
    std::vector<unsigned char> px(64 * 32 * 4, 255);
    stbi_write_png((dir_ / "Sprites/atlas.png").c_str(), 64, 32, 4, px.data(), 64 * 4);
    nlohmann::json doc = {
        {"image", "atlas.png"},
        {"width", 64},
        {"height", 32},
        {"sprites",
         {{"coin", {{"x", 0}, {"y", 0}, {"w", 32}, {"h", 32}}},
          {"panel", {{"x", 32}, {"y", 0}, {"w", 32}, {"h", 32}, {"border", {8, 8, 8, 8}}}}}}};
    std::ofstream(dir_ / "Sprites/atlas.json") << doc.dump();
    // An atlas whose image is missing, and one whose image is damaged.
    std::ofstream(dir_ / "Sprites/lost.json") << R"({"image": "lost.png", "sprites": {}})";
    std::ofstream(dir_ / "Sprites/broken.json") << R"({"image": "broken.png", "sprites": {}})";
    std::ofstream(dir_ / "Sprites/broken.png") << "not a png";
  }
  ~AtlasFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path() const { return dir_.string(); }
  fs::path Dir() const { return dir_; }

 private:
  fs::path dir_;
};

class ImageTest : public guitest::GuiTest {
 protected:
  static void SetUpTestSuite() {
    folder = new AtlasFolder();
    RegisterGuiComponents();
    RegisterComponent<Catalogue>("TestCatalogue")
        .Field("icon", &Catalogue::icon)
        .Field("skins", &Catalogue::skins);
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  ImageTest() : GuiTest(folder->Path()) {}

  static inline AtlasFolder* folder = nullptr;
};

TEST_F(ImageTest, AtlasSpritesAndNativeSize) {
  auto& sprites = runtime.GetService<SpriteLibrary>();
  Sprite coin = sprites.Get("Sprites/atlas#coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin.Size(), Vec2(32, 32));
  EXPECT_EQ(coin.TextureWidth(), 64);
  EXPECT_EQ(sprites.Get("Sprites/atlas#coin"), coin);  // cached
  EXPECT_EQ(sprites.Get("Sprites/atlas#panel").Border(), Vec4(8));
  // The coin is the left half of the image: u from 0 to 0.5, v from the top (0) to the bottom (1).
  EXPECT_EQ(coin.Uv({0, 1}), Vec2(0, 0));
  EXPECT_EQ(coin.Uv({1, 0}), Vec2(0.5f, 1));

  Image* img = ImageWidget("Coin", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  img->SetSprite(coin);
  img->SetNativeSize();
  ExpectRect(img->GetRectTransform()->ScreenRect(), 540 - 16, 960 - 16, 32, 32);
  // Stretched anchors are brought together at their minimum corner first.
  Image* stretched = ImageWidget("Stretched", Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  stretched->SetSprite(coin);
  stretched->SetNativeSize();
  ExpectRect(stretched->GetRectTransform()->ScreenRect(), -16, -16, 32, 32);
}

TEST_F(ImageTest, MissingOrDamagedPicturesAreReportedAndDrawNothing) {
  struct Case {
    const char* path;
    const char* logged;
  };
  const Case cases[] = {
      {"Sprites/atlas#nothing", "'nothing'"}, {"Sprites/nowhere#coin", "nowhere.json"},
      {"Sprites/lost#coin", "lost.png"},      {"Sprites/broken#coin", "broken.png"},
      {"Sprites/absent.png", "absent.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    Image* img = ImageWidget("Picture", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}});
    img->SetSprite(std::string(c.path));
    EXPECT_TRUE(img->SpriteMissing());
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(log.Entries().size(), 1u);
    DrawList list;
    gui->BuildDrawList(list);
    EXPECT_EQ(list.QuadCount(), 0u);
    runtime.DestroyImmediate(img->Owner());
  }
}

TEST_F(ImageTest, ImageTypesMakeTheirQuads) {
  Sprite panel = runtime.GetService<SpriteLibrary>().Get("Sprites/atlas#panel");
  Image* img = ImageWidget("Panel", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}});
  img->SetSprite(panel);
  DrawList list;

  gui->BuildDrawList(list);
  EXPECT_EQ(list.QuadCount(), 1u);
  ASSERT_NE(list.Batches().front().texture, nullptr);
  EXPECT_EQ(list.Batches().front().texture->Width(), 64);

  img->SetType(Image::Type::Sliced);
  gui->BuildDrawList(list);
  EXPECT_EQ(list.QuadCount(), 9u);
  // The corner pieces keep their 8 pixels whatever the size.
  EXPECT_NEAR(list.Vertices()[3].position.x - list.Vertices()[0].position.x, 8.0f, 1e-3f);

  img->SetType(Image::Type::Filled);
  img->SetFillMethod(Image::FillMethod::Horizontal);
  img->SetFillAmount(0.25f);
  gui->BuildDrawList(list);
  ASSERT_EQ(list.QuadCount(), 1u);
  EXPECT_NEAR(list.Vertices()[3].position.x - list.Vertices()[0].position.x, 50.0f, 1e-3f);
  EXPECT_NEAR(list.Vertices()[0].position.x, 440.0f, 1e-3f);
  img->SetFillOrigin(1);
  gui->BuildDrawList(list);
  EXPECT_NEAR(list.Vertices()[3].position.x, 640.0f, 1e-3f);

  // Radial: a quarter from the top, clockwise, ends at the right edge's middle: two pieces
  // (top centre to the corner, corner to the right middle).
  img->SetFillMethod(Image::FillMethod::Radial360);
  img->SetFillOrigin(2);
  gui->BuildDrawList(list);
  ASSERT_EQ(list.QuadCount(), 2u);
  const GuiVertex* v = list.Vertices().data();
  EXPECT_NEAR(v[1].position.x, 540, 1e-3f);  // starts at the top centre
  EXPECT_NEAR(v[1].position.y, 1010, 1e-3f);
  EXPECT_NEAR(v[6].position.x, 640, 1e-3f);  // ends at the right middle
  EXPECT_NEAR(v[6].position.y, 960, 1e-3f);
  img->SetFillAmount(0.0f);
  gui->BuildDrawList(list);
  EXPECT_EQ(list.QuadCount(), 0u);
}

TEST_F(ImageTest, GroupsFadeAndMasksClip) {
  RectTransform* view = Widget("View", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0}});
  view->Owner().AddComponent<RectMask>();
  auto* group = view->Owner().AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  Image* inside =
      ImageWidget("Card", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 400}, {0, 0}}, &view->Owner());
  inside->SetColor({1, 0, 0, 0.8f});
  DrawList list;
  gui->BuildDrawList(list);
  ASSERT_EQ(list.QuadCount(), 1u);
  EXPECT_NEAR(list.Vertices()[0].color.a, 0.4f, 1e-5f);
  EXPECT_NEAR(list.Vertices()[0].position.y, 860, 1e-3f);  // cut to the view
  EXPECT_NEAR(list.Vertices()[1].position.y, 1060, 1e-3f);
  EXPECT_NEAR(list.Vertices()[0].uv.y, 0.75f, 1e-5f);  // and so is its picture
  // Outside the mask the card is neither drawn nor hit.
  EXPECT_FALSE(gui->Raycast({540, 1150}));
  EXPECT_TRUE(gui->Raycast({540, 1000}));
  group->SetAlpha(0.0f);
  gui->BuildDrawList(list);
  EXPECT_EQ(list.QuadCount(), 0u);
}

// A screen from a template: every widget field is readable from the file.
TEST_F(ImageTest, ScreensLoadFromTemplates) {
  const nlohmann::json doc = {
      {"objects",
       {{{"name", "Popup"},
         {"components",
          {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
           {{"type", "CanvasGroup"}, {"alpha", 0.5}}}},
         {"children",
          {{{"name", "Panel"},
            {"components",
             {{{"type", "RectTransform"}, {"sizeDelta", {800, 600}}, {"anchoredPosition", {0, 100}}},
              {{"type", "Image"},
               {"sprite", "Sprites/atlas#panel"},
               {"imageType", "Sliced"},
               {"color", "#ff8000"}}}}},
           {{"name", "OK"},
            {"components",
             {{{"type", "RectTransform"}, {"sizeDelta", {300, 140}}, {"anchoredPosition", {0, -150}}},
              {{"type", "Image"}, {"sprite", "Sprites/atlas#coin"}},
              {{"type", "Button"}, {"interactable", true}}}},
            {"children",
             {{{"name", "Label"},
               {"components",
                {{{"type", "RectTransform"},
                  {"anchorMin", {0, 0}},
                  {"anchorMax", {1, 1}},
                  {"sizeDelta", {0, 0}}},
                 {{"type", "Text"},
                  {"text", "OK"},
                  {"fontSize", 60},
                  {"fontStyle", "Bold"},
                  {"alignment", "MiddleCenter"},
                  {"raycastTarget", false}}}}}}}}}}}}}};
  runtime.GetResources().Register("UI/Popup", doc);
  SceneObject* popup = runtime.GetResources().Instantiate("UI/Popup", &canvasObject->GetTransform());
  ASSERT_NE(popup, nullptr);
  Transform* ok = popup->GetTransform().Find("OK");
  ASSERT_NE(ok, nullptr);
  ExpectRect(ok->Owner().GetComponent<RectTransform>()->ScreenRect(), 540 - 150, 960 - 150 - 70, 300, 140);
  auto* label = ok->Find("Label")->Owner().GetComponent<Text>();
  EXPECT_EQ(label->GetText(), "OK");
  EXPECT_EQ(label->GetFontStyle(), FontStyle::Bold);
  EXPECT_FALSE(label->RaycastTarget());
  auto* panel = popup->GetTransform().Find("Panel")->Owner().GetComponent<Image>();
  EXPECT_EQ(panel->GetType(), Image::Type::Sliced);
  EXPECT_NEAR(panel->GetColor().g, 128.0f / 255.0f, 1e-3f);
  // The button takes the tap through its label (which does not take the pointer itself).
  auto hit = gui->Raycast({540, 960 - 150});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.graphic->Name(), "OK");
}

// Game components name sprites in files the same way images do; a missing one reads as empty
// (with its line in the log) and does not fail the load.
TEST_F(ImageTest, SpriteFieldsOfGameComponents) {
  const nlohmann::json doc = {
      {"objects",
       {{{"name", "Shop"},
         {"components",
          {{{"type", "TestCatalogue"},
            {"icon", "Sprites/atlas#coin"},
            {"skins", {"Sprites/atlas#coin", "Sprites/atlas#panel", nullptr, "Sprites/atlas#gone"}}}}}}}}};
  runtime.GetResources().Register("Prefabs/Shop", doc);
  LogCapture log;
  SceneObject* shop = runtime.GetResources().Instantiate("Prefabs/Shop");
  ASSERT_NE(shop, nullptr);
  auto* c = shop->GetComponent<Catalogue>();
  EXPECT_EQ(c->icon.Name(), "coin");
  ASSERT_EQ(c->skins.size(), 4u);
  EXPECT_EQ(c->skins[1].Name(), "panel");
  EXPECT_FALSE(c->skins[2]);
  EXPECT_FALSE(c->skins[3]);
  EXPECT_TRUE(log.Contains("'gone'"));
}

}  // namespace
