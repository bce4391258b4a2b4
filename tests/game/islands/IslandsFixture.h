// IslandsFixture: the real main scene (its managers, canvas and the six islands) headless, with stand-in
// level scenes and a device clock the test sets; the islands screen is reached through its real
// buttons.
#pragma once

#include <string>

#include "engine/core/SceneFile.h"
#include "engine/input/Input.h"
#include "game/GameModule.h"
#include "game/data/AreasHardData.h"
#include "game/islands/AreaCamera.h"
#include "game/islands/AreaManager.h"
#include "game/islands/AreaPanel.h"
#include "game/islands/AreasContainer.h"
#include "game/islands/IsLandManager.h"
#include "game/islands/ItemArea.h"
#include "game/platform/DeviceTime.h"
#include "game/ui/ingame/HomePanel.h"
#include "game/ui/ingame/IngamePanel.h"
#include "tests/game/ui/MainSceneSupport.h"
#include "tests/game/ui/UiFixture.h"

namespace islandstest {

// A Tuesday afternoon in 2024, in whole Unix seconds.
inline constexpr int64_t kNow = 1'717'500'000;

class IslandsTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game::RegisterAllComponents();
    DeviceTime::SetFixedUnixTime(kNow);
  }

  // The main scene from its file, as the game starts it: the first level is in place afterwards.
  void BootMain(int width = 1080, int height = 1920) {
    runtime.reset();
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
    runtime->GetService<engine::GuiSystem>().SetScreenSize(width, height);
    RegisterPlaceholderLevels(*runtime, PlaceholderScope::EveryLevel);
    engine::Scene& main = runtime->CreateScene("Main");
    runtime->SetActiveScene(main);
    ASSERT_TRUE(engine::SceneFile::LoadScene(*runtime, main, uitest::MainSceneWithScreens(TIPTOE_ASSETS_DIR),
                                             "Main"));
    hud = HUDSystem::Instance();
    game = GameManager::Instance().Get();
    Frames(3);
  }

  AreaPanel& Areas() { return *PanelOf<AreaPanel>(); }
  AreasContainer& List() { return *Areas().Owner().GetComponentInChildren<AreasContainer>(true); }
  ItemArea& Row(int i) { return *List().listItems.at(static_cast<size_t>(i)); }
  AreaManager& Manager() { return *runtime->FindObject("Islands")->GetComponent<AreaManager>(); }
  engine::SceneObject& Island(int i) { return *Manager().listIsland.at(static_cast<size_t>(i)); }
  engine::SceneObject& IslandCamera() { return *Manager().camera; }
  const AreasHardData::AreaData& Data(int i) {
    return ResourcesData::Instance()->AreasData()->listDatas.at(static_cast<size_t>(i));
  }

  // From the level being played to the islands list.
  void OpenFromIngame() {
    Tap(PanelOf<IngamePanel>()->buttonArea);
    Frames(1);
  }
  // From the home screen to the islands list.
  void OpenFromHome() {
    Tap(PanelOf<IngamePanel>()->buttonHome);
    Frames(2);
    Tap(PanelOf<HomePanel>()->tabAreas);
    Frames(1);
  }
  void Visit(int i) {
    Tap(Row(i).buttonVisit);
    Frames(2);
  }
  void OwnIsland(int i) { PlayerData::BuyArea(i); }

  void Key(engine::KeyCode key) {
    auto& input = runtime->GetService<engine::Input>();
    input.InjectKey(key, true);
    Frames(1);
    input.InjectKey(key, false);
    Frames(1);
  }
  // A drag of the primary pointer through the input system (the island camera reads it there).
  void Drag(engine::Vec2 from, engine::Vec2 by, int steps = 10) {
    auto& input = runtime->GetService<engine::Input>();
    input.InjectPointer(engine::Input::PointerAction::Down, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      input.InjectPointer(engine::Input::PointerAction::Move, from + by * (static_cast<float>(i) / steps));
      Frames(1);
    }
    input.InjectPointer(engine::Input::PointerAction::Up, from + by);
    Frames(1);
  }

  // Some panel with working buttons is on screen.
  bool SomeScreenShown() {
    for (Panel* p : hud->Panels())
      if (p->IsShown() && !p->Owner().GetComponentsInChildren<ButtonBase>().empty()) return true;
    return false;
  }
};

}  // namespace islandstest
