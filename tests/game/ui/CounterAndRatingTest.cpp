// The coin label's count to a new balance, and the rating prompt's answers as the level flow
// offers it.
#include "UiFixture.h"
#include "game/ui/daily/DailyLoginPanel.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/popups/RateUI.h"
#include "game/ui/widgets/CurencyInfo.h"

namespace {

// These tests set the saved balance and read the label's text back, frame by frame. The label is
// looked up on each call, so it stays right when a test boots again.
class CoinCounterTest : public uitest::UiTest {
 protected:
  CurencyInfo& Counter() { return *PanelOf<IngamePanel>()->Owner().GetComponentInChildren<CurencyInfo>(); }
  std::string Shown() { return TextOf(Counter().valueText); }
};

TEST_F(CoinCounterTest, TheLabelCountsToTheNewBalanceOverATenthOrThreeTenthsOfASecond) {
  struct Case {
    int from, to;
    int frames;           // at 60 frames a second
    int midFrame;         // a frame along the way
    const char* midText;  // what it shows then
  };
  // A rise of up to 5 and a fall take 6 frames, while a rise of 6 or more takes 18. Half-way from
  // 10 to 15 is 12.5, shown as 12; from 10 to 16 it is 13, but only at frame 9.
  for (const Case& c : {Case{10, 11, 6, 3, "10"}, Case{10, 15, 6, 3, "12"}, Case{500, 200, 6, 3, "350"},
                        Case{10, 110, 18, 9, "60"}, Case{10, 16, 18, 9, "13"}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    Boot();
    PlayerData::SetCoin(c.from);
    // Half a second outlasts the longest count, so the label rests at the start value before the
    // change under test.
    Seconds(0.5);
    ASSERT_EQ(Shown(), std::to_string(c.from));
    PlayerData::SetCoin(c.to);
    EXPECT_EQ(Shown(), std::to_string(c.from)) << "the first frame shows the start";
    Frames(c.midFrame);
    EXPECT_EQ(Shown(), c.midText);
    // Stops one frame before the end: for 6 frames with the middle at 3, two more make five. This
    // pins the length from both sides.
    Frames(c.frames - c.midFrame - 1);
    EXPECT_NE(Shown(), std::to_string(c.to));
    Frames(1);
    EXPECT_EQ(Shown(), std::to_string(c.to));
    EXPECT_EQ(Counter().lastValue, c.to);
  }
}

TEST_F(CoinCounterTest, ABalanceOfZeroOrOneIsShownAtOnce) {
  Boot();
  PlayerData::SetCoin(300);
  Seconds(0.5);
  PlayerData::SetCoin(1);
  // No frame runs between the change and the check, so the label must change within the call
  // instead of counting down from 300.
  EXPECT_EQ(Shown(), "1");
  PlayerData::SetCoin(0);
  EXPECT_EQ(Shown(), "0");
}

TEST_F(CoinCounterTest, AHiddenLabelIgnoresChangesAndShowsTheBalanceWhenShownAgain) {
  Boot();
  PanelOf<IngamePanel>()->HideSelf();
  PlayerData::SetCoin(250);
  Frames(30);
  PanelOf<IngamePanel>()->Show(std::any(), false);
  // Read without a frame in between: showing the panel sets the balance directly, with no count
  // from the old one.
  EXPECT_EQ(Shown(), "250");
  EXPECT_EQ(Counter().lastValue, 250);
}

// Offer brings the prompt up through the level flow's own counter, leaving it at four calls. Tests
// that go on calling CheckRate count from there, which is why their loops start at 4.
class RatingTest : public uitest::UiTest {
 protected:
  // The level flow's rate check on its fourth call opens the prompt (the second opens the daily
  // login, as the day has not been claimed).
  RateUI& Offer() {
    for (int i = 0; i < 4; ++i) game->CheckRate();
    EXPECT_TRUE(Shown<DailyLoginPanel>());
    RateUI* rate = PanelOf<RateUI>();
    EXPECT_TRUE(rate && rate->IsShown());
    Frames(1);
    return *rate;
  }
  engine::SceneObject& StarButton(int n) {
    engine::Transform* t = PanelOf<RateUI>()->GetTransform().Find("Card/StarButtons/" + std::to_string(n));
    // Throws because a reference must be returned and there is no object to give.
    if (!t) throw std::runtime_error("no star button");
    return t->Owner();
  }
  static int ShownCount(const std::vector<engine::Ref<engine::SceneObject>>& pictures) {
    int n = 0;
    for (const auto& p : pictures) n += Visible(p) ? 1 : 0;
    return n;
  }
};

TEST_F(RatingTest, ThreeStarsThankAndCloseForGoodWithoutAReview) {
  Boot();
  RateUI& rate = Offer();
  Tap(StarButton(3));
  EXPECT_EQ(rate.starCount, 3);
  EXPECT_FALSE(Visible(rate.rate1));
  EXPECT_TRUE(Visible(rate.rate2));
  EXPECT_EQ(ShownCount(rate.starsFrame2), 3);
  EXPECT_FALSE(Visible(rate.handTut));
  // The two waits straddle the delay, 0.1 s before it and 0.05 s after. The answer is saved only
  // at the close, not at the tap.
  Seconds(RateUI::kLowCloseDelay - 0.1);
  EXPECT_TRUE(rate.IsShown());
  EXPECT_FALSE(PlayerData::HasRateUs());
  Seconds(0.15);
  EXPECT_FALSE(rate.IsShown());
  EXPECT_TRUE(PlayerData::HasRateUs());
  // Nine more calls bring the total to 13, past the eighth, where an unanswered prompt would
  // return.
  for (int i = 4; i < 13; ++i) game->CheckRate();
  EXPECT_FALSE(rate.IsShown()) << "the answer is permanent";
}

// The thank-you stars stand in the middle of their card however many there are.
TEST_F(RatingTest, TheThankYouStarsAreCentredWhateverTheirCount) {
  for (int count = 1; count <= 5; ++count) {
    SCOPED_TRACE(std::to_string(count) + " stars");
    // The previous round saved an answer, which would keep the prompt from opening again.
    store.DeleteAll();
    Boot();
    RateUI& rate = Offer();
    Tap(StarButton(count));
    // High ratings light the stars of one card and low ones those of the other, so the row to
    // measure depends on the count.
    const auto& pictures = count >= RateUI::kLowestHighRating ? rate.stars : rate.starsFrame2;
    ASSERT_EQ(ShownCount(pictures), count);
    float sum = 0.0f;
    for (const auto& p : pictures)
      if (Visible(p)) sum += CentreOf(*p).x;
    engine::SceneObject& card = pictures.front()->GetTransform().Parent()->Owner();
    // The mean position of a centred row is the card's middle: stars at -40 and +40 from it
    // average to 0.
    EXPECT_NEAR(sum / static_cast<float>(count), CentreOf(card).x, 1.0f);
  }
}

TEST_F(RatingTest, FiveStarsHideTheLaterButtonThankAndAskForAReview) {
  Boot();
  RateUI& rate = Offer();
  Tap(StarButton(5));
  EXPECT_EQ(rate.starCount, 5);
  EXPECT_TRUE(Visible(rate.rate1));
  EXPECT_FALSE(Visible(rate.rate2));
  EXPECT_EQ(ShownCount(rate.stars), 5);
  EXPECT_FALSE(Visible(rate.maybe));
  Seconds(RateUI::kHighCloseDelay + 0.05);
  EXPECT_FALSE(rate.IsShown());
  EXPECT_TRUE(PlayerData::HasRateUs());
}

TEST_F(RatingTest, MaybeLaterClosesWithoutAnAnswerSoThePromptComesBack) {
  Boot();
  RateUI& rate = Offer();
  Tap(rate.maybe);
  EXPECT_FALSE(rate.IsShown());
  EXPECT_FALSE(PlayerData::HasRateUs());
  // Calls five to eight; with no answer saved, the eighth opens the prompt again.
  for (int i = 4; i < 8; ++i) game->CheckRate();
  EXPECT_TRUE(rate.IsShown()) << "offered again on the eighth skip";
}

TEST_F(RatingTest, AStarButtonNotNamedWithANumberChangesNothing) {
  Boot();
  RateUI& rate = Offer();
  engine::SceneObject& four = StarButton(4);
  // Renamed only after the lookup, which goes by name. The rating is read from the button's name,
  // so this tap gives no number and the prompt stays as it was.
  four.SetName("four");
  Tap(four);
  EXPECT_EQ(rate.starCount, 0);
  EXPECT_TRUE(Visible(rate.handTut));
  EXPECT_FALSE(Visible(rate.rate1));
  EXPECT_FALSE(Visible(rate.rate2));
}

}  // namespace
