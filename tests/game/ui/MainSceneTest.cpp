// The main scene with its screens, as the game boots it: real managers and level scenes, the
// in-game panel over the first level, the joystick under it, and the developer level panel.
#include "MainSceneSupport.h"
#include "UiFixture.h"
#include "engine/core/SceneFile.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "game/GameModule.h"
#include "game/flow/HackField.h"
#include "game/ui/DevLevelPanel.h"
#include "game/ui/HackInput.h"
#include "game/ui/IngamePanel.h"

namespace {

class MainSceneTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game::RegisterAllComponents();
    RegisterUiComponents();
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
    ASSERT_TRUE(runtime->LoadBuildList(std::string(TIPTOE_ASSETS_DIR) + "/Scenes/BuildList.json"));
    engine::Scene& main = runtime->CreateScene("Main");
    runtime->SetActiveScene(main);
    log.Clear();
    const bool loaded =
        engine::SceneFile::LoadScene(*runtime, main, uitest::MainSceneWithScreens(TIPTOE_ASSETS_DIR), "Main");
    for (const auto& e : log.Entries())
      if (e.level != engine::LogLevel::Info) ADD_FAILURE() << e.text;
    ASSERT_TRUE(loaded);
    hud = HUDSystem::Instance();
    Frames(3);
  }
  void Key(engine::KeyCode key) {
    auto& input = runtime->GetService<engine::Input>();
    input.InjectKey(key, true);
    Frames(1);
    input.InjectKey(key, false);
    Frames(1);
  }
};

TEST_F(MainSceneTest, TheGameOpensOnTheFurthestLevelWithTheInGamePanelOverTheJoystick) {
  for (const auto& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->Owner().Name(), "Canvas");
  ASSERT_TRUE(Shown<IngamePanel>());
  EXPECT_EQ(TextOf(PanelOf<IngamePanel>()->levelText), "1");
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1"});
  // A press on open ground goes to the joystick; one on a button goes to the button.
  auto* stick = runtime->FindObjectOfType<engine::FloatingJoystick>();
  ASSERT_NE(stick, nullptr);
  Events().InjectPointer(engine::EventSystem::PointerAction::Down, {540, 600});
  EXPECT_TRUE(stick->Held());
  Events().InjectPointer(engine::EventSystem::PointerAction::Up, {540, 600});
  Events().InjectPointer(engine::EventSystem::PointerAction::Down,
                         CentreOf(PanelOf<IngamePanel>()->buttonShop->Owner()));
  EXPECT_FALSE(stick->Held());
}

TEST_F(MainSceneTest, TheDeveloperPanelPlaysATypedLevel) {
  engine::SceneObject* devObject = runtime->FindObject("DevPanel");
  ASSERT_NE(devObject, nullptr);
  auto* dev = devObject->GetComponent<DevLevelPanel>();
  ASSERT_NE(dev, nullptr);
  EXPECT_FALSE(dev->IsOpen()) << "hidden by default";
  Key(engine::KeyCode::F1);
  ASSERT_TRUE(dev->IsOpen());
  Tap(dev->inputLevel);
  Key(engine::KeyCode::Alpha1);
  Key(engine::KeyCode::Backspace);
  Key(engine::KeyCode::Alpha3);
  EXPECT_EQ(dev->inputLevel->field->text, "3");
  EXPECT_EQ(TextOf(dev->inputLevel->label), "3_");
  log.Clear();
  Tap(dev->buttonLoad);
  Frames(2);
  for (const auto& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
  EXPECT_EQ(PlayerData::LevelUnlock(), 2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 3"});
  EXPECT_EQ(TextOf(PanelOf<IngamePanel>()->levelText), "3");
  Tap(dev->buttonNext);
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 4"});
  Key(engine::KeyCode::F1);
  EXPECT_FALSE(dev->IsOpen());
}

}  // namespace
