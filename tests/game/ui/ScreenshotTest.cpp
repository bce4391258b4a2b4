// Screenshots of the screens in a real window: the in-game screen over a level, the result after a
// win and after a loss, and the home screen, at the portrait reference and in landscape. Without a
// display the test runs itself again under xvfb-run; without xvfb-run it is skipped.
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "MainSceneSupport.h"
#include "UiFixture.h"
#include "engine/core/SceneFile.h"
#include "engine/render/Renderer.h"
#include "game/GameModule.h"
#include "game/flow/FlowScreens.h"
#include "game/ui/dev/DevLevelPanel.h"
#include "game/ui/ingame/HomePanel.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/popups/RateUI.h"
#include "game/ui/result/ResultPanel.h"
#include "game/ui/rewards/GiftPetReward.h"
#include "game/ui/shop/ShopPanel.h"
#include "tests/support/WindowShots.h"

namespace {

namespace fs = std::filesystem;

// These names are the stems of the picture files. ShootAll must take a shot under each name here
// and in the portrait list, or the check after the rerun finds no file and fails.
const char* const kScreens[] = {"ingame", "win", "lose", "home"};
// Further screens, taken at the portrait reference only.
const char* const kPortraitScreens[] = {"shop", "shop_trails", "home_after_shop", "islands",  "settings",
                                        "gift", "rate",        "daily",           "developer"};
// Width, then height. ShootAll takes the portrait screens when the width is the smaller, so 1080
// by 1920 gets them and 1920 by 1080 does not.
const std::pair<int, int> kSizes[] = {{1080, 1920}, {1920, 1080}};

// The rerun process writes here and the process that started it reads, so both must build the same
// path.
fs::path ShotDir() { return fs::path(TIPTOE_BINARY_DIR) / "screens"; }
// For example, "ingame" at 1080 by 1920 gives ingame_1080x1920.png.
std::string ShotName(const char* screen, int w, int h) {
  return std::string(screen) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
}

using testsupport::DistinctColours;

// Built on UiTest and not on MainSceneUiTest, whose SetUp would boot a headless main scene; here
// ShootAll starts a windowed one for each size.
class ScreenshotTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game::RegisterAllComponents();
    RegisterUiComponents();
  }

  // A failed ASSERT returns from this helper alone, so ShootAll goes on to its next screen.
  void Shoot(const char* screen, int w, int h) {
    const fs::path file = ShotDir() / ShotName(screen, w, h);
    ASSERT_TRUE(runtime->GetService<engine::Renderer>().SaveScreenshot(file.string())) << file;
  }

  // One continuous walk through the game: each step starts from the screen the step before left
  // open, so moving or dropping one affects those after it. The waits let a screen come up and
  // settle before its shot.
  void ShootAll(int w, int h) {
    // The old runtime and its window must go first; assigning straight away would keep both alive
    // while the new one starts.
    runtime.reset();
    runtime = uitest::StartMainScene(w, h);
    ASSERT_TRUE(runtime);
    // The fixture's pointers must be taken again from the new runtime before any helper uses them.
    hud = HUDSystem::Instance();
    game = GameManager::Instance().Get();
    Seconds(1.0);
    Shoot("ingame", w, h);
    Win();
    Seconds(2.0);
    Shoot("win", w, h);
    Tap(PanelOf<ResultPanel>()->buttonNextLV);
    Seconds(1.0);
    Lose();
    Seconds(2.7);
    Shoot("lose", w, h);
    // Home is reached from the in-game panel, so the level is replayed first.
    Tap(PanelOf<ResultPanel>()->buttonReplay);
    Seconds(0.5);
    Tap(PanelOf<IngamePanel>()->buttonHome);
    Seconds(0.5);
    Shoot("home", w, h);
    if (w < h) {
      // The shop opened from home closes back to home.
      Tap(PanelOf<HomePanel>()->buttonShop);
      Seconds(0.8);
      Shoot("shop", w, h);
      // In the shop buttonShop is a list of buttons, and index 1 opens the trails.
      Tap(PanelOf<ShopPanel>()->buttonShop.at(1));
      Seconds(0.8);
      Shoot("shop_trails", w, h);
      Tap(PanelOf<ShopPanel>()->buttonHome);
      Seconds(0.8);
      Shoot("home_after_shop", w, h);
      Tap(PanelOf<HomePanel>()->tabAreas);
      Seconds(0.8);
      Shoot("islands", w, h);
      Tap(PanelOf<HomePanel>()->tabHome);
      Seconds(0.5);
      Tap(PanelOf<HomePanel>()->buttonPlay);
      Seconds(0.5);
      Tap(PanelOf<IngamePanel>()->buttonSeting);
      Seconds(0.5);
      Shoot("settings", w, h);
      // The same button closes the drop-down again, so it is not in the gift picture.
      Tap(PanelOf<IngamePanel>()->buttonSeting);
      Raise(Vantrel::EventKey::PetRescueRewardParam(3));
      Seconds(2.5);
      Shoot("gift", w, h);
      PanelOf<GiftPetReward>()->HideSelf();
      hud->Show<RateUI>();
      Seconds(0.5);
      Shoot("rate", w, h);
      PanelOf<RateUI>()->HideSelf();
      FlowScreens::Installed()->ShowDailyLogin();
      Seconds(0.8);
      Shoot("daily", w, h);
      hud->Back();
      // The developer panel starts hidden, so one toggle opens it.
      runtime->FindObject("DevPanel")->GetComponent<DevLevelPanel>()->Toggle();
      Seconds(0.2);
      Shoot("developer", w, h);
    }
    runtime.reset();
  }
};

TEST_F(ScreenshotTest, TheScreensRenderInAWindowAtBothShapes) {
  if (!testsupport::HaveDisplay()) {
    if (!testsupport::HaveXvfbRun())
      GTEST_SKIP() << "xvfb-run is not installed and there is no display: the screenshots were not taken";
    // Old pictures are removed so that one from an earlier run cannot stand in for a shot that was
    // not taken. The error code keeps a failed removal from throwing.
    std::error_code ec;
    fs::remove_all(ShotDir(), ec);
    // Empty when every size passed, otherwise the name of the failed size, which is also part of
    // its log file's name.
    const std::string failed =
        testsupport::RerunEachSizeUnderXvfb("ScreenshotTest.*", kSizes, TIPTOE_BINARY_DIR, "screens");
    ASSERT_EQ(failed, "") << "the run under xvfb-run failed; see screens_" << failed << ".log";
    for (auto [w, h] : kSizes)
      for (const char* screen : kScreens) {
        const fs::path file = ShotDir() / ShotName(screen, w, h);
        int width = 0, height = 0;
        // An empty window has very few colours, so the count tells a drawn screen from a blank
        // one.
        EXPECT_GT(DistinctColours(file, width, height), 40) << file << " is blank or missing";
        EXPECT_EQ(width, w) << file;
        EXPECT_EQ(height, h) << file;
      }
    for (const char* screen : kPortraitScreens) {
      int width = 0, height = 0;
      EXPECT_GT(DistinctColours(ShotDir() / ShotName(screen, 1080, 1920), width, height), 40) << screen;
    }
    // Without a display this process can only check the pictures; the drawing below was done by
    // the reruns.
    return;
  }
  fs::create_directories(ShotDir());
  for (auto [w, h] : kSizes) {
    // Lets a rerun that was started for one size skip the other.
    if (!testsupport::ShotSizeWanted(w, h)) continue;
    SCOPED_TRACE(testsupport::SizeName(w, h));
    ShootAll(w, h);
  }
}

}  // namespace
