// Screenshots of the settings screen in a real window, over a level, at a small portrait phone and
// a landscape window, with normal and with large text, and with the keyboard's focus ring. Without a display
// the test runs itself again under xvfb-run; without xvfb-run it is skipped.
#include <filesystem>
#include <string>

#include "MainSceneSupport.h"
#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/GameModule.h"
#include "game/data/GameSettings.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/settings/SettingsPanel.h"
#include "tests/support/WindowShots.h"

namespace {

namespace fs = std::filesystem;

const std::pair<int, int> kSizes[] = {{540, 960}, {1920, 1080}};

fs::path ShotDir() { return fs::path(TIPTOE_BINARY_DIR) / "screens"; }
std::string ShotName(const char* what, int w, int h) {
  return std::string("settings_") + what + "_" + testsupport::SizeName(w, h) + ".png";
}

class SettingsScreenshotTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game::RegisterAllComponents();
    RegisterUiComponents();
  }
  void TapAt(const std::string& path) {
    engine::Transform* t = hud->Owner().GetTransform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    Tap(t->Owner());
    Seconds(0.3);
  }
  void ShootAll(int w, int h) {
    runtime = uitest::StartMainScene(w, h);
    ASSERT_TRUE(runtime);
    hud = HUDSystem::Instance();
    Seconds(1.0);
    TapAt("IngamePanel/ButtonSetting");
    TapAt("IngamePanel/SettingContent/ButtonSettings");
    auto& renderer = runtime->GetService<engine::Renderer>();
    ASSERT_TRUE(renderer.SaveScreenshot((ShotDir() / ShotName("normal", w, h)).string()));
    TapAt("SettingsPanel/Window/Rows/TextSize/Toggle");
    TapAt("SettingsPanel/Window/Rows/MusicVolume/Minus");
    ASSERT_TRUE(renderer.SaveScreenshot((ShotDir() / ShotName("large", w, h)).string()));
    // With the keyboard: the focus ring on the third button (the first key only shows it).
    for (int i = 0; i < 3; ++i) {
      runtime->GetService<engine::Input>().InjectKey(engine::KeyCode::Tab, true);
      Frames(1);
      runtime->GetService<engine::Input>().InjectKey(engine::KeyCode::Tab, false);
      Frames(1);
    }
    Seconds(0.2);
    ASSERT_TRUE(renderer.SaveScreenshot((ShotDir() / ShotName("focus", w, h)).string()));
    runtime.reset();
  }
};

TEST_F(SettingsScreenshotTest, TheSettingsScreenRendersAtAPhoneAndALandscapeWindow) {
  if (!testsupport::HaveDisplay()) {
    if (!testsupport::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed and there is no display";
    const std::string failed = testsupport::RerunEachSizeUnderXvfb("SettingsScreenshotTest.*", kSizes,
                                                                   TIPTOE_BINARY_DIR, "settings_screens");
    ASSERT_EQ(failed, "") << "the run under xvfb-run failed; see settings_screens_" << failed << ".log";
    for (auto [w, h] : kSizes)
      for (const char* what : {"normal", "large", "focus"}) {
        int width = 0, height = 0;
        const fs::path file = ShotDir() / ShotName(what, w, h);
        EXPECT_GT(testsupport::DistinctColours(file, width, height), 40) << file << " is blank or missing";
        EXPECT_EQ(width, w) << file;
        EXPECT_EQ(height, h) << file;
      }
    return;
  }
  fs::create_directories(ShotDir());
  for (auto [w, h] : kSizes) {
    if (!testsupport::ShotSizeWanted(w, h)) continue;
    ShootAll(w, h);
  }
}

}  // namespace
