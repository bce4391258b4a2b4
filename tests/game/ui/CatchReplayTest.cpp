// The catch replay in the real main scene, driven by taps and the back key: a real catch, then
// "How?", shows the level's last seconds again with the officer where it stood, and the loss
// screen comes back with its buttons working; a tap or the back key ends the replay early; the ring
// keeps to its cap over many levels; a run that draws nothing keeps nothing; and in a window the
// replay is drawn mid-way at a phone's and a landscape screen's size (TIPTOE_REPLAY_SHOTS=DIR keeps
// the pictures).
#include <gtest/gtest.h>

#include <filesystem>

#include "MainSceneSupport.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/CatchReplay.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/Player.h"
#include "game/ui/result/ResultPanel.h"
#include "game/ui/widgets/ButtonBase.h"
#include "tests/support/WindowShots.h"

namespace {

using engine::Vec3;

class CatchReplayTest : public uitest::MainSceneUiTest {
 protected:
  void SetUp() override {
    CatchReplay::SetRecordingForced(true);
    MainSceneUiTest::SetUp();
    PlayerData::SetLevelUnlock(2);  // Level 3: one officer walking up and down beside the start
    BootMain();
  }
  void TearDown() override {
    CatchReplay::SetRecordingForced(false);
    MainSceneUiTest::TearDown();
  }

  CatchReplay& Replay() {
    CatchReplay* r = CatchReplay::Find(*runtime);
    EXPECT_NE(r, nullptr) << "the main camera carries no catch replay";
    return *r;
  }
  engine::SceneObject& Widget(const std::string& path) {
    engine::Transform* t = hud->Owner().GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->Owner();
  }
  // A button the player can use now: shown, and the first thing a tap at its centre reaches.
  bool Usable(const std::string& path) {
    engine::Transform* t = hud->Owner().GetTransform().Find(path);
    if (!t || !t->Owner().ActiveInHierarchy()) return false;
    const engine::GuiHit hit = runtime->GetService<engine::GuiSystem>().Raycast(CentreOf(t->Owner()));
    if (!hit || !hit.interactable) return false;
    for (engine::Transform* h = &hit.graphic->GetTransform(); h; h = h->Parent())
      if (h == t) return true;
    return false;
  }

  struct Catch {
    Vec3 officer, cat;
  };
  // Lets the level run a while, then sets the cat down in front of the officer, whose cone sees it
  // and catches it; returns where both stood when the level was lost.
  Catch CatchTheCat() {
    Seconds(5.0);
    std::vector<EnemyBase*> officers = runtime->FindObjectsOfType<EnemyBase>();
    EXPECT_EQ(officers.size(), 1u);
    Player* cat = runtime->FindObjectsOfType<Player>().front();
    const engine::Transform& officer = officers.front()->GetTransform();
    const Vec3 ahead = officer.Position() + officer.Forward() * 1.5f;
    cat->rb->MovePosition({ahead.x, cat->GetTransform().Position().y, ahead.z});
    for (int i = 0; i < 120 && !Replay().Catcher(); ++i) Frames(1);
    EXPECT_NE(Replay().Catcher(), nullptr) << "the officer did not catch the cat";
    return {officer.Position(), cat->GetTransform().Position()};
  }
  bool ResultShown() { return Widget("ResultPanel/Card").ActiveInHierarchy(); }
};

TEST_F(CatchReplayTest, HowShowsTheCatchAgainAndTheLossScreenComesBackWorking) {
  const Catch at = CatchTheCat();
  engine::Ref<engine::Transform> catcher(Replay().Catcher());
  ASSERT_TRUE(catcher);
  // The loss screen comes a second after the loss, with "How?".
  Seconds(1.1);
  ASSERT_TRUE(ResultShown());
  ASSERT_TRUE(Usable("ResultPanel/Card/LosePanel/ButtonHow"));
  ASSERT_TRUE(Replay().CanPlay());
  EXPECT_EQ(Replay().Recorder().ReservedBytes(), CatchRecorder::CapBytes());

  Tap(Widget("ResultPanel/Card/LosePanel/ButtonHow"));
  Frames(1);
  ASSERT_TRUE(Replay().Playing());
  EXPECT_FALSE(ResultShown()) << "the result must step aside for the replay";
  EXPECT_TRUE(Widget("ResultPanel/ReplayView").ActiveInHierarchy());
  // It starts four seconds before the loss, at half speed, with the cat back where it walked then.
  EXPECT_NEAR(Replay().LossTime() - Replay().Clock(), CatchReplay::kSeconds, 0.1);
  Player* cat = runtime->FindObjectsOfType<Player>().front();
  EXPECT_GT(glm::distance(cat->GetTransform().Position(), at.cat), 0.5f);
  Seconds(2.0);
  EXPECT_NEAR(Replay().LossTime() - Replay().Clock(), CatchReplay::kSeconds - 1.0, 0.1);

  // At the catch: the officer and the cat where the level had them, the catcher's cone drawn strong.
  Seconds(CatchReplay::kSeconds / CatchReplay::kSpeed - 2.0 + 0.2);
  ASSERT_TRUE(Replay().Playing());
  EXPECT_DOUBLE_EQ(Replay().Clock(), Replay().LossTime());
  EXPECT_LT(glm::distance(catcher->Position(), at.officer), 1e-3f);
  EXPECT_LT(glm::distance(cat->GetTransform().Position(), at.cat), 1e-3f);
  EXPECT_TRUE(catcher->Owner().GetComponentInChildren<FieldOfView>()->HoldsOutline());

  // It ends by itself and the loss screen is back, whole and working.
  Seconds(CatchReplay::kHold + 0.2);
  EXPECT_FALSE(Replay().Playing());
  EXPECT_TRUE(ResultShown());
  EXPECT_FALSE(Widget("ResultPanel/ReplayView").ActiveInHierarchy());
  EXPECT_FALSE(catcher->Owner().GetComponentInChildren<FieldOfView>()->HoldsOutline());
  EXPECT_FLOAT_EQ(runtime->TimeScale(), 1.0f);
  EXPECT_TRUE(Usable("ResultPanel/Card/LosePanel/ButtonHow")) << "it can be watched again";
  ASSERT_TRUE(Usable("ResultPanel/Card/LosePanel/ButtonReplay"));
  const std::vector<std::string> before = LevelScenes();
  Tap(Widget("ResultPanel/Card/LosePanel/ButtonReplay"));
  Seconds(0.5);
  EXPECT_FALSE(hud->Owner().GetTransform().Find("ResultPanel")->Owner().ActiveInHierarchy());
  EXPECT_EQ(LevelScenes(), before) << "the replay button plays the same level again";
  EXPECT_FALSE(Replay().CanPlay()) << "a new level has nothing to replay yet";
}

TEST_F(CatchReplayTest, ATapOrTheBackKeyEndsItEarly) {
  CatchTheCat();
  Seconds(1.1);
  for (const bool byBack : {false, true}) {
    SCOPED_TRACE(byBack ? "back key" : "tap");
    ASSERT_TRUE(Usable("ResultPanel/Card/LosePanel/ButtonHow"));
    Tap(Widget("ResultPanel/Card/LosePanel/ButtonHow"));
    Seconds(1.0);
    ASSERT_TRUE(Replay().Playing());
    if (byBack) {
      Key(engine::KeyCode::Escape);
    } else {
      ASSERT_TRUE(Usable("ResultPanel/ReplayView/ButtonEnd"));
      Tap(Widget("ResultPanel/ReplayView/ButtonEnd"));
      Frames(1);
    }
    EXPECT_FALSE(Replay().Playing());
    EXPECT_TRUE(ResultShown());
    EXPECT_FLOAT_EQ(runtime->TimeScale(), 1.0f);
  }
  // The loss screen's other way on still works.
  Seconds(1.0);
  ASSERT_TRUE(Usable("ResultPanel/Card/LosePanel/ButtonRewardFail"));
  const int before = PlayerData::LevelUnlock();
  Tap(Widget("ResultPanel/Card/LosePanel/ButtonRewardFail"));
  Seconds(1.0);
  EXPECT_EQ(PlayerData::LevelUnlock(), before + 1) << "the skip did not go through";
}

TEST_F(CatchReplayTest, TheRingKeepsToItsCapOverManyLevels) {
  CatchReplay& replay = Replay();
  for (int level = 0; level < 6; ++level) {
    SCOPED_TRACE(level);
    Seconds(6.0);  // longer than the ring holds
    EXPECT_EQ(replay.Recorder().Count(), CatchRecorder::kFrames) << "the ring is full, and no fuller";
    EXPECT_EQ(replay.Recorder().ReservedBytes(), CatchRecorder::CapBytes());
    GameManager::Instance()->Replay();
    Frames(2);
  }
  // The cap itself: a few megabytes at most.
  EXPECT_LT(CatchRecorder::CapBytes(), 4u << 20);
}

TEST_F(CatchReplayTest, ARunThatDrawsNothingKeepsNothing) {
  CatchReplay::SetRecordingForced(false);
  BootMain();
  Seconds(2.0);
  Lose();
  Seconds(1.5);
  ASSERT_TRUE(ResultShown());
  EXPECT_EQ(Replay().Recorder().ReservedBytes(), 0u);
  EXPECT_FALSE(Replay().CanPlay());
  EXPECT_FALSE(Widget("ResultPanel/Card/LosePanel/ButtonHow").ActiveInHierarchy()) << "nothing to show";
}

TEST_F(CatchReplayTest, AReplayMidWayIsDrawnInAWindow) {
  constexpr std::pair<int, int> kSizes[] = {{540, 960}, {1920, 1080}};
  if (!testsupport::HaveDisplay()) {
    if (!testsupport::HaveXvfbRun())
      GTEST_SKIP() << "no display and xvfb-run is not installed: no window to draw in";
    const std::string failed = testsupport::RerunEachSizeUnderXvfb(
        "CatchReplayTest.AReplayMidWayIsDrawnInAWindow", kSizes, TIPTOE_BINARY_DIR, "catch_replay");
    EXPECT_EQ(failed, "") << "the run under xvfb-run failed; see catch_replay_" << failed << ".log";
    return;
  }
  CatchReplay::SetRecordingForced(false);  // a window records by itself
  for (auto [w, h] : kSizes) {
    if (!testsupport::ShotSizeWanted(w, h)) continue;
    SCOPED_TRACE(testsupport::SizeName(w, h));
    runtime.reset();
    runtime = uitest::StartMainScene(w, h);
    ASSERT_TRUE(runtime);
    hud = HUDSystem::Instance();
    Frames(3);
    // A catch as a player walks into one: right along the bottom row, into the officer's beat.
    Seconds(1.5);
    auto& input = runtime->GetService<engine::Input>();
    input.InjectKey(engine::KeyCode::RightArrow, true);
    for (int i = 0; i < 400 && !Replay().Catcher(); ++i) Frames(1);
    input.InjectKey(engine::KeyCode::RightArrow, false);
    if (!Replay().Catcher()) CatchTheCat();
    Seconds(1.1);
    ASSERT_TRUE(Usable("ResultPanel/Card/LosePanel/ButtonHow"));
    Tap(Widget("ResultPanel/Card/LosePanel/ButtonHow"));
    Seconds(5.0);  // most of the way through the four seconds, at half speed
    ASSERT_TRUE(Replay().Playing());
    const char* dir = std::getenv("TIPTOE_REPLAY_SHOTS");
    const std::filesystem::path file = std::filesystem::path(dir && *dir ? dir : TIPTOE_BINARY_DIR) /
                                       ("catch_replay_" + testsupport::SizeName(w, h) + ".png");
    Frames(1);
    ASSERT_TRUE(runtime->GetService<engine::Renderer>().SaveScreenshot(file.string())) << file;
    int width = 0, height = 0;
    EXPECT_GT(testsupport::DistinctColours(file, width, height), 40) << file << " is blank";
    EXPECT_EQ(width, w);
    Seconds(CatchReplay::kSeconds / CatchReplay::kSpeed + CatchReplay::kHold - 5.0 + 0.5);
    EXPECT_FALSE(Replay().Playing());
    EXPECT_TRUE(ResultShown());
    runtime.reset();
  }
}

}  // namespace
