// The settings screen in the game's main scene, driven by taps and key presses: it opens from the
// in-game drop-down; each setting is changed through its button, saved, read back after a restart
// and put into effect (volumes in the mixer, the level's time, the stick, text size, the hints'
// and rewards' motion, the cones, the keys); a player who changes nothing plays the game as made.
#include <algorithm>
#include <functional>
#include <string>

#include "MainSceneSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "game/data/GameSettings.h"
#include "game/gameplay/FieldOfView.h"
#include "game/platform/Vibration.h"
#include "game/ui/UiDelay.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/rewards/BoxRewardPanel.h"
#include "game/ui/rewards/ItemReward.h"
#include "game/ui/settings/SettingsPanel.h"
#include "game/ui/widgets/HandTut.h"
#include "tests/support/BatchWatchStore.h"

namespace {

using engine::AudioGroup;
using engine::KeyCode;

class CountingVibration final : public VibrationBackend {
 public:
  void Pulse() override { ++pulses; }
  int pulses = 0;
};

class SettingsPanelTest : public uitest::MainSceneUiTest {
 protected:
  void SetUp() override {
    MainSceneUiTest::SetUp();
    Vibration::SetBackend(&vibration);
  }
  void TearDown() override {
    ForgetApplied();
    Vibration::SetBackend(nullptr);
    MainSceneUiTest::TearDown();
  }
  // What lives outside a runtime goes back to the game's own, so a restart must bring it back from
  // the store.
  static void ForgetApplied() {
    Vibration::SetEnabled(true);
    FieldOfView::SetHighContrast(false);
  }
  void Restart() {
    ForgetApplied();
    BootMain();
    Seconds(0.5);
  }

  engine::SceneObject* At(const std::string& path) {
    engine::Transform* t = hud->Owner().GetTransform().Find(path);
    return t ? &t->Owner() : nullptr;
  }
  void TapAt(const std::string& path) {
    engine::SceneObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    Tap(*o);
    Frames(2);
  }
  // Opens the drop-down and its settings button, as a player does.
  SettingsPanel* OpenSettings() {
    if (!PanelOf<IngamePanel>()->isOpenSetting) {
      TapAt("IngamePanel/ButtonSetting");
      Seconds(0.3);
    }
    TapAt("IngamePanel/SettingContent/ButtonSettings");
    Seconds(0.3);
    auto* panel = PanelOf<SettingsPanel>();
    EXPECT_TRUE(panel && panel->IsShown()) << "the settings screen did not open";
    return panel;
  }
  void TapRow(const char* row, const char* button) {
    TapAt(std::string("SettingsPanel/Window/Rows/") + row + "/" + button);
  }
  std::string ShownValue(const char* row) {
    engine::SceneObject* o = At(std::string("SettingsPanel/Window/Rows/") + row + "/Value");
    return o ? o->GetComponent<engine::Text>()->GetText() : "<none>";
  }

  engine::AudioMixer& Mixer() { return runtime->GetService<engine::AudioMixer>(); }
  engine::FloatingJoystick* Stick() {
    GameManager* flow = runtime->FindObjectOfType<GameManager>();
    engine::SceneObject* o = flow ? flow->floatingJoystick.Get() : nullptr;
    return o ? o->GetComponent<engine::FloatingJoystick>() : nullptr;
  }
  // Where the stick's background stands after a press at a share of the screen (real input).
  engine::Vec2 StickPlaceAfterPressAt(engine::Vec2 share) {
    auto& input = runtime->GetService<engine::Input>();
    const engine::Vec2 p = share * runtime->GetService<engine::GuiSystem>().ScreenSize();
    input.InjectPointer(engine::Input::PointerAction::Down, p);
    Frames(2);
    engine::RectTransform* bg = Stick()->Background();
    const engine::GuiRect r = bg ? bg->ScreenRect() : engine::GuiRect{};
    input.InjectPointer(engine::Input::PointerAction::Up, p);
    Frames(2);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // The stick's tilt after a press in the lower screen and a drag right by a share of its radius.
  float DragTilt(float shareOfRadius) {
    auto& input = runtime->GetService<engine::Input>();
    const engine::Vec2 p = engine::Vec2(0.4f, 0.2f) * runtime->GetService<engine::GuiSystem>().ScreenSize();
    input.InjectPointer(engine::Input::PointerAction::Down, p);
    Frames(2);
    engine::RectTransform* bg = Stick()->Background();
    const float radius = bg ? bg->ScreenRect().width * 0.5f : 0.0f;
    input.InjectPointer(engine::Input::PointerAction::Move, p + engine::Vec2(radius * shareOfRadius, 0.0f));
    Frames(2);
    const float tilt = Stick()->Horizontal();
    input.InjectPointer(engine::Input::PointerAction::Up, p);
    Frames(2);
    return tilt;
  }
  // The level's clock against the real one over one second.
  double LevelSecondsPerSecond() {
    const double level = runtime->Time(), real = runtime->UnscaledTime();
    Seconds(1.0);
    return (runtime->Time() - level) / (runtime->UnscaledTime() - real);
  }
  // Whether a screen's 1-second delay has run after one real second.
  bool ScreenDelayOnTime() {
    bool ran = false;
    UiDelay(*hud, 0.95f, [&ran] { ran = true; });
    Seconds(1.0);
    return ran;
  }
  // How far a tutorial hand moves in a second.
  float HandTravel() {
    engine::SceneObject& o = runtime->CreateObject("TestHand", hud->GetTransform());
    auto* rect = o.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100, 100});
    o.SetActive(false);
    o.AddComponent<HandTut>();
    o.SetActive(true);
    Frames(1);
    const engine::Vec2 from = rect->AnchoredPosition();
    float travel = 0;
    for (int i = 0; i < 20; ++i) {
      Seconds(0.05);
      travel = std::max(travel, glm::length(rect->AnchoredPosition() - from));
    }
    runtime->DestroyImmediate(o);
    return travel;
  }
  // How far a hand shown (and bobbing) before reduced motion was chosen moves after the change
  // is applied; a hand that stood still before does nothing either.
  float BobOfAHandShownBefore() {
    engine::SceneObject& o = runtime->CreateObject("EarlierHand", hud->GetTransform());
    auto* rect = o.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100, 100});
    o.SetActive(false);
    o.AddComponent<HandTut>();
    const bool reduced = GameSettings::ReducedMotion();
    store.SetInt(GameSettings::kReducedMotion, 0);  // as it was when the hand came up
    o.SetActive(true);
    Seconds(0.2);
    store.SetInt(GameSettings::kReducedMotion, reduced ? 1 : 0);
    SettingsPanel::ApplySettings(*runtime);
    const engine::Vec2 from = rect->AnchoredPosition();
    float travel = 0;
    for (int i = 0; i < 10; ++i) {
      Seconds(0.05);
      travel = std::max(travel, glm::length(rect->AnchoredPosition() - from));
    }
    runtime->DestroyImmediate(o);
    return travel;
  }
  // The box reward's chests' largest tilt while it shows, and how many coins fly from one chest.
  std::pair<float, int> ChestShakeAndCoinFlights() {
    hud->ShowBoxReward();
    auto* box = PanelOf<BoxRewardPanel>();
    if (!box) return {-1, -1};
    float tilt = 0;
    for (int i = 0; i < 20; ++i) {
      Seconds(0.05);
      for (ItemReward* item : runtime->FindObjectsOfType<ItemReward>())
        if (engine::SceneObject* chest = item->chest.Get()) {
          const engine::Vec3 e = chest->GetTransform().LocalEulerAngles();
          for (float a : {e.x, e.y, e.z}) tilt = std::max(tilt, std::min(a, 360.0f - a));
        }
    }
    box->ShowEffectCoin(0);
    Seconds(0.1);
    int flying = 0;
    for (const auto& coin : box->coinsTrans)
      if (coin && coin->Owner().ActiveInHierarchy()) ++flying;
    box->HideSelf();
    Frames(2);
    return {tilt, flying};
  }
  // The rim width of the first officer's cone, or -1 when the level has none.
  float ConeRimWidth() {
    Frames(2);
    for (FieldOfView* cone : runtime->FindObjectsOfType<FieldOfView>())
      if (auto* line = cone->GetComponent<engine::LineRenderer>()) return line->StartWidth();
    return -1;
  }

  CountingVibration vibration;
};

TEST_F(SettingsPanelTest, APlayerWhoChangesNothingPlaysTheGameAsMade) {
  Seconds(0.5);
  EXPECT_EQ(Mixer().GroupVolume(AudioGroup::Music), 1.0f);
  EXPECT_EQ(Mixer().GroupVolume(AudioGroup::Effects), 1.0f);
  EXPECT_EQ(runtime->TimeScale(), 1.0f);
  EXPECT_EQ(runtime->GetService<engine::GuiSystem>().TextScale(), 1.0f);
  ASSERT_NE(Stick(), nullptr);
  EXPECT_EQ(Stick()->Sensitivity(), 1.0f);
  EXPECT_FALSE(Stick()->Fixed());
  EXPECT_TRUE(Vibration::Enabled());
  EXPECT_FALSE(FieldOfView::HighContrast());
  auto& input = runtime->GetService<engine::Input>();
  EXPECT_EQ(input.ActionKey(engine::KeyAction::MoveUp), KeyCode::W);
  EXPECT_EQ(input.ActionKey(engine::KeyAction::Back), KeyCode::Escape);
  EXPECT_GT(HandTravel(), 30.0f) << "the hints bob";
  const auto [tilt, coins] = ChestShakeAndCoinFlights();
  EXPECT_GT(tilt, 5.0f) << "the chests shake";
  EXPECT_GT(coins, 0) << "coins fly";
  // Nothing of the settings is written until the player changes something.
  for (const char* key : {GameSettings::kMusicVolume, GameSettings::kGameSpeed, GameSettings::kLargeText})
    EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(SettingsPanelTest, EverySettingIsChangedSavedReadBackAfterARestartAndApplied) {
  struct Case {
    const char* name;
    std::function<void()> change;   // through the screen's buttons
    std::function<void()> stored;   // what the player's record holds
    std::function<void()> applied;  // what the game does with it
  };
  float rimBefore = -1.0f;
  std::vector<Case> cases = {
      {"music volume", [&] { TapRow("MusicVolume", "Minus"); },
       [&] {
         EXPECT_EQ(GameSettings::MusicVolume(), 90);
         EXPECT_EQ(ShownValue("MusicVolume"), "90 %");
       },
       [&] {
         EXPECT_NEAR(Mixer().GroupVolume(AudioGroup::Music), 0.9f, 1e-6f);
         engine::AudioSource* theme = SoundManager::Instance()->themeSound.Get();
         ASSERT_NE(theme, nullptr);
         ASSERT_TRUE(theme->IsPlaying());
         EXPECT_NEAR(theme->HeardVolume(), theme->Volume() * 0.9f, 1e-6f);
       }},
      {"effects volume",
       [&] {
         TapRow("EffectsVolume", "Minus");
         TapRow("EffectsVolume", "Minus");
         TapRow("EffectsVolume", "Minus");
         TapRow("EffectsVolume", "Plus");
       },
       [&] { EXPECT_EQ(GameSettings::EffectsVolume(), 80); },
       [&] {
         EXPECT_NEAR(Mixer().GroupVolume(AudioGroup::Effects), 0.8f, 1e-6f);
         SoundManager::Instance()->PlayButtonSound();
         engine::AudioSource* button = SoundManager::Instance()->buttonSound.Get();
         ASSERT_NE(button, nullptr);
         EXPECT_NEAR(button->HeardVolume(), button->Volume() * 0.8f, 1e-6f);
       }},
      {"vibration", [&] { TapRow("Vibration", "Toggle"); },
       [&] {
         EXPECT_FALSE(GameSettings::Vibration());
         EXPECT_EQ(ShownValue("Vibration"), "Off");
       },
       [&] {
         const int before = vibration.pulses;
         Vibration::Vibrate();
         EXPECT_EQ(vibration.pulses, before) << "a pulse while vibration is off";
       }},
      {"game speed",
       [&] {
         TapRow("GameSpeed", "Toggle");
         EXPECT_EQ(GameSettings::GameSpeed(), 80);
         TapRow("GameSpeed", "Toggle");
       },
       [&] {
         EXPECT_EQ(GameSettings::GameSpeed(), 60);
         EXPECT_EQ(ShownValue("GameSpeed"), "60 %");
       },
       [&] {
         EXPECT_EQ(LevelSecondsPerSecond(), 0.0) << "the level goes on under the settings";
         EXPECT_TRUE(ScreenDelayOnTime()) << "a screen's own delay was held up";
         TapAt("SettingsPanel/Window/ButtonDone");
         EXPECT_NEAR(LevelSecondsPerSecond(), 0.6, 1e-3);
         EXPECT_TRUE(ScreenDelayOnTime()) << "a screen's own delay was slowed";
         OpenSettings();
       }},
      {"stick sensitivity", [&] { TapRow("StickSensitivity", "Toggle"); },
       [&] { EXPECT_EQ(GameSettings::StickSensitivity(), 150); },
       [&] {
         ASSERT_NE(Stick(), nullptr);
         EXPECT_EQ(Stick()->Sensitivity(), 1.5f);
         // A drag of a third of the stick's radius tilts it by a half.
         TapAt("SettingsPanel/Window/ButtonDone");
         EXPECT_NEAR(DragTilt(1.0f / 3.0f), 0.5f, 0.02f);
         OpenSettings();
       }},
      {"fixed stick", [&] { TapRow("FixedStick", "Toggle"); },
       [&] { EXPECT_TRUE(GameSettings::FixedStick()); },
       [&] {
         ASSERT_NE(Stick(), nullptr);
         EXPECT_TRUE(Stick()->Fixed());
         // Two presses in different places: the stick stays where the first put it.
         TapAt("SettingsPanel/Window/ButtonDone");
         const engine::Vec2 first = StickPlaceAfterPressAt({0.3f, 0.2f});
         ASSERT_NE(Stick()->Background(), nullptr);
         EXPECT_TRUE(Stick()->Background()->Owner().ActiveSelf())
             << "a fixed stick stays shown between presses";
         EXPECT_GT(first.x, 1.0f) << "the stick was never placed";
         const engine::Vec2 second = StickPlaceAfterPressAt({0.7f, 0.25f});
         EXPECT_LT(glm::length(second - first), 1.0f) << "the fixed stick moved to the second press";
         OpenSettings();
       }},
      {"text size", [&] { TapRow("TextSize", "Toggle"); },
       [&] {
         EXPECT_TRUE(GameSettings::LargeText());
         EXPECT_EQ(ShownValue("TextSize"), "Large");
       },
       [&] {
         EXPECT_EQ(runtime->GetService<engine::GuiSystem>().TextScale(), GameSettings::kLargeTextScale);
         engine::SceneObject* title = At("SettingsPanel/Window/Title");
         ASSERT_NE(title, nullptr);
         EXPECT_GT(title->GetComponent<engine::Text>()->AppliedFontSize(), 80) << "the title did not grow";
       }},
      {"reduced motion", [&] { TapRow("ReducedMotion", "Toggle"); },
       [&] { EXPECT_TRUE(GameSettings::ReducedMotion()); },
       [&] {
         EXPECT_LT(HandTravel(), 0.01f) << "a hint bobbed";
         EXPECT_LT(BobOfAHandShownBefore(), 0.01f) << "a hint shown before the change still bobs";
         const auto [tilt, coins] = ChestShakeAndCoinFlights();
         EXPECT_LT(tilt, 0.01f) << "a chest shook";
         EXPECT_EQ(coins, 0) << "coins flew";
       }},
      {"high-contrast cones", [&] { TapRow("ContrastCones", "Toggle"); },
       [&] { EXPECT_TRUE(GameSettings::ContrastCones()); },
       [&] {
         EXPECT_TRUE(FieldOfView::HighContrast());
         EXPECT_NEAR(ConeRimWidth(), rimBefore * FieldOfView::kContrastEdgeScale, 1e-4f);
       }},
      {"keys",
       [&] {
         TapAt("SettingsPanel/Window/Rows/Keys/Up");
         Key(KeyCode::I);
         TapAt("SettingsPanel/Window/Rows/Keys/Back");
         Key(KeyCode::Backspace);
       },
       [&] {
         EXPECT_EQ(GameSettings::Key(0), static_cast<int>(KeyCode::I));
         EXPECT_EQ(GameSettings::Key(4), static_cast<int>(KeyCode::Backspace));
       },
       [&] {
         auto& input = runtime->GetService<engine::Input>();
         EXPECT_EQ(input.ActionKey(engine::KeyAction::MoveUp), KeyCode::I);
         EXPECT_EQ(input.ActionKey(engine::KeyAction::Back), KeyCode::Backspace);
       }},
  };

  PlayerData::SetLevelUnlock(2);  // a level with an officer, for the cones
  Restart();
  rimBefore = ConeRimWidth();
  ASSERT_GT(rimBefore, 0.0f) << "the level has no officer's cone";
  ASSERT_NE(OpenSettings(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    c.stored();
    c.applied();
  }

  Restart();
  ASSERT_NE(OpenSettings(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " after a restart");
    c.stored();
    c.applied();
  }
  // The chosen back key closes the screen.
  Key(KeyCode::Backspace);
  EXPECT_FALSE(PanelOf<SettingsPanel>()->IsShown());
}

TEST_F(SettingsPanelTest, AKeyButtonWaitsForAKeyAndEscapeLeavesTheKeyAsItWas) {
  SettingsPanel* panel = OpenSettings();
  ASSERT_NE(panel, nullptr);
  TapAt("SettingsPanel/Window/Rows/Keys/Left");
  EXPECT_TRUE(panel->ListeningForKey());
  Key(KeyCode::Escape);
  EXPECT_FALSE(panel->ListeningForKey());
  EXPECT_TRUE(panel->IsShown()) << "Escape while waiting for a key closed the screen";
  EXPECT_EQ(GameSettings::Key(2), 0);
  // Return presses the focused button: it is no key to choose.
  TapAt("SettingsPanel/Window/Rows/Keys/Left");
  Key(KeyCode::Return);
  EXPECT_EQ(GameSettings::Key(2), 0);
  // A key that already does another action trades places with the one it takes.
  TapAt("SettingsPanel/Window/Rows/Keys/Up");
  Key(KeyCode::S);
  auto& input = runtime->GetService<engine::Input>();
  EXPECT_EQ(input.ActionKey(engine::KeyAction::MoveUp), KeyCode::S);
  EXPECT_EQ(input.ActionKey(engine::KeyAction::MoveDown), KeyCode::W);
  EXPECT_EQ(GameSettings::Key(1), static_cast<int>(KeyCode::W));
  // The close button and Escape both close the screen, back to the level with its drop-down.
  TapAt("SettingsPanel/Window/ButtonClose");
  EXPECT_FALSE(panel->IsShown());
  OpenSettings();
  Key(KeyCode::Escape);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_TRUE(Shown<IngamePanel>());
}

TEST_F(SettingsPanelTest, EachChangeIsOneBatchAndTheSoundSwitchStillSilencesBoth) {
  ASSERT_NE(OpenSettings(), nullptr);
  testsupport::BatchWatchStore watch(store);
  PlayerData::SetStore(&watch);
  TapRow("GameSpeed", "Toggle");
  TapRow("ReducedMotion", "Toggle");
  EXPECT_EQ(watch.batches, 2);
  EXPECT_TRUE(watch.Loose().empty()) << "a setting written outside a batch";
  PlayerData::SetStore(&store);
  TapRow("MusicVolume", "Plus");  // already at the top: stays 100
  EXPECT_EQ(GameSettings::MusicVolume(), 100);
  for (int i = 0; i < 12; ++i) TapRow("MusicVolume", "Minus");
  EXPECT_EQ(GameSettings::MusicVolume(), 0);
  EXPECT_EQ(ShownValue("MusicVolume"), "0 %");
  // A stored value that is not a choice (an older save) reads as the game's own.
  store.SetInt(GameSettings::kGameSpeed, 75);
  EXPECT_EQ(GameSettings::GameSpeed(), 100);
  // The sound switch of the drop-down stops the theme whatever the volumes.
  TapAt("SettingsPanel/Window/ButtonDone");
  TapAt("IngamePanel/SettingContent/ButtonSoundOn");
  EXPECT_FALSE(PlayerData::IsTheme());
  EXPECT_FALSE(SoundManager::Instance()->themeSound->IsPlaying());
  SoundManager::Instance()->buttonSound->Stop();  // the switch's own click
  SoundManager::Instance()->PlayButtonSound();
  EXPECT_FALSE(SoundManager::Instance()->buttonSound->IsPlaying());
}

}  // namespace
