// Screenshots of the shop and the box reward in a real window: the skin page with its turning
// preview, the trail page, and the box reward while keys are flying, in portrait and landscape.
// Without a display the test runs itself again under xvfb-run; without xvfb-run it is skipped.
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
#include "game/ui/ingame/HomePanel.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/rewards/BoxRewardPanel.h"
#include "game/ui/rewards/ItemReward.h"
#include "game/ui/shop/ShopPanel.h"
#include "game/ui/shop/ShopSkin.h"
#include "tests/support/WindowShots.h"

namespace {

namespace fs = std::filesystem;

// Drives the main scene through the shop and the box reward by tapping widgets, saving a PNG at
// four stops. The test body has two roles: without a display it clears old shots, has itself run
// again for the sizes and then judges the files; with a display it takes the shots. ShotDir and
// ShotName tie the roles together, because the checking side finds the images only by folder and
// name.
const char* const kShots[] = {"shop_skins", "shop_trails", "shop_ingame", "box_reward"};
const std::pair<int, int> kSizes[] = {{1080, 1920}, {1920, 1080}, {540, 960}};

fs::path ShotDir() { return fs::path(TIPTOE_BINARY_DIR) / "screens_shop"; }
// Builds names such as shop_skins_1080x1920.png. Saving and checking both call it, so a change to
// the pattern reaches both sides.
std::string ShotName(const char* shot, int w, int h) {
  return std::string(shot) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
}

using testsupport::DistinctColours;

class ShopScreenshotTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game::RegisterAllComponents();
    RegisterUiComponents();
  }

  void Shoot(const char* shot, int w, int h) {
    const fs::path file = ShotDir() / ShotName(shot, w, h);
    ASSERT_TRUE(runtime->GetService<engine::Renderer>().SaveScreenshot(file.string())) << file;
  }

  void ShootAll(int w, int h) {
    // The previous size's runtime is destroyed before the next one starts. `hud` must then be
    // fetched again, since PanelOf looks panels up through it.
    runtime.reset();
    runtime = uitest::StartMainScene(w, h);
    ASSERT_TRUE(runtime);
    hud = HUDSystem::Instance();
    // The save data sits in the fixture's store, which outlives each runtime, so the coins are set
    // again for every size whatever the last pass left.
    PlayerData::SetCoin(700);
    PlayerData::BuySkin(4);
    PlayerData::BuySkin(24);
    PlayerData::SetIdPet(24);
    PlayerData::BuyTrail(4);
    PlayerData::SetCurrentTrail(4);
    Seconds(1.0);
    Tap(PanelOf<IngamePanel>()->buttonHome);
    Seconds(0.5);
    Tap(PanelOf<HomePanel>()->buttonShop);
    Seconds(1.5);
    Shoot("shop_skins", w, h);
    Tap(PanelOf<ShopPanel>()->buttonShop.at(1));
    Seconds(1.5);
    Shoot("shop_trails", w, h);
    Tap(PanelOf<ShopPanel>()->buttonHome);
    Seconds(0.5);
    Tap(PanelOf<HomePanel>()->buttonPlay);
    Seconds(1.0);
    Tap(PanelOf<IngamePanel>()->buttonShop);
    Seconds(1.0);
    Shoot("shop_ingame", w, h);
    Tap(PanelOf<ShopPanel>()->buttonHome);
    Seconds(0.3);
    hud->ShowBoxReward();
    Seconds(0.6);
    BoxRewardPanel* box = PanelOf<BoxRewardPanel>();
    ASSERT_NE(box, nullptr);
    Tap(box->listItems.at(0)->btn);
    Seconds(0.6);
    Tap(box->listItems.at(4)->btn);
    // This pause is shorter than the others so that the shot falls while keys are still in the
    // air.
    Seconds(0.15);
    Shoot("box_reward", w, h);
    runtime.reset();
  }
};

TEST_F(ShopScreenshotTest, TheShopAndTheBoxRewardRenderInAWindow) {
  if (!testsupport::HaveDisplay()) {
    if (!testsupport::HaveXvfbRun())
      GTEST_SKIP() << "xvfb-run is not installed and there is no display: the screenshots were not taken";
    std::error_code ec;
    // Old images go first, so a leftover file cannot satisfy the checks below. The error code
    // overload reports a failed removal instead of throwing.
    fs::remove_all(ShotDir(), ec);
    const std::string failed = testsupport::RerunEachSizeUnderXvfb("ShopScreenshotTest.*", kSizes,
                                                                   TIPTOE_BINARY_DIR, "screens_shop");
    ASSERT_EQ(failed, "") << "the run under xvfb-run failed; see screens_shop_" << failed << ".log";
    for (auto [w, h] : kSizes)
      for (const char* shot : kShots) {
        const fs::path file = ShotDir() / ShotName(shot, w, h);
        int width = 0, height = 0;
        // DistinctColours also fills in the width and height, so it runs before the two size
        // checks.
        EXPECT_GT(DistinctColours(file, width, height), 40) << file << " is blank or missing";
        EXPECT_EQ(width, w) << file;
        EXPECT_EQ(height, h) << file;
      }
    return;
  }
  fs::create_directories(ShotDir());
  for (auto [w, h] : kSizes) {
    if (!testsupport::ShotSizeWanted(w, h)) continue;
    SCOPED_TRACE(testsupport::SizeName(w, h));
    ShootAll(w, h);
  }
}

}  // namespace
