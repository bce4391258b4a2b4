// ConnectFixture: the real main scene with its screens and the puzzle content, the game opened on a
// main-mode level, and taps delivered to the puzzle's 3D tiles through the engine's pointer input.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/GameModule.h"
#include "game/connect/BaseGrid.h"
#include "game/connect/DogConnectManager.h"
#include "game/connect/UIDogConnect.h"
#include "game/ui/ingame/IngamePanel.h"
#include "tests/game/ui/MainSceneSupport.h"
#include "tests/game/ui/UiFixture.h"

namespace connecttest {

using Vantrel::EventKey;

class ConnectTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game::RegisterAllComponents();
    auto& events = Vantrel::EventDispatcher::Instance();
    events.RegisterListener<EventKey::WinDC>(this,
                                             [this](const EventKey::WinDC& r) { wins.push_back(r.listPos); });
    events.RegisterListener<EventKey::ShowResultDC>(this, [this] { ++resultsDC; });
  }
  void TearDown() override {
    auto& events = Vantrel::EventDispatcher::Instance();
    events.RemoveListener<EventKey::WinDC>(this);
    events.RemoveListener<EventKey::ShowResultDC>(this);
    UiTest::TearDown();
  }

  // The main scene as the game boots it, at a window size; the first level is on after a few frames.
  void LoadMain(int width = 1080, int height = 1920, bool headless = true) {
    runtime.reset();
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    options.headless = headless;
    if (!headless) options.frameLength = 1.0 / 20.0;
    runtime = std::make_unique<engine::Runtime>(options);
    runtime->GetService<engine::GuiSystem>().SetScreenSize(width, height);
    ASSERT_TRUE(runtime->LoadBuildList(std::string(TIPTOE_ASSETS_DIR) + "/Scenes/BuildList.json"));
    engine::Scene& main = runtime->CreateScene("Main");
    runtime->SetActiveScene(main);
    ASSERT_TRUE(engine::SceneFile::LoadScene(*runtime, main, uitest::MainSceneWithScreens(TIPTOE_ASSETS_DIR),
                                             "Main"));
    hud = HUDSystem::Instance();
    game = GameManager::Instance().Get();
    Frames(3);
  }

  // Into the puzzle through the in-game screen's PUZZLE button.
  void EnterPuzzle() {
    ASSERT_TRUE(Shown<IngamePanel>());
    Tap(PanelOf<IngamePanel>()->buttonMode);
    Frames(2);
  }

  DogConnectManager& Manager() { return DogConnectManager::Instance().Checked(); }
  UIDogConnect& Screen() { return *PanelOf<UIDogConnect>(); }
  std::vector<BaseGrid*> Tiles() {
    std::vector<BaseGrid*> out;
    for (const auto& t : Manager().listGrid) out.push_back(t.Get());
    return out;
  }

  // The pixel where the puzzle camera sees a tile's centre.
  engine::Vec2 PixelOf(const BaseGrid& tile) {
    engine::Camera* cam = engine::Camera::Drawing(*runtime);
    EXPECT_EQ(cam, Manager().cam.Get()) << "the puzzle camera picks the taps";
    const engine::Vec2 size = runtime->GetService<engine::GuiSystem>().ScreenSize();
    const engine::Vec3 p = cam->WorldToScreenPoint(tile.GetTransform().Position(), static_cast<int>(size.x),
                                                   static_cast<int>(size.y));
    return {p.x, p.y};
  }
  // A press and a release on the tile, delivered at the next frame's start.
  void TapTile(const BaseGrid& tile) {
    auto& input = runtime->GetService<engine::Input>();
    const engine::Vec2 at = PixelOf(tile);
    input.InjectPointer(engine::Input::PointerAction::Down, at);
    input.InjectPointer(engine::Input::PointerAction::Up, at);
  }
  static bool IsCorrect(const BaseGrid& tile, int yaw) {
    return std::find(tile.correctRotation.begin(), tile.correctRotation.end(), static_cast<float>(yaw)) !=
           tile.correctRotation.end();
  }
  // Taps every tile to its nearest placed yaw, one quarter per round, all tiles of a round together.
  void SolveByTaps() {
    for (int round = 0; round < 4; ++round) {
      bool any = false;
      for (BaseGrid* tile : Tiles())
        if (!IsCorrect(*tile, tile->Yaw())) {
          TapTile(*tile);
          any = true;
        }
      if (!any) return;
      Seconds(0.5);
    }
  }

  std::vector<std::vector<engine::Vec3>> wins;
  int resultsDC = 0;
};

}  // namespace connecttest
