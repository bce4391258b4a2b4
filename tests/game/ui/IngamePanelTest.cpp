// The in-game and home panels: the level label of each kind, the rescue icons, the settings
// drop-down, the sound switch, the teaching hands and the ways out (home, play, islands, mode).
#include "UiFixture.h"
#include "engine/gui/Image.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "game/connect/UIDogConnect.h"
#include "game/islands/AreaPanel.h"
#include "game/ui/ingame/HomePanel.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/popups/NotEligibleMode.h"
#include "game/ui/shop/ShopPanel.h"
#include "game/ui/widgets/HandTut.h"

namespace {

using Vantrel::EventKey;

// Runs the in-game panel and the home panel on a booted game, with input coming from taps,
// injected keys and raised level events. Saved progress is set before Boot, so that the panel and
// the first level start from it. The tests then read the panels' own fields, which screens are
// shown and which level scenes are loaded. Many checks wait a little longer than an animation
// lasts, so a change of its length has to be followed here.
class IngamePanelTest : public uitest::UiTest {
 protected:
  IngamePanel& Ingame() { return *PanelOf<IngamePanel>(); }
  // False both for an animator at rest and for a button without one.
  bool Pulsing(const engine::Ref<ButtonBase>& b) {
    auto* a = b->Owner().GetComponentInChildren<engine::Animator>(true);
    return a && a->IsPlaying();
  }
};

TEST_F(IngamePanelTest, TheLevelLabelNamesTheLevelOrItsKind) {
  Boot();
  struct Case {
    EventKey::StartNewLevel start;
    const char* label;
    bool rescueIcons;
  };
  // The level number in the event counts from zero: 0 is labelled "1" and 41 is labelled "42". The
  // two flags are bonus and rescue, and either one replaces the number with a word.
  for (const Case& c : {Case{{0, false, false}, "1", false}, Case{{41, false, false}, "42", false},
                        Case{{9, true, false}, "Bonus", false}, Case{{5, false, true}, "Rescue", true}}) {
    Raise(c.start);
    EXPECT_EQ(TextOf(Ingame().levelText), c.label);
    EXPECT_EQ(Visible(Ingame().petProcessParent), c.rescueIcons) << c.label;
  }
}

TEST_F(IngamePanelTest, EachFreedPetTurnsItsRescueIcon) {
  Boot();
  Raise(EventKey::StartNewLevel(5, false, true));
  IngamePanel& p = Ingame();
  ASSERT_EQ(p.petProcess.size(), 3u);
  for (const auto& icon : p.petProcess) EXPECT_EQ(icon->GetSprite(), p.petProcessSprite.at(0));
  // The parameter counts from one while the icons are indexed from zero: 1 turns icon 0 and 2
  // turns icon 1, which leaves icon 2 in its first state.
  Raise(EventKey::PetRescueCountParam(1));
  Raise(EventKey::PetRescueCountParam(2));
  EXPECT_EQ(p.petProcess[0]->GetSprite(), p.petProcessSprite.at(1));
  EXPECT_EQ(p.petProcess[1]->GetSprite(), p.petProcessSprite.at(1));
  EXPECT_EQ(p.petProcess[2]->GetSprite(), p.petProcessSprite.at(0));
  // If both states used the same picture, the checks above could not tell a turned icon from an
  // unturned one.
  EXPECT_NE(p.petProcessSprite.at(0), p.petProcessSprite.at(1)) << "the two states look different";
}

TEST_F(IngamePanelTest, TheSettingsDropDownOpensAndClosesInAFifthOfASecondAndStartsClosed) {
  Boot();
  IngamePanel& p = Ingame();
  auto scaleY = [&] { return p.settingContent->LocalScale().y; };
  EXPECT_FLOAT_EQ(scaleY(), 0.0f);
  Tap(p.buttonSeting);
  EXPECT_TRUE(p.isOpenSetting);
  // Half-way through the 0.2 s opening. The wide bounds prove that the scale is moving without
  // fixing its exact curve.
  Seconds(0.1);
  EXPECT_GT(scaleY(), 0.2f);
  EXPECT_LT(scaleY(), 0.8f);
  // Brings the total to 0.22 s, just past the end of the opening.
  Seconds(0.12);
  EXPECT_FLOAT_EQ(scaleY(), 1.0f);
  Tap(p.buttonSeting);
  Seconds(0.22);
  EXPECT_FLOAT_EQ(scaleY(), 0.0f);
  Tap(p.buttonSeting);
  Seconds(0.22);
  Raise(EventKey::StartNewLevel(1, false, false));
  // No frame has run since the event, so a new level must snap the drop-down shut instead of
  // animating it.
  EXPECT_FLOAT_EQ(scaleY(), 0.0f) << "a new level starts with it closed";
  EXPECT_FALSE(p.isOpenSetting);
}

TEST_F(IngamePanelTest, TheSoundSwitchStopsAndRestartsTheThemeAndShowsOneButton) {
  Boot();
  IngamePanel& p = Ingame();
  EXPECT_TRUE(sound->themeSound->IsPlaying());
  Tap(p.buttonSeting);
  // The sound buttons sit in the drop-down, so it has to finish opening before one is tapped.
  Seconds(0.25);
  ASSERT_TRUE(Visible(p.buttonSoundOn));
  EXPECT_FALSE(Visible(p.buttonSoundOff));
  Tap(p.buttonSoundOn);
  EXPECT_FALSE(PlayerData::IsTheme());
  EXPECT_FALSE(sound->themeSound->IsPlaying());
  EXPECT_FALSE(Visible(p.buttonSoundOn));
  ASSERT_TRUE(Visible(p.buttonSoundOff));
  Tap(p.buttonSoundOff);
  EXPECT_TRUE(PlayerData::IsTheme());
  EXPECT_TRUE(sound->themeSound->IsPlaying());
  EXPECT_TRUE(Visible(p.buttonSoundOn));
}

TEST_F(IngamePanelTest, ReplayAndQuitFromTheDropDown) {
  Boot();
  IngamePanel& p = Ingame();
  Tap(p.buttonSeting);
  Seconds(0.25);
  Tap(p.buttonReplay);
  Frames(2);
  // Comparing the whole list also proves that the replay left no second copy of the level loaded.
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1"});
  EXPECT_FALSE(runtime->QuitRequested());
  EXPECT_FALSE(p.isOpenSetting) << "the new level closed the drop-down";
  Tap(p.buttonSeting);
  Seconds(0.25);
  Tap(p.buttonQuit);
  // Quitting sets a request on the runtime, which the test can read while it keeps running.
  EXPECT_TRUE(runtime->QuitRequested());
}

TEST_F(IngamePanelTest, GoingHomeUnloadsTheLevelAndPlayFromHomeLoadsTheFurthestLevelAgain) {
  // The unlocked level counts from zero, so 3 appears as "Level 4" on the play button and in the
  // scene's name.
  PlayerData::SetLevelUnlock(3);
  PlayerData::SetStar(3);
  Boot();
  Tap(Ingame().buttonHome);
  Frames(2);
  EXPECT_TRUE(LevelScenes().empty());
  EXPECT_FALSE(Shown<IngamePanel>());
  ASSERT_TRUE(Shown<HomePanel>());
  HomePanel& home = *PanelOf<HomePanel>();
  EXPECT_EQ(TextOf(home.textBtnPlay), "Level 4");
  EXPECT_EQ(TextOf(home.textStar), "3");
  Tap(home.buttonPlay);
  Frames(2);
  EXPECT_FALSE(Shown<HomePanel>());
  EXPECT_TRUE(Shown<IngamePanel>());
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 4"});
}

TEST_F(IngamePanelTest, TheHomeShortcutKeyAddsCoins) {
  Boot();
  Tap(Ingame().buttonHome);
  Frames(1);
  auto& input = runtime->GetService<engine::Input>();
  // The key is never released, so the second frame below sees it still held and must not pay
  // again.
  input.InjectKey(engine::KeyCode::C, true);
  Frames(1);
  EXPECT_EQ(PlayerData::Coin(), HomePanel::kDeveloperCoins);
  Frames(1);
  EXPECT_EQ(PlayerData::Coin(), HomePanel::kDeveloperCoins) << "once per press";
}

TEST_F(IngamePanelTest, ShopAndIslandsOpenTheirScreensAndTheLevelStaysLoaded) {
  Boot();
  Tap(Ingame().buttonShop);
  EXPECT_TRUE(Shown<ShopPanel>());
  EXPECT_FALSE(Shown<IngamePanel>()) << "the shop hides the level's screen while it is open";
  PanelOf<ShopPanel>()->CloseShop();
  EXPECT_TRUE(Shown<IngamePanel>());
  Tap(Ingame().buttonArea);
  EXPECT_TRUE(Shown<AreaPanel>());
  EXPECT_FALSE(Shown<IngamePanel>());
  Frames(2);
  // Shop and islands are screens over a level that stays loaded, unlike going home or entering the
  // puzzle, which unload it.
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1"});
}

TEST_F(IngamePanelTest, TheModeButtonIsLockedBeforeLevelFourteenAndOpensThePuzzleAfter) {
  PlayerData::SetLevelUnlock(13);
  Boot();
  Tap(Ingame().buttonMode);
  EXPECT_TRUE(Shown<NotEligibleMode>());
  EXPECT_TRUE(Shown<IngamePanel>());
  Tap(PanelOf<NotEligibleMode>()->button);
  EXPECT_FALSE(Shown<NotEligibleMode>());

  PlayerData::SetLevelUnlock(14);
  Boot();
  EXPECT_FALSE(Visible(Ingame().handMode)) << "the move hint's hand is the only hand until the cat moves";
  Raise(EventKey::HasMove{});
  EXPECT_TRUE(Visible(Ingame().handMode)) << "the puzzle mode's hand shows when it opens";
  EXPECT_TRUE(Pulsing(Ingame().buttonMode));
  Tap(Ingame().buttonMode);
  EXPECT_TRUE(Shown<UIDogConnect>());
  EXPECT_FALSE(Shown<IngamePanel>());
  EXPECT_FALSE(Visible(Ingame().handMode));
  EXPECT_FALSE(Pulsing(Ingame().buttonMode));
  Frames(2);
  EXPECT_TRUE(LevelScenes().empty());
}

// What the in-game screen shows must not cover itself: at phone, tall-phone and landscape shapes,
// on a rescue level (its pet icons), with the island lesson and with the puzzle lesson, no two
// visible widgets overlap. The settings drop-down opens over the level, so it is checked open too.
TEST_F(IngamePanelTest, NoTwoWidgetsOfTheScreenOverlapAtAnyWindowShape) {
  struct Shape {
    int width, height;
  };
  struct Scene {
    const char* what;
    int levelUnlock;
    bool rescue;
  };
  const Shape shapes[] = {{540, 960}, {1080, 1920}, {1440, 3120}, {1920, 1080}};
  const Scene scenes[] = {
      {"rescue level", 5, true}, {"island lesson", 10, false}, {"puzzle lesson", 14, false}};
  for (const Shape& shape : shapes) {
    for (const Scene& scene : scenes) {
      SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + ", " + scene.what);
      PlayerData::SetLevelUnlock(scene.levelUnlock);
      PlayerData::SetIsLevelRescue(scene.rescue);
      Boot(true, shape.width, shape.height);
      Raise(EventKey::HasMove{});  // the lesson hands wait for the first move
      Tap(Ingame().buttonSeting);
      Seconds(0.3);
      // The screen's parts: each child of the panel that is shown, by its screen rectangle.
      std::vector<std::pair<std::string, engine::GuiRect>> parts;
      for (engine::Transform* child : Ingame().GetTransform().Children()) {
        engine::SceneObject& o = child->Owner();
        if (!o.ActiveInHierarchy()) continue;
        if (auto* rect = o.GetComponent<engine::RectTransform>())
          parts.emplace_back(o.Name(), rect->ScreenRect());
      }
      ASSERT_GE(parts.size(), 8u);
      for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
          const engine::GuiRect& a = parts[i].second;
          const engine::GuiRect& b = parts[j].second;
          const bool overlap =
              a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
          EXPECT_FALSE(overlap) << parts[i].first << " overlaps " << parts[j].first;
        }
    }
  }
}

// Each lesson hand points at its own button, at every window shape, and never while the move hint
// is still up: the islands hand over the islands button on level 10, the puzzle hand over the
// puzzle button at LevelUnlock 14.
TEST_F(IngamePanelTest, EachLessonHandPointsAtItsOwnButtonOnceTheMoveHintIsGone) {
  struct Lesson {
    const char* what;
    int levelUnlock;
    engine::Ref<engine::SceneObject> IngamePanel::*hand;
    engine::Ref<ButtonBase> IngamePanel::*button;
  };
  const Lesson lessons[] = {{"islands", 10, &IngamePanel::hand, &IngamePanel::buttonArea},
                            {"puzzle", 14, &IngamePanel::handMode, &IngamePanel::buttonMode}};
  const std::pair<int, int> shapes[] = {{540, 960}, {1080, 1920}, {1440, 3120}, {1920, 1080}, {800, 600}};
  for (const auto& [width, height] : shapes) {
    for (const Lesson& lesson : lessons) {
      SCOPED_TRACE(std::string(lesson.what) + " at " + std::to_string(width) + "x" + std::to_string(height));
      PlayerData::SetLevelUnlock(lesson.levelUnlock);
      Boot(true, width, height);
      IngamePanel& p = Ingame();
      engine::SceneObject& hand = (p.*lesson.hand).Checked();
      EXPECT_TRUE(Visible(p.transUI));
      EXPECT_FALSE(Visible(&hand)) << "no lesson hand beside the move hint";
      Raise(EventKey::HasMove{});
      EXPECT_FALSE(Visible(p.transUI));
      ASSERT_TRUE(Visible(&hand));
      Seconds(0.3);  // half a bob: the hand at its far point
      const engine::Vec2 tip = CentreOf(hand);
      for (const engine::Ref<ButtonBase>& b : {p.buttonArea, p.buttonMode, p.buttonShop}) {
        const engine::GuiRect r = b->Owner().GetComponent<engine::RectTransform>()->ScreenRect();
        const bool over = tip.x >= r.x && tip.x <= r.x + r.width;
        EXPECT_EQ(over, b.Get() == (p.*lesson.button).Get())
            << b->Owner().Name() << " spans " << r.x << ".." << r.x + r.width << ", the hand is at " << tip.x;
      }
    }
  }
}

// The hand bobs about its place in the layout: when the window changes size it keeps its place
// relative to its anchors (here 400 units above the bottom edge, as the move hint sits) instead of
// staying where that place used to be on screen.
TEST_F(IngamePanelTest, ATeachingHandKeepsItsPlaceInTheLayoutWhenTheWindowChangesSize) {
  Boot();
  engine::SceneObject& canvas = hud->Owner();
  engine::SceneObject& handObject = runtime->CreateObject("Hand", canvas.GetTransform());
  auto* rect = handObject.AddComponent<engine::RectTransform>();
  rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  rect->SetSizeDelta({170, 170});
  rect->SetAnchoredPosition({0, 400});
  handObject.AddComponent<HandTut>();
  // The hand's height above the bottom of the screen, averaged over one bob (0.6 s).
  auto height = [&] {
    float sum = 0;
    for (int frame = 0; frame < 36; ++frame) {
      Frames(1);
      sum += rect->ScreenRect().Center().y;
    }
    return sum / 36.0f;
  };
  const float before = height();
  EXPECT_NEAR(before, 400.0f - HandTut::kReach / 2, 2.0f);
  runtime->GetService<engine::GuiSystem>().SetScreenSize(1080, 2400);
  EXPECT_NEAR(height(), before, 2.0f);

  // Hidden, the hand stands still (its bob costs nothing); shown again, it bobs on.
  handObject.SetActive(false);
  const engine::Vec3 hiddenAt = handObject.GetTransform().LocalPosition();
  Frames(20);
  EXPECT_EQ(handObject.GetTransform().LocalPosition(), hiddenAt);
  handObject.SetActive(true);
  Frames(5);
  EXPECT_NE(handObject.GetTransform().LocalPosition(), hiddenAt);
  EXPECT_NEAR(height(), before, 2.0f);
}

TEST_F(IngamePanelTest, TheIslandHandShowsOnLevelTenUntilTheIslandsAreOpened) {
  PlayerData::SetLevelUnlock(10);
  Boot();
  IngamePanel& p = Ingame();
  EXPECT_TRUE(Pulsing(p.buttonArea));
  EXPECT_FALSE(Visible(p.hand)) << "the move hint's hand is the only hand until the cat moves";
  Raise(EventKey::HasMove{});
  EXPECT_TRUE(Visible(p.hand));
  // Over a whole cycle (0.3 s each way) the flipped hand sweeps 50 units up and to the left, and back.
  engine::Vec3 lo(1e9f), hi(-1e9f);
  engine::Vec3 previous = p.hand->GetTransform().LocalPosition();
  // 40 frames cover the 36 of a full cycle, so both ends of the sweep are met.
  for (int frame = 0; frame < 40; ++frame) {
    Frames(1);
    const engine::Vec3 now = p.hand->GetTransform().LocalPosition();
    lo = glm::min(lo, now);
    hi = glm::max(hi, now);
    // Up and to the left means that x and y change with opposite signs, so their product is
    // negative: -3 times 3 is -9. A frame without movement would give 0 and fail, so it is
    // skipped.
    if (now.x != previous.x) {
      EXPECT_LT((now.x - previous.x) * (now.y - previous.y), 0.0f) << "moves along the diagonal";
    }
    previous = now;
  }
  EXPECT_NEAR(hi.x - lo.x, 50.0f, 0.5f);
  EXPECT_NEAR(hi.y - lo.y, 50.0f, 0.5f);
  Tap(p.buttonArea);
  EXPECT_FALSE(Visible(p.hand));
  EXPECT_FALSE(Pulsing(p.buttonArea));
}

// The lesson ends when it is taken or with its level, and never comes back on later levels.
TEST_F(IngamePanelTest, TheIslandHandEndsWithItsLevel) {
  PlayerData::SetLevelUnlock(10);
  Boot();
  IngamePanel& p = Ingame();
  Raise(EventKey::HasMove{});
  ASSERT_TRUE(Visible(p.hand));
  struct Case {
    int level;
    bool hand;
  };
  // The order matters. Level 11 comes straight after a level 10 that showed the hand, so the hand
  // must go. Returning to 10 shows it again, as the islands were not opened, and 30 must drop it
  // once more.
  for (const Case& c : {Case{11, false}, Case{12, false}, Case{10, true}, Case{30, false}}) {
    Raise(EventKey::StartNewLevel(c.level, false, false));
    EXPECT_FALSE(Visible(p.hand)) << "level " << c.level << " starts without it";
    Raise(EventKey::HasMove{});
    EXPECT_EQ(Visible(p.hand), c.hand) << "level " << c.level;
    EXPECT_EQ(Pulsing(p.buttonArea), c.hand) << "level " << c.level;
  }
  // A claim on the first island ends the lesson for good, so even level 10 no longer shows the
  // hand.
  PlayerData::ClaimEarning(0);
  Raise(EventKey::StartNewLevel(10, false, false));
  Raise(EventKey::HasMove{});
  EXPECT_FALSE(Visible(p.hand)) << "once the first island has paid out";
}

}  // namespace
