// The puzzle mode in the real main scene, played through pointer events: in from the in-game PUZZLE
// button, taps on the 3D tiles, the solved test, the dog's run, the win panel's coins, skip, the
// locked and all-done notices, and the ways back to the main-mode level.
#include <set>

#include "ConnectFixture.h"
#include "engine/core/Log.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/KeyCode.h"
#include "game/connect/DogSource.h"
#include "game/connect/DogTarget.h"
#include "game/services/FirebaseManager.h"

namespace {

using connecttest::ConnectTest;
using Vantrel::EventKey;

// Tests reach the puzzle through Enter, which stores the progress counters, boots a fresh main
// scene and presses the in-game button. From there they tap tiles or set yaws directly, let frames
// or seconds pass, and read the manager, the screen and the recorded events. Each Enter replaces
// the runtime, so tile pointers and screen references from before it must not be used again. The
// fixture's wins and resultsDC are not reset by it and keep counting within one test.
class PuzzleModeTest : public ConnectTest {
 protected:
  // In the puzzle with a main-mode level counter and a puzzle level index.
  void Enter(int levelUnlock, int levelDC) {
    // Both counters are stored before LoadMain, so the scene boots with them and the board built
    // on entry is the one they call for.
    PlayerData::SetLevelUnlock(levelUnlock);
    PlayerData::SetLevelDCUnlock(levelDC);
    LoadMain();
    EnterPuzzle();
  }
  // Crosses are passed over because they count as placed at every quarter turn, so turning one
  // cannot take a solved board out of its solved state.
  BaseGrid& FirstTurnable() {
    for (BaseGrid* t : Tiles())
      if (t->lineType != BaseGrid::LineType::Cross) return *t;
    throw std::runtime_error("no tile to turn");
  }
  // Press and release get a frame each, so the game sees the key held for one frame before it goes
  // up.
  void Key(engine::KeyCode key) {
    auto& input = runtime->GetService<engine::Input>();
    input.InjectKey(key, true);
    Frames(1);
    input.InjectKey(key, false);
    Frames(1);
  }
  bool ContentShown() { return Manager().contentDC->ActiveInHierarchy(); }
  // Every tile at a placed yaw but `left`, which is one tap short.
  void AllButOnePlaced(const std::vector<BaseGrid*>& left) {
    for (BaseGrid* t : Tiles()) {
      // A stored angle may be 360 as well as 0; the remainder folds both to yaw 0.
      int yaw = static_cast<int>(t->correctRotation.front()) % 360;
      // A tap adds 90, so 270 further round is one tap short: a tile placed at 90 is set to 0, and
      // one placed at 270 is set to 180. Tiles in the list must not be crosses, which would still
      // count as placed.
      if (std::find(left.begin(), left.end(), t) != left.end()) yaw = (yaw + 270) % 360;
      t->GetTransform().SetRotation(engine::Math::Euler(0.0f, static_cast<float>(yaw), 0.0f));
      // Setting the rotation directly does not refresh the placed state, so CheckGrid is called by
      // hand. This is not a turn, so no win test follows from it.
      t->CheckGrid();
    }
  }
};

TEST_F(PuzzleModeTest, ThePuzzleButtonLeavesTheLevelAndShowsAScrambledBoard) {
  Enter(14, 0);
  EXPECT_TRUE(Shown<UIDogConnect>());
  EXPECT_FALSE(Shown<IngamePanel>());
  EXPECT_TRUE(LevelScenes().empty()) << "the main-mode level is unloaded";
  EXPECT_TRUE(ContentShown());
  ASSERT_NE(Manager().DataLV(), nullptr);
  EXPECT_EQ(Manager().cam->FieldOfView(), 65.0f) << "the first board has 3 columns";
  const auto tiles = Tiles();
  ASSERT_FALSE(tiles.empty());
  int start = 0, target = 0;
  for (BaseGrid* t : tiles) {
    EXPECT_EQ(t->Yaw() % 90, 0);
    // The scramble may leave a tile at a right yaw by chance, so the test asks for agreement with
    // the stored angles and not for an unplaced tile.
    EXPECT_EQ(t->IsPlaced(), IsCorrect(*t, t->Yaw()));
    start += t->gridType == BaseGrid::GridType::Start;
    target += t->gridType == BaseGrid::GridType::Target;
  }
  EXPECT_EQ(start, 1);
  EXPECT_EQ(target, 1);
  // The dogs stand on the start and target cells.
  auto at = [&](BaseGrid::GridType role) {
    for (BaseGrid* t : tiles)
      if (t->gridType == role) return t->GetTransform().Position();
    // A position far off the board makes the distance checks below fail if no tile has the role.
    return engine::Vec3(99);
  };
  EXPECT_LT(glm::length(Manager().dogSource->GetTransform().Position() - at(BaseGrid::GridType::Start)),
            0.01f);
  EXPECT_LT(glm::length(Manager().dogTarget->GetTransform().Position() - at(BaseGrid::GridType::Target)),
            0.3f);
}

TEST_F(PuzzleModeTest, FourTapsBringATileBackToItsYawAndStateAndATapMidTurnIsIgnored) {
  Enter(14, 1);
  BaseGrid& tile = FirstTurnable();
  // The starting yaw is random, so every expectation is relative to it. From 270, for example, the
  // four taps must end at 0, 90, 180 and 270.
  const int yaw = tile.Yaw();
  const bool placed = tile.IsPlaced();
  std::set<int> seen;
  for (int i = 0; i < 4; ++i) {
    TapTile(tile);
    // The tap is delivered at the start of the next frame, so two frames are enough for the turn
    // to have begun but not ended.
    Frames(2);
    EXPECT_TRUE(tile.isRotating);
    TapTile(tile);  // during the turn: nothing
    // Half a second covers the whole turn. Had the second tap been counted or queued, the yaw
    // would be a quarter too far or the tile still turning.
    Seconds(0.5);
    EXPECT_FALSE(tile.isRotating);
    EXPECT_EQ(tile.Yaw(), (yaw + 90 * (i + 1)) % 360) << "a turn ends at exactly one quarter";
    EXPECT_EQ(tile.GetTransform().LocalPosition().y, 0.0f);
    seen.insert(tile.Yaw());
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(tile.Yaw(), yaw);
  EXPECT_EQ(tile.IsPlaced(), placed);
  EXPECT_TRUE(wins.empty());
}

// The brown dog stands on the start tile and turns with it, so the tile's line leaves the board
// ahead of the dog as the tile stands, and faces the route once the tile is placed right.
TEST_F(PuzzleModeTest, TheRunnerTurnsWithItsStartTile) {
  Enter(14, 0);
  BaseGrid* start = nullptr;
  for (BaseGrid* t : Tiles())
    if (t->gridType == BaseGrid::GridType::Start) start = t;
  ASSERT_NE(start, nullptr);
  ASSERT_FALSE(start->correctRotation.empty());
  auto dogYaw = [&] {
    const engine::Vec3 f = Manager().dogSource->GetTransform().Forward();
    // Yaw taken from the forward vector: 0 looks along +z and 90 along +x. The result lies between
    // -180 and 180, which is why quarterTurns has to cope with negative angles.
    return glm::degrees(std::atan2(f.x, f.z));
  };
  auto quarterTurns = [](float degrees) {
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // remainder: -90 gives -1, then 3, the same quarter as 270.
    return ((static_cast<int>(std::lround(degrees / 90.0f)) % 4) + 4) % 4;
  };
  const int dogAtStart = quarterTurns(dogYaw());
  const int tileAtStart = quarterTurns(static_cast<float>(start->Yaw()));
  for (int tap = 1; tap <= 4; ++tap) {
    SCOPED_TRACE("after tap " + std::to_string(tap));
    TapTile(*start);
    Seconds(0.5);
    const int tileTurned = (quarterTurns(static_cast<float>(start->Yaw())) - tileAtStart + 4) % 4;
    const int dogTurned = (quarterTurns(dogYaw()) - dogAtStart + 4) % 4;
    // Either direction of turn is accepted: after one tap the difference may be 1 or 3, after two
    // it is 2, and after four it is 0.
    EXPECT_TRUE(tileTurned == tap % 4 || tileTurned == (4 - tap % 4) % 4)
        << "the tile turned a quarter a tap";
    EXPECT_TRUE(dogTurned == tileTurned || dogTurned == (4 - tileTurned) % 4) << "the dog turned with it";
    // Adding one degree before the remainder keeps a yaw just short of a quarter from wrapping to
    // nearly 90: 89.5 becomes 90.5 and then 0.5. The check passes from one degree short of a
    // quarter to two degrees past it.
    EXPECT_NEAR(std::fmod(std::abs(dogYaw()) + 1.0f, 90.0f), 1.0f, 2.0f) << "on a quarter";
  }
  // Placed right, the dog faces its route.
  start->GetTransform().SetRotation(engine::Math::Euler(0.0f, start->correctRotation.front(), 0.0f));
  // The dog takes its facing from the tile while the game runs, so it needs a frame after the tile
  // is rotated directly.
  Frames(1);
  // Route points hold the ground position in x and y; y is the world's z.
  const engine::Vec3 first(Manager().DataLV()->posMoves.front().x, 0.0f,
                           Manager().DataLV()->posMoves.front().y);
  const engine::Vec3 toFirst = first - Manager().dogSource->GetTransform().Position();
  // If the route begins where the dog already stands there is no direction to compare, and
  // normalizing a zero vector would give no usable number.
  if (glm::length(toFirst) > 1e-3f) {
    EXPECT_GT(glm::dot(glm::normalize(engine::Vec3(toFirst.x, 0, toFirst.z)),
                       Manager().dogSource->GetTransform().Forward()),
              0.99f);
  }
}

TEST_F(PuzzleModeTest, TwoTilesFinishingTogetherOnTheSolvedBoardRaiseWinDCOnceAndFreezeTheBoard) {
  Enter(14, 0);
  std::vector<BaseGrid*> two;
  for (BaseGrid* t : Tiles())
    if (t->lineType != BaseGrid::LineType::Cross && two.size() < 2) two.push_back(t);
  ASSERT_EQ(two.size(), 2u);
  AllButOnePlaced(two);
  // Both taps are queued before any frame runs, so the two turns end together. The board is then
  // solved for both finishing tiles, yet the win may be raised a single time.
  TapTile(*two[0]);
  TapTile(*two[1]);
  Seconds(0.5);
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_EQ(wins[0], Manager().DataLV()->posMoves);
  EXPECT_TRUE(Manager().isFinish);
  for (BaseGrid* t : Tiles()) EXPECT_TRUE(t->isFinish);
  // After the win, taps turn nothing.
  const int yaw = two[0]->Yaw();
  TapTile(*two[0]);
  Seconds(0.5);
  EXPECT_EQ(two[0]->Yaw(), yaw);
  EXPECT_EQ(wins.size(), 1u);
}

TEST_F(PuzzleModeTest, AScrambleThatHappensToBePlacedWaitsForATurn) {
  Enter(14, 0);
  AllButOnePlaced({});
  Seconds(1.0);
  EXPECT_TRUE(wins.empty()) << "the test runs only after a turn";
  BaseGrid& t = FirstTurnable();
  // A curve is right again at the fourth tap, while a straight piece is right at the second and
  // the finished board ignores the other two. Either way there is exactly one win.
  for (int i = 0; i < 4; ++i) {
    TapTile(t);
    Seconds(0.5);
  }
  EXPECT_EQ(wins.size(), 1u);
}

TEST_F(PuzzleModeTest, TheDogRunsTheRouteAndTheWinPanelPaysTwentyOnceThenTheNextBoardComes) {
  Enter(14, 0);
  SolveByTaps();
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_EQ(resultsDC, 0) << "the win panel waits for the run";
  Seconds(10.0);
  ASSERT_EQ(resultsDC, 1);
  const engine::Vec3 last = Manager().DataLV()->posMoves.back();
  EXPECT_LT(glm::length(Manager().dogSource->GetTransform().Position() - engine::Vec3(last.x, 0, last.y)),
            1e-3f);
  EXPECT_TRUE(Manager().dogTarget->isFollow) << "the runner reached the waiting dog";
  // Progress moves on with the win itself, before a choice is made on the panel.
  EXPECT_EQ(PlayerData::LevelDCUnlock(), 1);
  Frames(1);
  EXPECT_EQ(Manager().transGrid->ChildCount(), 0) << "the board is cleared";
  UIDogConnect& s = Screen();
  ASSERT_TRUE(Visible(s.winPanel));
  EXPECT_TRUE(Visible(s.buttonNextLevel));
  EXPECT_TRUE(Visible(s.buttonX5Reward));
  const int coins = PlayerData::Coin();
  // Three taps in a row check that the first choice closes the others: a second payment would show
  // as 40 coins, and the five-fold reward on top as 120 or more.
  Tap(s.buttonNextLevel);
  Tap(s.buttonNextLevel);
  Tap(s.buttonX5Reward);
  Frames(1);
  EXPECT_EQ(PlayerData::Coin(), coins + 20) << "one choice per win";
  Seconds(0.8);
  EXPECT_FALSE(Visible(s.winPanel));
  EXPECT_GT(Manager().transGrid->ChildCount(), 0) << "the next board";
  EXPECT_FALSE(Manager().isFinish);
  EXPECT_EQ(Manager().DataLV()->sizeBoard.y, 4.0f) << "the second board";
}

TEST_F(PuzzleModeTest, FiveTimesPaysAHundredWithoutAVideoAndTheNextWinOffersBothAgain) {
  Enter(14, 0);
  SolveByTaps();
  Seconds(10.0);
  UIDogConnect& s = Screen();
  const int coins = PlayerData::Coin();
  Tap(s.buttonX5Reward);
  Frames(1);
  EXPECT_EQ(PlayerData::Coin(), coins + 100) << "no video was ready; the reward comes all the same";
  EXPECT_FALSE(Visible(s.buttonNextLevel));
  EXPECT_FALSE(Visible(s.buttonX5Reward));
  Tap(s.buttonNextLevel);
  Seconds(1.1);
  EXPECT_EQ(PlayerData::Coin(), coins + 100);
  EXPECT_FALSE(Visible(s.winPanel));
  // This solves the following board, to check that the buttons hidden by the last choice come back
  // with the next win.
  SolveByTaps();
  Seconds(12.0);
  ASSERT_EQ(resultsDC, 2);
  EXPECT_TRUE(Visible(s.buttonNextLevel));
  EXPECT_TRUE(Visible(s.buttonX5Reward));
}

TEST_F(PuzzleModeTest, SkipCountsTheLevelAsDoneWithoutAVideoAndBuildsTheNextBoard) {
  Enter(14, 0);
  Tap(Screen().buttonSkipLevel);
  Frames(2);
  EXPECT_EQ(PlayerData::LevelDCUnlock(), 1);
  EXPECT_EQ(Manager().DataLV()->sizeBoard.y, 4.0f);
  EXPECT_TRUE(wins.empty());
  EXPECT_TRUE(Shown<UIDogConnect>());
}

TEST_F(PuzzleModeTest, TheUnlockRuleBuildsTheDueLevelAndSendsTheLockedOrAllDoneNotice) {
  struct Case {
    int levelUnlock, levelDC;
    const char* path;
    const char* notice;  // "" none
    bool allDone;
  };
  // The locked rows fit two more boards for every four main levels: 14 opens two, 18 four, 22 six
  // and 38 all fourteen. Board index 6 therefore waits for level 26. From index 14 on, the last
  // board stays loaded and the all-done notice is sent, even where the main level is as low as 15.
  const Case cases[] = {
      {14, 0, "LevelsData/Level_001_Data", "", false},
      {14, 1, "LevelsData/Level_002_Data", "", false},
      {14, 2, "LevelsData/Level_003_Data", "Pass level 18 to unlock new level Connect", false},
      {17, 2, "LevelsData/Level_003_Data", "Pass level 18 to unlock new level Connect", false},
      {18, 2, "LevelsData/Level_003_Data", "", false},
      {22, 6, "LevelsData/Level_007_Data", "Pass level 26 to unlock new level Connect", false},
      {37, 12, "LevelsData/Level_013_Data", "Pass level 38 to unlock new level Connect", false},
      {38, 12, "LevelsData/Level_013_Data", "", false},
      {38, 13, "LevelsData/Level_014_Data", "", false},
      {40, 14, "LevelsData/Level_014_Data", "New levels are coming soon", true},
      {15, 99, "LevelsData/Level_014_Data", "New levels are coming soon", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levelUnlock) + " / " + std::to_string(c.levelDC));
    // The log is emptied before each case so that a line written by an earlier one cannot satisfy
    // the search.
    log.Clear();
    Enter(c.levelUnlock, c.levelDC);
    bool loggedPath = false, loggedTest = false;
    const std::string test = std::string(c.allDone ? "True" : "False") +
                             " (PlayerData.LevelDCUnlock + 1) > (PlayerData.multipleDC * 2)";
    for (const auto& e : log.Entries()) {
      loggedPath = loggedPath || e.text == c.path;
      loggedTest = loggedTest || e.text == test;
    }
    EXPECT_TRUE(loggedPath) << c.path;
    EXPECT_TRUE(loggedTest) << test;
    UIDogConnect& s = Screen();
    EXPECT_FALSE(Visible(s.NotifyPanel));
    // The notice comes after a short delay, so it must be hidden just after entry and is looked
    // for again after 0.35 seconds.
    Seconds(0.35);
    EXPECT_EQ(Visible(s.NotifyPanel), *c.notice != '\0');
    if (*c.notice) {
      EXPECT_EQ(TextOf(s.contentNoti), c.notice);
      // Its only way on is OK, which leaves the mode.
      Tap(s.buttonOkNoti);
      Frames(3);
      EXPECT_TRUE(Shown<IngamePanel>());
      EXPECT_FALSE(ContentShown());
    }
  }
}

TEST_F(PuzzleModeTest, ANoticeRaisedWhileTheScreenIsHiddenIsNotShownNextTime) {
  Enter(14, 2);
  Tap(Screen().buttonBack);
  Seconds(0.5);  // the locked notice fires with the screen hidden
  EXPECT_FALSE(Shown<UIDogConnect>());
  // At 18 the third board is open and raises no notice of its own, so a visible panel could only
  // be the one left from the first visit.
  PlayerData::SetLevelUnlock(18);
  EnterPuzzle();
  EXPECT_TRUE(Shown<UIDogConnect>());
  EXPECT_FALSE(Visible(Screen().NotifyPanel));
  EXPECT_FALSE(Visible(Screen().winPanel));
  EXPECT_TRUE(Visible(Screen().ingamePanel));
}

TEST_F(PuzzleModeTest, TheBackButtonAndTheBackKeyEndInTheMainModeLevelWithAWorkingInGameScreen) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "back button");
    Enter(14, 0);
    TapTile(FirstTurnable());
    Frames(3);  // mid-turn
    if (key)
      Key(engine::KeyCode::Escape);
    else
      Tap(Screen().buttonBack);
    Frames(3);
    EXPECT_FALSE(Shown<UIDogConnect>());
    EXPECT_FALSE(ContentShown());
    EXPECT_EQ(Manager().transGrid->ChildCount(), 0) << "the board is gone";
    // The counter holds the levels already passed, so 14 leads to Level 15.
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 15"});
    ASSERT_TRUE(Shown<IngamePanel>());
    EXPECT_EQ(TextOf(PanelOf<IngamePanel>()->levelText), "15");
    std::vector<Panel*> stack = hud->ActivingStack();
    EXPECT_EQ(std::count(stack.begin(), stack.end(), PanelOf<UIDogConnect>()), 0)
        << "nothing below can bring the puzzle screen back";
    // A win test raised by hand with no tiles on the board: an empty list must not be taken for a
    // board with every tile placed.
    Raise(EventKey::CheckWinDC{});
    Seconds(1.0);
    EXPECT_TRUE(wins.empty()) << "with no board on screen nothing is solved";
    EXPECT_EQ(resultsDC, 0);
    // The in-game screen's buttons work: the puzzle opens again and closes again.
    EnterPuzzle();
    EXPECT_TRUE(Shown<UIDogConnect>());
    EXPECT_GT(Manager().transGrid->ChildCount(), 0);
    Tap(Screen().buttonBack);
    Frames(3);
    EXPECT_TRUE(Shown<IngamePanel>());
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 15"});
  }
}

// The win panel's next board comes after a moment; leaving the mode in that moment drops it, so no
// board is built while the mode is hidden and entering again builds exactly one.
TEST_F(PuzzleModeTest, LeavingJustAfterAWinPanelChoiceLeavesNoBoardBehind) {
  for (bool fiveFold : {false, true}) {
    SCOPED_TRACE(fiveFold ? "five-fold reward" : "next level");
    Enter(14, 0);
    // The count carries over from the first pass of the loop, so the win is measured against this
    // starting value.
    const int results = resultsDC;
    SolveByTaps();
    Seconds(10.0);
    ASSERT_EQ(resultsDC, results + 1);
    Tap(fiveFold ? Screen().buttonX5Reward : Screen().buttonNextLevel);
    Seconds(0.3);
    Key(engine::KeyCode::Escape);
    // Long enough for the delayed next board to have appeared after either choice, had leaving not
    // cancelled it.
    Seconds(1.5);
    ASSERT_FALSE(Shown<UIDogConnect>());
    EXPECT_EQ(Manager().transGrid->ChildCount(), 0) << "no board built behind the level";
    EnterPuzzle();
    ASSERT_TRUE(Shown<UIDogConnect>());
    Frames(1);  // what was destroyed goes at the end of its frame
    // Every cell has a child under the grid, empty ones included, but only the others are listed
    // as tiles. The two counts are therefore checked separately, and a leftover board would show
    // as extra children.
    const auto& cells = Manager().DataLV()->GridDatas;
    EXPECT_EQ(static_cast<size_t>(Manager().transGrid->ChildCount()), cells.size()) << "one board, not two";
    size_t tiles = 0;
    for (const auto& cell : cells) tiles += cell.lineType != BaseGrid::LineType::Empty ? 1 : 0;
    EXPECT_EQ(Tiles().size(), tiles);
    EXPECT_FALSE(Visible(Screen().winPanel));
  }
}

TEST_F(PuzzleModeTest, LeavingDuringTheRunDoesNotEndTheNextBoard) {
  Enter(14, 0);
  SolveByTaps();
  ASSERT_EQ(wins.size(), 1u);
  Tap(Screen().buttonBack);
  Frames(3);
  EnterPuzzle();
  // Longer than a full run on this board takes, so a run that had survived the exit would have
  // reported its result by now.
  Seconds(12.0);
  EXPECT_EQ(resultsDC, 0) << "the unfinished run was dropped with its board";
  EXPECT_GT(Manager().transGrid->ChildCount(), 0);
}

TEST_F(PuzzleModeTest, EveryBoardTappedToItsStoredAnglesIsWon) {
  // Level 40 opens all fourteen boards, so no locked notice interrupts the sequence. One runtime
  // plays them all, so anything a board leaves behind would disturb the next.
  PlayerData::SetLevelUnlock(40);
  LoadMain();
  EnterPuzzle();
  for (int level = 0; level < 14; ++level) {
    SCOPED_TRACE("board " + std::to_string(level + 1));
    ASSERT_EQ(PlayerData::LevelDCUnlock(), level);
    ASSERT_NE(Manager().DataLV(), nullptr);
    EXPECT_EQ(Manager().cam->FieldOfView(),
              DogConnectManager::FieldOfViewFor(Manager().DataLV()->sizeBoard.x));
    const size_t before = wins.size();
    SolveByTaps();
    ASSERT_EQ(wins.size(), before + 1);
    // Later routes are longer, so each run gets more time than in the single-board tests.
    Seconds(20.0);
    ASSERT_EQ(resultsDC, level + 1);
    Tap(Screen().buttonNextLevel);
    Seconds(1.0);
  }
  EXPECT_EQ(PlayerData::LevelDCUnlock(), 14);
  Seconds(0.5);
  EXPECT_TRUE(Visible(Screen().NotifyPanel)) << "all done";
}

// Every board fits the window between the title row and the skip button, at phone, tablet and
// desktop shapes: no tile under a control and none off the sides.
TEST_F(PuzzleModeTest, EveryBoardFitsBetweenTheControlsAtEveryWindowShape) {
  const std::pair<int, int> sizes[] = {{540, 960}, {1440, 3120}, {1920, 1080}, {800, 600}, {2048, 1536}};
  for (auto [w, h] : sizes) {
    for (int level : {0, 2, 10, 13}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " board " + std::to_string(level + 1));
      PlayerData::SetLevelUnlock(40);
      PlayerData::SetLevelDCUnlock(level);
      LoadMain(w, h);
      EnterPuzzle();
      // Brings the control rectangles up to date for this window size before they are read.
      runtime->GetService<engine::GuiSystem>().UpdateLayout();
      auto rectOf = [](engine::SceneObject& o) {
        return o.GetComponent<engine::RectTransform>()->ScreenRect();
      };
      UIDogConnect& s = Screen();
      engine::Transform* hintObject = s.ingamePanel->GetTransform().Find("Hint");
      ASSERT_NE(hintObject, nullptr);
      const engine::GuiRect hint = rectOf(hintObject->Owner());
      const engine::GuiRect skip = rectOf(s.buttonSkipLevel->Owner());
      const engine::GuiRect back = rectOf(s.buttonBack->Owner());
      engine::Camera* cam = engine::Camera::Drawing(*runtime);
      ASSERT_EQ(cam, Manager().cam.Get());
      const float half = 0.3f;
      // The corners are tested and not just the centre, since a tile can have its centre in view
      // and still reach under a control. Screen y grows upward here: tiles must lie above the top
      // edge of the skip button and below the bottom edges of the title row and back button.
      for (BaseGrid* t : Tiles()) {
        for (float dx : {-half, half})
          for (float dz : {-half, half}) {
            const engine::Vec3 p =
                cam->WorldToScreenPoint(t->GetTransform().Position() + engine::Vec3(dx, 0, dz), w, h);
            EXPECT_GT(p.x, 0.0f);
            EXPECT_LT(p.x, static_cast<float>(w));
            EXPECT_GT(p.y, skip.y + skip.height) << "under the skip button";
            EXPECT_LT(p.y, hint.y) << "under the title row";
            EXPECT_LT(p.y, back.y) << "under the back button";
          }
      }
    }
  }
}

TEST(DogConnectManagerRules, PathsHaveThreeDigitsAndTheFieldOfViewFollowsTheColumns) {
  EXPECT_EQ(DogConnectManager::LevelPath(0), "LevelsData/Level_001_Data");
  EXPECT_EQ(DogConnectManager::LevelPath(4), "LevelsData/Level_005_Data");
  EXPECT_EQ(DogConnectManager::LevelPath(13), "LevelsData/Level_014_Data");
  // From three to seven columns the angle grows by ten degrees a column, so five give 65 + 20 =
  // 85. Two columns do not continue the series downward but get the widest view, 105.
  const std::pair<float, float> fov[] = {{3, 65}, {4, 75}, {5, 85}, {6, 95}, {7, 105}, {2, 105}};
  for (auto [columns, degrees] : fov)
    EXPECT_EQ(DogConnectManager::FieldOfViewFor(columns), degrees) << columns;
}

}  // namespace
