// The main scene with its screens, as the game boots it: real managers and level scenes, the
// in-game panel over the first level, the joystick under it, and the developer level panel.
#include "MainSceneSupport.h"
#include "UiFixture.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "game/GameModule.h"
#include "game/flow/HackField.h"
#include "game/ui/dev/DevLevelPanel.h"
#include "game/ui/dev/HackInput.h"
#include "game/ui/ingame/IngamePanel.h"

namespace {

using MainSceneTest = uitest::MainSceneUiTest;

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
