// Screenshots in a real window of the islands list, a visit with wandering pets and the daily
// roulette, at the portrait reference and in landscape. Without a display the test runs itself again
// under xvfb-run; without xvfb-run it is skipped.
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "IslandsFixture.h"
#include "engine/render/Renderer.h"
#include "game/ui/daily/DailyLoginPanel.h"
#include "tests/support/WindowShots.h"

namespace {

namespace fs = std::filesystem;

// Plays two parts in one test. With no display, it deletes the old images, runs itself again for
// each size and then checks the files those runs left. With a display, it plays from the level to
// the daily roulette and saves a picture at each stop, without looking inside it. The two parts
// meet only through the file names, so each label given to Shoot must also stand in kScreens.
const char* const kScreens[] = {"islands_list", "islands_visit", "islands_turned", "daily"};
const std::pair<int, int> kSizes[] = {{1080, 1920}, {1920, 1080}, {540, 960}};

fs::path ShotDir() { return fs::path(TIPTOE_BINARY_DIR) / "screens_islands"; }
std::string ShotName(const char* screen, int w, int h) {
  return std::string(screen) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
}

using testsupport::DistinctColours;

class IslandsScreenshotTest : public islandstest::IslandsTest {
 protected:
  void Shoot(const char* screen, int w, int h) {
    const fs::path file = ShotDir() / ShotName(screen, w, h);
    ASSERT_TRUE(runtime->GetService<engine::Renderer>().SaveScreenshot(file.string())) << file;
  }

  // The save is filled before the scene starts, so the scene comes up with the pets, island and
  // coins in place. The old runtime is reset first because a plain assignment would build the new
  // one while the old still lived.
  void ShootAll(int w, int h) {
    store.DeleteAll();
    PlayerData::LoadPlayerData();
    for (int pet : {5, 6, 7}) PlayerData::BuySkin(pet);
    PlayerData::BuyArea(1);
    PlayerData::SetCoin(1350);
    runtime.reset();
    runtime = uitest::StartMainScene(w, h);
    ASSERT_TRUE(runtime);
    hud = HUDSystem::Instance();
    game = GameManager::Instance().Get();
    Seconds(1.0);
    OpenFromIngame();
    Seconds(0.7);
    Shoot("islands_list", w, h);
    Visit(1);
    Seconds(3.0);
    Shoot("islands_visit", w, h);
    // Scaled to the window: at 1080x1920 it starts at (540, 1056) and moves by (270, 115.2), at
    // 540x960 by half that.
    Drag({w * 0.5f, h * 0.55f}, {w * 0.25f, h * 0.06f}, 12);
    Seconds(1.0);
    Shoot("islands_turned", w, h);
    Tap(Areas().buttonHome);
    Seconds(1.0);
    hud->Show<DailyLoginPanel>();
    Seconds(1.3);
    Shoot("daily", w, h);
    runtime.reset();
  }
};

TEST_F(IslandsScreenshotTest, TheIslandsAndTheDailyRouletteRenderAtEveryShape) {
  if (!testsupport::HaveDisplay()) {
    if (!testsupport::HaveXvfbRun())
      GTEST_SKIP() << "xvfb-run is not installed and there is no display: the screenshots were not taken";
    // An image left by an earlier run would pass the checks below even if this run drew nothing.
    std::error_code ec;
    for (auto [w, h] : kSizes)
      for (const char* screen : kScreens) fs::remove(ShotDir() / ShotName(screen, w, h), ec);
    const std::string failed = testsupport::RerunEachSizeUnderXvfb("IslandsScreenshotTest.*", kSizes,
                                                                   TIPTOE_BINARY_DIR, "islands_screens");
    ASSERT_EQ(failed, "") << "the run under xvfb-run failed; see islands_screens_" << failed << ".log";
    for (auto [w, h] : kSizes)
      for (const char* screen : kScreens) {
        const fs::path file = ShotDir() / ShotName(screen, w, h);
        // A size that is never filled in stays 0 and fails the size checks too.
        int width = 0, height = 0;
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
