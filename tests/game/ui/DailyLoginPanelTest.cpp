// The daily roulette on its real template: the walk's order and pace, the claim and the double claim
// (with and without a video), a second press, the screen's end, and when the level flow offers it.
#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/gui/Image.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "game/ui/daily/DailyLoginPanel.h"
#include "game/ui/daily/ItemDailyLogin.h"
#include "game/ui/ingame/IngamePanel.h"
#include "tests/support/BatchWatchStore.h"

namespace {

class DailyLoginPanelTest : public uitest::UiTest {
 protected:
  DailyLoginPanel& Open() {
    DailyLoginPanel* p = hud->Show<DailyLoginPanel>();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  ItemDailyLogin& Card(DailyLoginPanel& p, int i) { return *p.listItems.at(static_cast<size_t>(i)); }
  // Frames until the highlight moves on; the seconds it took.
  double NextStep(DailyLoginPanel& p) {
    const int from = p.currentItem;
    const double start = runtime->Time();
    for (int i = 0; i < 120 && p.currentItem == from; ++i) Frames(1);
    return runtime->Time() - start;
  }
};

TEST_F(DailyLoginPanelTest, TheHighlightWalksTheCardsInOrderOneEveryFourTenthsAndWraps) {
  Boot();
  DailyLoginPanel& p = Open();
  const int n = static_cast<int>(p.listItems.size());
  ASSERT_GE(n, 4);
  EXPECT_EQ(p.currentItem, 0) << "card 0 first";
  EXPECT_TRUE(Visible(Card(p, 0).highlight));
  Seconds(0.2);
  EXPECT_NEAR(Card(p, 0).GetTransform().LocalScale().x, 1.2f, 0.03f) << "grown half-way through the step";
  EXPECT_NEAR(NextStep(p), 0.2, 0.05) << "the rest of the first step";
  EXPECT_EQ(p.currentItem, 1);
  for (int step = 2; step <= n + 2; ++step) {
    EXPECT_NEAR(NextStep(p), 0.4, 0.05) << "step " << step;
    EXPECT_EQ(p.currentItem, step % n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(Visible(Card(p, i).highlight), i == step % n) << "card " << i;
  }
}

TEST_F(DailyLoginPanelTest, AClaimPaysTheHighlightedCardOnceOrTwiceOverAndEndsTheScreen) {
  enum class Press { Claim, Double };
  struct Case {
    const char* name;
    Press press;
    bool videoReady;
    int factor;
    int videos;
  };
  const std::vector<Case> cases = {
      {"claim", Press::Claim, true, 1, 0},
      {"double with a video", Press::Double, true, 2, 1},
      {"double without a video", Press::Double, false, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::SetCoin(10);
    PlayerData::SetLastDailyReward(0);
    ads.rewardedReady = c.videoReady;
    ads.rewarded = 0;
    Boot();
    DailyLoginPanel& p = Open();
    Seconds(0.9);  // two steps on: the third card is lit, half-way through its step
    ASSERT_EQ(p.currentItem, 2);
    ItemDailyLogin& won = Card(p, 2);
    const int value = won.value;
    testsupport::BatchWatchStore watch(store);
    PlayerData::SetStore(&watch);
    Tap(c.press == Press::Claim ? p.btnClaim : p.btnClaimX2);
    PlayerData::SetStore(&store);
    // The coins and the day claimed are one change: a crash between them never pays twice.
    EXPECT_GE(watch.writes.size(), 2u);
    EXPECT_TRUE(watch.Loose().empty()) << "written outside the batch: " << watch.Loose().front();
    EXPECT_EQ(watch.batches, 1);
    EXPECT_EQ(PlayerData::Coin(), 10 + c.factor * value);
    EXPECT_EQ(ads.rewarded, c.videos);
    EXPECT_EQ(PlayerData::LastDailyReward(), 100) << "today's day of the year";
    if (c.press == Press::Double) {
      EXPECT_EQ(won.value, 2 * value);
      EXPECT_EQ(TextOf(won.valueText), "+" + std::to_string(2 * value));
    }
    EXPECT_FALSE(p.btnClaimX2->Owner().GetComponentInChildren<engine::Animator>(true)->IsPlaying());
    // The other button, and the same one again, pay nothing more.
    Tap(p.btnClaim);
    Tap(p.btnClaimX2);
    EXPECT_EQ(PlayerData::Coin(), 10 + c.factor * value);
    // The won card stays lit and pulses; the walk is over.
    Seconds(1.0);
    EXPECT_EQ(p.currentItem, 2);
    EXPECT_TRUE(Visible(won.highlight));
    EXPECT_TRUE(Visible(won.effect));
    EXPECT_EQ(won.content->GetColor(), won.colors.at(1));
    EXPECT_GT(won.GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(Shown<DailyLoginPanel>());
    Seconds(1.1);
    EXPECT_FALSE(Shown<DailyLoginPanel>()) << "gone two seconds after the claim";
    EXPECT_TRUE(Shown<IngamePanel>()) << "the screen below is still there";
  }
}

TEST_F(DailyLoginPanelTest, TheBackKeyClosesItWithoutAClaimAndItWalksOnceWhenShownAgain) {
  Boot();
  DailyLoginPanel& p = Open();
  Seconds(0.5);
  auto& input = runtime->GetService<engine::Input>();
  input.InjectKey(engine::KeyCode::Escape, true);
  Frames(1);
  input.InjectKey(engine::KeyCode::Escape, false);
  Frames(1);
  EXPECT_FALSE(Shown<DailyLoginPanel>());
  EXPECT_TRUE(Shown<IngamePanel>());
  EXPECT_EQ(PlayerData::LastDailyReward(), 0);
  Open();
  int lit = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    int now = 0;
    for (const auto& card : p.listItems) now += Visible(card->highlight) ? 1 : 0;
    lit = std::max(lit, now);
  }
  EXPECT_EQ(lit, 1) << "one highlight walks, not two";
}

// The level flow offers the screen on the second skip of a run when today is not the day of the
// last claim: a new year and a clock set back both count as a new day.
TEST_F(DailyLoginPanelTest, TheSecondSkipOffersItUnlessTodayWasClaimed) {
  struct Case {
    const char* name;
    int lastClaim, today;
    bool offered;
  };
  const std::vector<Case> cases = {
      {"never claimed", 0, 100, true},
      {"claimed yesterday", 99, 100, true},
      {"claimed today", 100, 100, false},
      {"claimed on day 360, now day 5 of the next year", 360, 5, true},
      {"claimed on day 200, clock set back to day 150", 200, 150, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::SetLastDailyReward(c.lastClaim);
    DeviceTime::SetFixedDayOfYear(c.today);
    Boot();
    game->SkipLevel();
    Frames(2);
    EXPECT_FALSE(Shown<DailyLoginPanel>()) << "not on the first skip";
    game->SkipLevel();
    Frames(2);
    EXPECT_EQ(Shown<DailyLoginPanel>(), c.offered);
    game->SkipLevel();
    Frames(2);
  }
}

TEST_F(DailyLoginPanelTest, AClaimOnADayShutsTheGiftForTheRestOfThatDay) {
  DeviceTime::SetFixedDayOfYear(200);
  Boot();
  DailyLoginPanel& p = Open();
  Frames(1);
  Tap(p.btnClaim);
  EXPECT_EQ(PlayerData::LastDailyReward(), 200);
  Boot();  // a new run, the same day
  game->SkipLevel();
  game->SkipLevel();
  Frames(2);
  EXPECT_FALSE(Shown<DailyLoginPanel>());
  DeviceTime::SetFixedDayOfYear(201);
  Boot();
  game->SkipLevel();
  game->SkipLevel();
  Frames(2);
  EXPECT_TRUE(Shown<DailyLoginPanel>());
}

}  // namespace
