// Interstitial pacing and rewarded requests as the player meets them: replays from the in-game
// screen and the result screen, plain continues, the five-fold reward and the skip, through taps on
// the real screens over the level flow and the advertising manager.
#include <string>
#include <vector>

#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/result/ResultPanel.h"
#include "tests/game/ui/UiFixture.h"

namespace {

class AdPacingTest : public uitest::UiTest {
 protected:
  ResultPanel& Result() {
    ResultPanel* r = PanelOf<ResultPanel>();
    if (!r) throw std::runtime_error("no result panel");
    return *r;
  }
  // One move of the player: 'R' replay from the in-game screen, 'L' lose and replay from the
  // result screen, 'N' win and continue, 'X' win and take the five-fold reward.
  // Wins start from an empty chest, so that no chest sequence holds up the result screen.
  void Act(char move) {
    PlayerData::SetStarReward(0);
    switch (move) {
      case 'R':
        // The replay button of the in-game screen's side menu.
        PanelOf<IngamePanel>()->OnClickReplay();
        Frames(2);
        break;
      case 'L':
        Lose();
        Seconds(1.05 + ResultPanel::kButtonDelay + 0.05);
        Tap(Result().buttonReplay);
        Frames(2);
        break;
      case 'N':
        Win();
        Seconds(ResultPanel::kButtonDelay + 0.05);
        Tap(Result().buttonNextLV);
        Seconds(ResultPanel::kNextLevelDelay + 0.05);
        Frames(2);
        break;
      case 'X':
        Win();
        Frames(1);
        Tap(Result().buttonX5);
        Seconds(ResultPanel::kVideoNextDelay + 0.05);
        Frames(2);
        break;
    }
  }
};

TEST_F(AdPacingTest, InterstitialsFollowTheReplayAndContinueRules) {
  struct Case {
    const char* name;
    int levelUnlock;
    bool rescueDue;
    bool interRestart;
    float period;  // Inter_next_countplayFb
    std::string moves;
    std::vector<int> shown;  // interstitials shown so far, after each move
  };
  const std::vector<Case> cases = {
      // Odd index counts when inter_restart is false: one interstitial per series of replays, and
      // moving forward allows one again; an even index does not count.
      {"odd level, restart off", 1, false, false, 0, "RRLNRNR", {1, 1, 1, 1, 1, 1, 2}},
      {"even level, restart off", 2, false, false, 0, "RRL", {0, 0, 0}},
      {"even level, restart on", 2, false, true, 0, "RRL", {1, 1, 1}},
      {"odd level, restart on", 1, false, true, 0, "RR", {0, 0}},
      // A rescue level's replays never count.
      {"rescue level", 5, true, false, 0, "RRL", {0, 0, 0}},
      // Every third plain continue.
      {"period 3", 0, false, false, 3, "NNNNNN", {0, 0, 1, 1, 1, 2}},
      // The five-fold reward compares without counting.
      {"period 2 with a reward", 0, false, false, 2, "NXNX", {0, 0, 1, 1}},
      // Before any remote value the period is 0: the reward path's comparison 0 = 0 shows one.
      {"no remote values", 0, false, false, 0, "XNN", {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = engine::MemoryStore();
    PlayerData::SetLevelUnlock(c.levelUnlock);
    PlayerData::SetIsLevelRescue(c.rescueDue);
    ads.interstitialReady = true;
    ads.interstitials = 0;
    Boot();
    adManager->inter_restart = c.interRestart;
    adManager->Inter_next_countplayFb = c.period;
    for (size_t i = 0; i < c.moves.size(); ++i) {
      Act(c.moves[i]);
      EXPECT_EQ(ads.interstitials, c.shown[i]) << "after move " << i << " '" << c.moves[i] << "'";
    }
    EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "interstitial_impression"),
              ads.interstitials);
    analytics.events.clear();
  }
}

TEST_F(AdPacingTest, AnInterstitialThatIsNotReadyIsSkippedAndTheCountersGoOnAsIfShown) {
  ads.interstitialReady = false;
  Boot();
  adManager->Inter_next_countplayFb = 2;
  Act('N');
  Act('N');
  EXPECT_EQ(ads.interstitials, 0);
  EXPECT_EQ(adManager->Inter_next_countplay, 0.0f) << "the count starts again";
  EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "interstitial_impression"), 0);
}

TEST_F(AdPacingTest, ARewardedRequestGrantsItsRewardWhetherOrNotAVideoIsReady) {
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready ? "a video is ready" : "no video is ready");
    store = engine::MemoryStore();
    ads.rewardedReady = ready;
    ads.rewarded = 0;
    analytics.events.clear();
    Boot();
    firebase->SetInitialized(true);
    const int coins = PlayerData::Coin();
    Act('X');
    EXPECT_EQ(PlayerData::Coin(), coins + ResultPanel::kVideoCoins);
    EXPECT_EQ(PlayerData::LevelUnlock(), 1);
    Lose();
    Seconds(1.05);
    Frames(1);
    Tap(Result().buttonRewardFail);
    Seconds(ResultPanel::kSkipDelay + 0.05);
    Frames(2);
    EXPECT_EQ(PlayerData::LevelUnlock(), 2) << "the skip counts the lost level as won";
    const int impressions =
        static_cast<int>(std::count(analytics.events.begin(), analytics.events.end(), "reward_impression"));
    EXPECT_EQ(impressions, ready ? 2 : 0);
    EXPECT_EQ(ads.rewarded, ready ? 2 : 0);
    EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "Watch_Win"), 1);
    EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "Watch_SkipLevel"), 1);
  }
}

}  // namespace
