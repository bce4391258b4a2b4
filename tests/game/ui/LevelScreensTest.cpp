// The screens around a level, driven through taps on their real templates: the in-game panel of a
// new level, the result panel after a win and after a loss, the chest after every third key, and
// the gift-pet popup after a rescue.
#include <string>

#include "UiFixture.h"
#include "engine/gui/Slider.h"
#include "engine/input/Input.h"
#include "game/data/SkinPlayerData.h"
#include "game/gameplay/LossCause.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/result/ResultPanel.h"
#include "game/ui/rewards/BoxRewardPanel.h"
#include "game/ui/rewards/GiftPetReward.h"
#include "game/ui/shop/ShopPanel.h"
#include "game/ui/shop/ShopSkin.h"
#include "game/ui/widgets/CurencyInfo.h"

namespace {

using Vantrel::EventKey;

// Plays levels through the fixture and reads what the panels show at chosen moments. Win, Lose and
// Raise end a level, Seconds and Frames move time on, and Tap presses the panels' buttons. The
// waits add up from the event that ended the level or from the last tap, so inserting a wait
// shifts each check after it. GiftPetTest and GiftPetBackTest build on these helpers for the
// rescue popup.
class LevelScreensTest : public uitest::UiTest {
 protected:
  // Throwing ends the test with a message instead of a null access, which an ASSERT could not do
  // in a method that returns a reference. It finds the panel but does not check that it is shown.
  ResultPanel& Result() {
    ResultPanel* r = PanelOf<ResultPanel>();
    if (!r) throw std::runtime_error("no result panel");
    return *r;
  }
  IngamePanel& Ingame() {
    IngamePanel* p = PanelOf<IngamePanel>();
    if (!p) throw std::runtime_error("no in-game panel");
    return *p;
  }
  // Wins the running level and leaves the result panel through its next button.
  void WinAndGoOn() {
    Win();
    // The next button appears after this delay, and a tap before that would not leave the panel.
    Seconds(ResultPanel::kButtonDelay);
    Tap(Result().buttonNextLV);
    Seconds(ResultPanel::kNextLevelDelay + 0.05);
    // The level scene changes over frames, so a caller that reads the scene or starts the next win
    // needs these to pass first.
    Frames(2);
  }
  // Counts the keys drawn, not those stored. The two differ while the chest opens: none is visible
  // once they have flown in, yet PlayerData::StarReward() is still 3.
  int VisibleKeys() {
    int n = 0;
    for (const auto& k : Result().keys) n += Visible(k) ? 1 : 0;
    return n;
  }
};

TEST_F(LevelScreensTest, ANewGameOpensOnTheFirstLevelWithTheInGamePanel) {
  Boot();
  ASSERT_TRUE(Shown<IngamePanel>());
  EXPECT_EQ(TextOf(Ingame().levelText), "1");
  EXPECT_FALSE(Visible(Ingame().petProcessParent));
  EXPECT_TRUE(Visible(Ingame().transUI));
  // The start hint is closed by the move event, so no player has to be moved here.
  Raise(EventKey::HasMove{});
  EXPECT_FALSE(Visible(Ingame().transUI)) << "the first move ends the start hint";
}

TEST_F(LevelScreensTest, AWinShowsTheResultAtOnceAndNextPaysTwentyCoinsAndLoadsTheNextLevel) {
  Boot();
  Win();
  ASSERT_TRUE(Shown<ResultPanel>()) << "a win shows the result without waiting";
  ResultPanel& result = Result();
  EXPECT_TRUE(Visible(result.winPanel));
  EXPECT_FALSE(Visible(result.losePanel));
  EXPECT_EQ(PlayerData::StarReward(), 1);
  EXPECT_EQ(VisibleKeys(), 1);
  EXPECT_FLOAT_EQ(result.keys[0]->GetTransform().LocalScale().x, 3.0f) << "the new key starts large";
  EXPECT_TRUE(sound->win1Sound->IsPlaying());
  // The last child of the HUD is drawn on top, so the result has to be that child.
  EXPECT_EQ(&hud->GetTransform().GetChild(hud->GetTransform().ChildCount() - 1).Owner(), &result.Owner())
      << "drawn over the in-game panel";

  EXPECT_FALSE(Visible(result.buttonNextLV));
  // The two waits bracket the button's delay: still hidden at 1.4 s, there at 1.55 s.
  Seconds(1.4);
  EXPECT_FALSE(Visible(result.buttonNextLV));
  Seconds(0.15);
  ASSERT_TRUE(Visible(result.buttonNextLV));
  EXPECT_FLOAT_EQ(result.keys[0]->GetTransform().LocalScale().x, 1.0f) << "the key has flown into its slot";

  Tap(result.buttonNextLV);
  Tap(result.buttonNextLV);  // a double tap acts once
  // Had the second tap counted as well, the coins would be twice this amount.
  EXPECT_EQ(PlayerData::Coin(), ResultPanel::kNextLevelCoins);
  EXPECT_TRUE(sound->buttonSound->IsPlaying());
  // Counted from the tap, the old level is still loaded at 0.7 s and the new one is there shortly
  // after 0.8 s, so the coins are paid well before the level changes.
  Seconds(0.7);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1"});
  Seconds(0.1);
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 2"});
  EXPECT_FALSE(Shown<ResultPanel>());
  EXPECT_TRUE(Shown<IngamePanel>());
  EXPECT_EQ(TextOf(Ingame().levelText), "2");
  EXPECT_FLOAT_EQ(adManager->Inter_next_countplay, 1.0f);
  // Read again after the load, to show that opening the next level does not pay a second time.
  EXPECT_EQ(PlayerData::Coin(), ResultPanel::kNextLevelCoins);
}

TEST_F(LevelScreensTest, TheVideoRewardPaysAHundredCoinsOnceWithoutWaitingForTheVideo) {
  Boot();
  Win();
  Frames(1);
  Tap(Result().buttonX5);
  Tap(Result().buttonX5);
  EXPECT_EQ(PlayerData::Coin(), ResultPanel::kVideoCoins);
  EXPECT_TRUE(game->HasClaimCoin());
  EXPECT_FALSE(Visible(Result().buttonX5));
  // The fake ad service showed nothing, so the coins above cannot have come from a finished video.
  EXPECT_EQ(ads.rewarded, 0) << "no video was ready, the reward came all the same";
  Seconds(ResultPanel::kVideoNextDelay + 0.05);
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 2"});
  EXPECT_FLOAT_EQ(adManager->Inter_next_countplay, 0.0f) << "the video path does not count a play";
  EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "Watch_Win"), 1);
}

TEST_F(LevelScreensTest, ALossShowsTheResultASecondLaterAndReplayReloadsTheSameLevel) {
  Boot();
  Lose();
  // Checks at 0.95 s and 1.05 s bracket the one-second wait, which a win does not have.
  Seconds(0.95);
  EXPECT_FALSE(Shown<ResultPanel>());
  Seconds(0.1);
  ASSERT_TRUE(Shown<ResultPanel>());
  ResultPanel& result = Result();
  EXPECT_FALSE(Visible(result.winPanel));
  EXPECT_TRUE(Visible(result.losePanel));
  EXPECT_EQ(VisibleKeys(), 0);
  EXPECT_EQ(PlayerData::StarReward(), 0);
  EXPECT_TRUE(sound->loseSound->IsPlaying());
  EXPECT_FALSE(Visible(result.buttonReplay));
  // The replay button's delay runs from the moment the result shows, not from the loss, so it
  // comes on top of the 1.05 s already passed.
  Seconds(ResultPanel::kButtonDelay);
  ASSERT_TRUE(Visible(result.buttonReplay));

  // Drops what the first start of the level logged, so the count below covers the replay alone.
  log.Clear();
  Tap(result.buttonReplay);
  Tap(result.buttonReplay);
  int replays = 0;
  // rfind with position 0 matches at the start of the text only, which makes it a prefix test.
  for (const auto& e : log.Entries()) replays += e.text.rfind("CurrentLevel: ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(replays, 1) << "a double tap replays once";
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1"});
  EXPECT_EQ(game->CurLevel(), 0);
  EXPECT_FALSE(Shown<ResultPanel>());

  // The next loss reuses the same panel and does not stack it twice.
  Lose();
  Seconds(1.05);
  // The same address as before the reload shows that the HUD kept the panel and did not build a
  // second one.
  EXPECT_EQ(PanelOf<ResultPanel>(), &result);
  const std::vector<Panel*> stack = hud->ActivingStack();
  // Showing a panel again must not add a second entry, or hiding it once would leave one behind in
  // the stack.
  EXPECT_EQ(std::count(stack.begin(), stack.end(), &result), 1);
}

// The loss line names what ended the level, as the piece that ended it noted it; the next level
// starts with no cause, so a plain catch reads as one.
TEST_F(LevelScreensTest, TheLossLineNamesWhatEndedTheLevel) {
  // One row per cause. The rows run in order within one session, so each also starts from whatever
  // the row before left behind.
  struct Case {
    LossCause cause;
    bool shock;  // ended by a shock event rather than a catch
    const char* title;
    const char* startsWith;
  };
  const Case cases[] = {{LossCause::Caught, false, "Caught!", "The police spotted you."},
                        {LossCause::Shocked, true, "Zapped!", "Zapped by a live floor!"},
                        {LossCause::Shot, true, "Hit!", "A turret's shot hit you."},
                        {LossCause::PetShocked, true, "Pet zapped!", "A pet stepped on a live floor."},
                        {LossCause::None, false, "Caught!", "The police spotted you."}};
  Boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.startsWith));
    // The last row notes nothing on purpose. It follows PetShocked, so a cause that outlived the
    // replay would show "Pet zapped!" there instead of "Caught!".
    if (c.cause != LossCause::None) LossCauses::Note(c.cause);
    if (c.shock)
      Raise(EventKey::PlayerElectrized{});
    else
      Lose();
    Seconds(1.05);
    ASSERT_TRUE(Shown<ResultPanel>());
    // Just the start is compared, so the line may go on after it. A mismatch gives npos or a later
    // position, never 0.
    EXPECT_EQ(TextOf(Result().loseText).rfind(c.startsWith, 0), 0u) << TextOf(Result().loseText);
    EXPECT_EQ(TextOf(Result().loseTitle), c.title);
    Seconds(ResultPanel::kButtonDelay);
    // Replaying gives the next row a fresh level to lose; without it the level would already be
    // over.
    Tap(Result().buttonReplay);
    Frames(2);
  }
}

// The result screen and the box reward stand over the in-game screen, each with its own coin
// counter: each must cover the in-game one exactly, digits included, or two counts show at once.
TEST_F(LevelScreensTest, TheCoinCountersOfTheScreensOverALevelCoverTheInGameOne) {
  // Narrow and tall phones, a wide window and a 4:3 one, since anchored counters that agree in one
  // shape can drift apart in another.
  const std::pair<int, int> shapes[] = {{540, 960}, {1080, 1920}, {1440, 3120}, {1920, 1080}, {800, 600}};
  for (const auto& [width, height] : shapes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    // Set before the boot so that the single win below brings the third key and with it the box
    // reward.
    PlayerData::SetStarReward(2);
    Boot(true, width, height);
    PlayerData::AddCoin(1341);
    auto counterOf = [](Panel& panel) -> engine::SceneObject& {
      return panel.Owner().GetComponentInChildren<CurencyInfo>(true)->Owner();
    };
    // Lays out first, because a panel shown a moment ago may not have its final rect yet, then
    // compares in screen space, as the counters sit under different panels. Half a unit of
    // rounding is allowed.
    auto sameRect = [&](engine::SceneObject& a, engine::SceneObject& b) {
      runtime->GetService<engine::GuiSystem>().UpdateLayout();
      const engine::GuiRect ra = a.GetComponent<engine::RectTransform>()->ScreenRect();
      const engine::GuiRect rb = b.GetComponent<engine::RectTransform>()->ScreenRect();
      EXPECT_NEAR(ra.x, rb.x, 0.5f) << a.Name();
      EXPECT_NEAR(ra.y, rb.y, 0.5f) << a.Name();
      EXPECT_NEAR(ra.width, rb.width, 0.5f) << a.Name();
      EXPECT_NEAR(ra.height, rb.height, 0.5f) << a.Name();
    };
    engine::SceneObject& ingame = counterOf(Ingame());
    Win();  // the third key: the chest opens into the box reward
    Seconds(1.0);
    ASSERT_TRUE(Shown<ResultPanel>());
    engine::SceneObject& result = counterOf(Result());
    sameRect(result, ingame);
    sameRect(result.GetTransform().Find("Value")->Owner(), ingame.GetTransform().Find("Value")->Owner());
    // Seven seconds after the win in total. The chest test below sees the box reward by 4.1 s, so
    // this leaves ample room.
    Seconds(6.0);
    BoxRewardPanel* box = PanelOf<BoxRewardPanel>();
    // The pointer is tested first, so a box that was never created fails the check instead of
    // crashing it.
    ASSERT_TRUE(box && box->IsShown());
    engine::SceneObject& boxCounter = counterOf(*box);
    sameRect(boxCounter, ingame);
    sameRect(boxCounter.GetTransform().Find("Value")->Owner(), ingame.GetTransform().Find("Value")->Owner());
  }
}

TEST_F(LevelScreensTest, SkippingALostLevelByVideoPlaysTheNextLevel) {
  Boot();
  Lose();
  Seconds(1.05);
  Tap(Result().buttonRewardFail);
  EXPECT_FALSE(Visible(Result().buttonRewardFail));
  Seconds(ResultPanel::kSkipDelay + 0.05);
  Frames(2);
  // The level was lost, yet the skip raises the unlocked level from 0 to 1 just as a win would.
  EXPECT_EQ(PlayerData::LevelUnlock(), 1);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 2"});
  EXPECT_FALSE(Shown<ResultPanel>());
  EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "Watch_SkipLevel"), 1);
}

TEST_F(LevelScreensTest, ThreeWinsOpenTheChestAndThenAskForTheBoxReward) {
  Boot();
  // Two full rounds leave two stored keys and twice the next-level coins, the amount the checks
  // below compare against.
  WinAndGoOn();
  WinAndGoOn();
  EXPECT_EQ(PlayerData::StarReward(), 2);
  Win();
  ResultPanel& result = Result();
  EXPECT_EQ(VisibleKeys(), 3);
  EXPECT_TRUE(Visible(result.lockUI)) << "taps are blocked while the chest opens";
  Seconds(1.6);
  // The next button is there but under the lock: a tap does nothing.
  ASSERT_TRUE(Visible(result.buttonNextLV));
  Tap(result.buttonNextLV);
  // A tap that got through the lock would have made this three times kNextLevelCoins.
  EXPECT_EQ(PlayerData::Coin(), 2 * ResultPanel::kNextLevelCoins);
  Seconds(1.3);  // 2.9 s: every key has reached the chest
  EXPECT_EQ(VisibleKeys(), 0);
  EXPECT_EQ(TextOf(result.valueKey), "3/3");
  EXPECT_FLOAT_EQ(result.sliderChest->Value(), 1.0f);
  EXPECT_FALSE(Shown<BoxRewardPanel>());
  Seconds(0.7);  // 3.6 s: the shake is over
  EXPECT_EQ(PlayerData::StarReward(), 3) << "the keys stay stored until the box reward's chests spend them";
  EXPECT_FALSE(Shown<BoxRewardPanel>());
  // Until the box reward is in front the lock stays: a tap on next level cannot skip the chest.
  EXPECT_TRUE(Visible(result.lockUI));
  Tap(result.buttonNextLV);
  EXPECT_EQ(PlayerData::Coin(), 2 * ResultPanel::kNextLevelCoins);
  // 4.1 s after the win. The box reward is now in front, so the lock can go, and the chest's count
  // and slider are back at empty.
  Seconds(0.5);
  EXPECT_FALSE(Visible(result.lockUI));
  EXPECT_TRUE(Shown<BoxRewardPanel>());
  EXPECT_EQ(TextOf(result.valueKey), "0/3");
  EXPECT_FLOAT_EQ(result.sliderChest->Value(), 0.0f);
}

// The rescue pet reward: which case the popup takes, and what each way of closing leaves.
class GiftPetTest : public LevelScreensTest {
 protected:
  // The stored values go in before the boot, so the session starts from them. levelUnlock decides
  // whether the pet is a gift or costs a video: 5 and 7 give a gift here, 3 and 12 ask for a
  // video. The pet event comes before the win, the reverse of the finish's order, which has its
  // own test below.
  void RescueWin(int levelUnlock, int idPet, int keysBefore = 0) {
    PlayerData::SetLevelUnlock(levelUnlock);
    PlayerData::SetStarReward(keysBefore);
    Boot();
    Raise(EventKey::PetRescueRewardParam(idPet));
    Win(true);
  }
  GiftPetReward& Gift() {
    GiftPetReward* g = PanelOf<GiftPetReward>();
    if (!g) throw std::runtime_error("no gift popup");
    return *g;
  }
};

TEST_F(GiftPetTest, TheFirstRescuePetIsAGiftThatComesAfterTheResultAndOpensTheChestWhenClosed) {
  // Two stored keys and the win make three, so the chest is due and its lock shows whether it has
  // been held back.
  RescueWin(5, 3, 2);
  ASSERT_TRUE(Shown<ResultPanel>());
  EXPECT_EQ(PlayerData::StarReward(), 3);
  EXPECT_FALSE(Visible(Result().lockUI)) << "a rescue win waits for the popup before the chest";
  // Checks at 1.15 s and 1.25 s bracket the popup's delay after the win.
  Seconds(1.15);
  EXPECT_FALSE(Shown<GiftPetReward>());
  Seconds(0.1);
  ASSERT_TRUE(Shown<GiftPetReward>());
  GiftPetReward& gift = Gift();
  EXPECT_EQ(TextOf(gift.contentText), "You have a new Pet");
  EXPECT_EQ(TextOf(gift.notNow), "Not Now");
  EXPECT_TRUE(PlayerData::HasSkin(3)) << "the gift is owned from the set-up on";
  EXPECT_TRUE(Visible(gift.buttonEquip));
  EXPECT_TRUE(Visible(gift.handTut));
  EXPECT_FALSE(Visible(gift.buttonWatchAds));
  EXPECT_FALSE(Visible(gift.buttonX)) << "no way to close during the first second";
  EXPECT_EQ(&hud->GetTransform().GetChild(hud->GetTransform().ChildCount() - 1).Owner(), &gift.Owner());
  // The close button's second runs from the popup's opening, not from the win.
  Seconds(1.05);
  ASSERT_TRUE(Visible(gift.buttonX));
  Tap(gift.buttonX);
  EXPECT_FALSE(Shown<GiftPetReward>());
  EXPECT_TRUE(PlayerData::HasSkin(3));
  EXPECT_NE(PlayerData::GetCurrentSkin(), 3) << "closing keeps the gift owned but not worn";
  EXPECT_TRUE(Visible(Result().lockUI)) << "closing the popup opens the chest";
}

// The back key is the popup's close button: it does nothing while that button is not there (the
// first second, the wait after a video), and once it is there it closes the popup and opens the
// chest once, in the gift and the video case alike.
class GiftPetBackTest : public GiftPetTest {
 protected:
  // The release and its frame matter: the helper is called twice in a test, and a key still held
  // would not count as a new press.
  void Escape() {
    auto& input = runtime->GetService<engine::Input>();
    input.InjectKey(engine::KeyCode::Escape, true);
    Frames(1);
    input.InjectKey(engine::KeyCode::Escape, false);
    Frames(1);
  }
  // Runs one way through the popup with the back key. Two keys are stored first, so the win fills
  // the chest and the lock at the end proves that closing opened it. With watch set, the popup has
  // to close by its own timer; otherwise the second back press closes it.
  void CloseByBack(int levelUnlock, bool watch) {
    RescueWin(levelUnlock, 3, 2);
    Seconds(HUDSystem::kPetRewardDelay + 0.05);
    ASSERT_TRUE(Shown<GiftPetReward>());
    GiftPetReward& gift = Gift();
    Escape();
    EXPECT_TRUE(Shown<GiftPetReward>()) << "no close button yet, so the back key waits too";
    Seconds(GiftPetReward::kCloseButtonDelay);
    if (watch) {
      Tap(gift.buttonWatchAds);
      // Watching takes the close button away again, so this press must not cut the wait short.
      Escape();
      EXPECT_TRUE(Shown<GiftPetReward>()) << "after a video the popup closes itself";
      Seconds(GiftPetReward::kWatchCloseDelay + 0.05);
    } else {
      ASSERT_TRUE(Visible(gift.buttonX));
      Escape();
    }
    EXPECT_FALSE(Shown<GiftPetReward>());
    EXPECT_TRUE(Visible(Result().lockUI)) << "closing the popup opens the chest";
    // The lock alone would look the same after two closes, so the events are counted.
    EXPECT_EQ(closes_, 1) << "the popup says it closed once";
  }
  void SetUp() override {
    GiftPetTest::SetUp();
    Vantrel::EventDispatcher::Instance().RegisterListener<EventKey::CloseGiftPet>(this,
                                                                                  &GiftPetBackTest::Closed);
  }
  void TearDown() override {
    // The dispatcher is a singleton that outlives this object. A listener left registered would be
    // called on a destroyed fixture in a later test.
    Vantrel::EventDispatcher::Instance().RemoveListener<EventKey::CloseGiftPet>(this,
                                                                                &GiftPetBackTest::Closed);
    GiftPetTest::TearDown();
  }
  void Closed(const EventKey::CloseGiftPet&) { ++closes_; }
  // GoogleTest builds a new fixture for each test, so the count starts at zero without a reset.
  int closes_ = 0;
};

TEST_F(GiftPetBackTest, OnAGift) { CloseByBack(5, false); }
TEST_F(GiftPetBackTest, OnAVideoPetNotWatched) { CloseByBack(12, false); }
TEST_F(GiftPetBackTest, OnAVideoPetWatched) { CloseByBack(12, true); }

// The finish raises the win and then the pet, as one batch; a session that ends right after them,
// before the popup shows, must keep the gift and the key.
TEST_F(GiftPetTest, AFirstRescueWinEndedAtOnceKeepsItsPetAndKey) {
  PlayerData::SetLevelUnlock(5);
  Boot();
  {
    // The batch ends with this block, before the checks, and no frame runs in between, so the
    // popup cannot have had a part in saving the pet.
    PlayerData::Batch win;
    Win(true);
    Raise(EventKey::PetRescueRewardParam(3));
  }
  EXPECT_TRUE(PlayerData::HasSkin(3));
  // Reads the store itself, since HasSkin could answer from memory.
  EXPECT_NE(store.GetString(PlayerData::kSkinRecord).find("3"), std::string::npos)
      << "stored, not only in memory";
  EXPECT_EQ(store.GetInt(PlayerData::kStarReward), 1);
  // The win raises the unlocked level from 5 to 6, stored together with the pet and the key.
  EXPECT_EQ(store.GetInt(PlayerData::kLevelUnlock), 6);
}

TEST_F(GiftPetTest, TheEquipButtonOfTheGiftOpensTheShopOnThatPetWithoutOpeningTheChest) {
  RescueWin(7, 2, 2);
  // Both delays add up, because the close button's wait begins when the popup shows.
  Seconds(GiftPetReward::kCloseButtonDelay + HUDSystem::kPetRewardDelay + 0.1);
  Tap(Gift().buttonEquip);
  EXPECT_FALSE(Shown<GiftPetReward>());
  ASSERT_TRUE(Shown<ShopPanel>());
  // The shop marks the pet after a delay of its own, so the focus is not there as soon as the
  // panel opens.
  Seconds(ShopSkin::kTutorialDelay + 0.05);
  EXPECT_TRUE(PanelOf<ShopPanel>()->shopSkin->listItems.at(2)->isFocus) << "the shop points at that pet";
  // Three keys are stored, so the chest is ready; the lock stays away because the equip button
  // leads to the shop instead.
  EXPECT_FALSE(Visible(Result().lockUI));
}

TEST_F(GiftPetTest, ALaterRescuePetCostsAVideoAndIsWornAtOnceWhenWatched) {
  RescueWin(12, 4);
  Seconds(HUDSystem::kPetRewardDelay + 0.05);
  GiftPetReward& gift = Gift();
  EXPECT_EQ(TextOf(gift.contentText), "My pet looks so cool!");
  EXPECT_EQ(TextOf(gift.notNow), "Lose it");
  EXPECT_FALSE(PlayerData::HasSkin(4));
  EXPECT_TRUE(Visible(gift.buttonWatchAds));
  EXPECT_FALSE(Visible(gift.buttonEquip));
  Tap(gift.buttonWatchAds);
  EXPECT_TRUE(PlayerData::HasSkin(4)) << "given even though no video could be shown";
  EXPECT_EQ(PlayerData::GetCurrentSkin(), 4);
  EXPECT_FALSE(Visible(gift.buttonWatchAds));
  // Still open 0.1 s before the closing delay ends and gone 0.05 s after it, which pins the
  // popup's own timer.
  Seconds(GiftPetReward::kWatchCloseDelay - 0.1);
  EXPECT_TRUE(Shown<GiftPetReward>());
  Seconds(0.15);
  EXPECT_FALSE(Shown<GiftPetReward>());
}

TEST_F(GiftPetTest, ClosingAVideoPetWithoutWatchingLosesIt) {
  // Level 3 lies below the gift levels used above, so a video is asked for here just as at level
  // 12.
  RescueWin(3, 5);
  Seconds(HUDSystem::kPetRewardDelay + GiftPetReward::kCloseButtonDelay + 0.1);
  EXPECT_EQ(TextOf(Gift().notNow), "Lose it") << "below the first rescue stretch the pet costs a video";
  Tap(Gift().buttonX);
  EXPECT_FALSE(Shown<GiftPetReward>());
  EXPECT_FALSE(PlayerData::HasSkin(5));
}

}  // namespace
