// Screenshots of the puzzle in a real window: a board half solved and the win panel, in portrait
// and in landscape. Without a display the test runs itself again under xvfb-run; without xvfb-run
// it is skipped.
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "ConnectFixture.h"
#include "engine/render/Renderer.h"
#include "tests/support/WindowShots.h"

namespace {

namespace fs = std::filesystem;
const std::pair<int, int> kSizes[] = {{540, 960}, {1080, 1920}, {1920, 1080}};
const char* const kShots[] = {"puzzle_midsolve", "puzzle_win"};

fs::path ShotDir() { return fs::path(TIPTOE_BINARY_DIR) / "screens_puzzle"; }
std::string ShotName(const char* shot, int w, int h) {
  return std::string(shot) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
}

int DistinctColours(const fs::path& file) {
  int w = 0, h = 0;
  return testsupport::DistinctColours(file, w, h);
}

class PuzzleScreenshotTest : public connecttest::ConnectTest {
 protected:
  void Shoot(const char* shot, int w, int h) {
    ASSERT_TRUE(
        runtime->GetService<engine::Renderer>().SaveScreenshot((ShotDir() / ShotName(shot, w, h)).string()));
  }
  void ShootAll(int w, int h) {
    PlayerData::SetLevelUnlock(40);
    PlayerData::SetLevelDCUnlock(12);
    runtime.reset();
    runtime = uitest::StartMainScene(w, h);
    ASSERT_TRUE(runtime);
    hud = HUDSystem::Instance();
    game = GameManager::Instance().Get();
    Seconds(0.5);
    EnterPuzzle();
    Seconds(0.5);
    // Half the tiles to their places.
    std::vector<BaseGrid*> tiles = Tiles();
    for (size_t i = 0; i < tiles.size() / 2; ++i)
      while (!IsCorrect(*tiles[i], tiles[i]->Yaw())) {
        TapTile(*tiles[i]);
        Seconds(0.45);
      }
    Seconds(0.3);
    Shoot("puzzle_midsolve", w, h);
    SolveByTaps();
    Seconds(20.0);
    Shoot("puzzle_win", w, h);
    runtime.reset();
  }
};

TEST_F(PuzzleScreenshotTest, ABoardMidSolveAndTheWinPanelRenderAtEveryShape) {
  if (!testsupport::HaveDisplay()) {
    if (!testsupport::HaveXvfbRun())
      GTEST_SKIP() << "xvfb-run is not installed and there is no display: the screenshots were not taken";
    // Its own folder, emptied first: a picture left from an earlier run must not pass for a new one.
    std::error_code ec;
    fs::remove_all(ShotDir(), ec);
    const std::string failed = testsupport::RerunEachSizeUnderXvfb("PuzzleScreenshotTest.*", kSizes,
                                                                   TIPTOE_BINARY_DIR, "puzzle_screens");
    ASSERT_EQ(failed, "") << "the run under xvfb-run failed; see puzzle_screens_" << failed << ".log";
    for (auto [w, h] : kSizes)
      for (const char* shot : kShots)
        EXPECT_GT(DistinctColours(ShotDir() / ShotName(shot, w, h)), 40) << ShotName(shot, w, h);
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
