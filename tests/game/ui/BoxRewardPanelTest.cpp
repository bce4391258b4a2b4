// The box reward screen through taps on its real template: the key sets, the seeded prize draws
// with the pet held back during the first set, the pet prize, the key flights and the ways out.
#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/gui/Image.h"
#include "engine/input/Input.h"
#include "game/data/ShopHardData.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/rewards/BoxRewardPanel.h"
#include "game/ui/rewards/ItemReward.h"
#include "game/ui/rewards/NewPetPopup.h"
#include "tests/support/BatchWatchStore.h"

namespace {

using Vantrel::EventKey;

// The full time from a tap to the chest opening: the key travels, then shrinks at the chest. Tests
// wait slightly longer so that the frame in which it lands has run.
constexpr double kFlight = BoxRewardPanel::kKeyMoveTime + BoxRewardPanel::kKeyShrinkTime;

class BoxRewardPanelTest : public uitest::UiTest {
 protected:
  // The screen over a finished level, as the result screen opens it.
  BoxRewardPanel& Open(uint64_t seed = 1) {
    Boot();
    runtime->Rng().SetSeed(seed);
    hud->ShowBoxReward();
    Frames(1);
    BoxRewardPanel* box = PanelOf<BoxRewardPanel>();
    if (!box) throw std::runtime_error("no box reward panel");
    return *box;
  }
  ItemReward& Chest(BoxRewardPanel& box, size_t i) { return box.listItems.at(i).Checked(); }
  // Taps the chest and lets its key land.
  void OpenChest(BoxRewardPanel& box, size_t i) {
    Tap(Chest(box, i).btn);
    Seconds(kFlight + 0.05);
  }
  // Lets a new-pet popup come, and closes it with its OK.
  void DismissNewPet() {
    Seconds(HUDSystem::kNewPetDelay + 0.05);
    if (Shown<NewPetPopup>()) Tap(PanelOf<NewPetPopup>()->button);
  }
  int ShownKeys(BoxRewardPanel& box) {
    return static_cast<int>(
        std::count_if(box.listKeys.begin(), box.listKeys.end(), [](const auto& k) { return Visible(k); }));
  }
  // The prizes drawn so far: what left the pool.
  std::vector<int> Drawn(BoxRewardPanel& box) {
    std::vector<int> left = box.listReward, drawn;
    for (int v : box.rewards) {
      auto it = std::find(left.begin(), left.end(), v);
      if (it != left.end())
        left.erase(it);
      else
        drawn.push_back(v);
    }
    return drawn;
  }
};

TEST_F(BoxRewardPanelTest, AShowingStartsWithThreeKeysAndOneClosedChestPerPoolEntry) {
  BoxRewardPanel& box = Open();
  ASSERT_FALSE(box.rewards.empty());
  EXPECT_EQ(box.rewards.back(), BoxRewardPanel::kPetPrize) << "the pet is the last prize of the pool";
  EXPECT_EQ(box.listItems.size(), box.rewards.size());
  EXPECT_EQ(ShownKeys(box), 3);
  EXPECT_FALSE(Visible(box.buttonGet));
  EXPECT_FALSE(Visible(box.buttonLoseIt));
  for (size_t i = 0; i < box.listItems.size(); ++i) {
    EXPECT_TRUE(Visible(Chest(box, i).chest)) << i;
    EXPECT_FALSE(Visible(Chest(box, i).coin)) << i;
  }
  // The last child is drawn on top of its siblings.
  EXPECT_EQ(&hud->GetTransform().GetChild(hud->GetTransform().ChildCount() - 1).Owner(), &box.Owner())
      << "drawn over the other screens";
}

// The screen stands over the result screen and the level's own: nothing of theirs (a title, a
// price, a button) may show through between the chests.
TEST_F(BoxRewardPanelTest, NothingOfTheScreensBelowShowsThrough) {
  BoxRewardPanel& box = Open();
  runtime->GetService<engine::GuiSystem>().UpdateLayout();
  std::vector<engine::GuiRect> covers;
  for (engine::Image* image : box.Owner().GetComponentsInChildren<engine::Image>()) {
    if (!image->Owner().ActiveInHierarchy() || image->GetColor().a < 1.0f) continue;
    covers.push_back(image->Owner().GetComponent<engine::RectTransform>()->ScreenRect());
  }
  int below = 0;
  for (engine::Text* text : runtime->FindObjectsOfType<engine::Text>()) {
    if (!text->Owner().ActiveInHierarchy() || text->Owner().GetComponentInParent<BoxRewardPanel>()) continue;
    ++below;
    const engine::GuiRect r = text->Owner().GetComponent<engine::RectTransform>()->ScreenRect();
    const bool covered = std::any_of(covers.begin(), covers.end(), [&](const engine::GuiRect& c) {
      return c.x <= r.x && c.y <= r.y && c.x + c.width >= r.x + r.width && c.y + c.height >= r.y + r.height;
    });
    EXPECT_TRUE(covered) << "'" << text->GetText() << "' shows through";
  }
  EXPECT_GT(below, 0) << "the level's screen stands below";
}

TEST_F(BoxRewardPanelTest, ATapSpendsAKeyThatFliesToTheChestAndPaysItsCoins) {
  BoxRewardPanel& box = Open(7);
  ItemReward& chest = Chest(box, 4);
  Tap(chest.btn);
  EXPECT_EQ(box.countKeys, 2);
  EXPECT_EQ(ShownKeys(box), 3) << "the key stays shown while it flies";
  EXPECT_FALSE(chest.hasOpen);
  // Just past the travel and still within the shrink. The next wait brings the total to `kFlight`
  // plus 0.02 s, when the chest has to be open.
  Seconds(BoxRewardPanel::kKeyMoveTime + 0.02);
  EXPECT_FALSE(chest.hasOpen) << "the key is bursting at the chest";
  Seconds(BoxRewardPanel::kKeyShrinkTime);
  ASSERT_TRUE(chest.hasOpen);
  EXPECT_EQ(ShownKeys(box), 2);
  const std::vector<int> drawn = Drawn(box);
  ASSERT_EQ(drawn.size(), 1u);
  // Holds because the player starts without coins and the first set holds the pet back, so the
  // drawn value is an amount of coins.
  EXPECT_EQ(PlayerData::Coin(), drawn[0]);
  EXPECT_EQ(TextOf(chest.coinValue), std::to_string(drawn[0]));
  EXPECT_TRUE(Visible(chest.coin));
  EXPECT_FALSE(Visible(chest.chest));

  Tap(chest.btn);
  Seconds(kFlight + 0.05);
  EXPECT_EQ(box.countKeys, 2) << "an open chest takes no key";
}

TEST_F(BoxRewardPanelTest, ASecondTapDuringTheKeyFlightSpendsNoSecondKey) {
  BoxRewardPanel& box = Open();
  Tap(Chest(box, 0).btn);
  Seconds(0.1);
  // The chest has been tapped but is not open yet, so its `hasOpen` flag alone would not turn this
  // tap away.
  Tap(Chest(box, 0).btn);
  EXPECT_EQ(box.countKeys, 2);
  Seconds(kFlight);
  EXPECT_EQ(Drawn(box).size(), 1u);
  EXPECT_EQ(ShownKeys(box), 2);
}

TEST_F(BoxRewardPanelTest, QuickTapsOnThreeChestsFlyThreeKeysAtOnce) {
  BoxRewardPanel& box = Open();
  for (size_t i = 0; i < 3; ++i) Tap(Chest(box, i).btn);
  // Keys are spent at the tap and not at the landing, so the count is already zero while all three
  // flights are still running.
  EXPECT_EQ(box.countKeys, 0);
  EXPECT_EQ(box.FlightsUnderWay(), 3);
  EXPECT_FALSE(Visible(box.buttonGet)) << "the offer waits for the keys to land";
  Seconds(kFlight + 0.05);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Chest(box, i).hasOpen) << i;
  EXPECT_EQ(ShownKeys(box), 0);
  EXPECT_TRUE(Visible(box.buttonGet));
}

// Over many seeds the first set never draws the held-back pet; later sets can.
TEST_F(BoxRewardPanelTest, ThePetIsHeldBackDuringTheFirstSetOfKeysOnly) {
  int petInLaterSets = 0;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    BoxRewardPanel& box = Open(seed);
    for (size_t i = 0; i < 3; ++i) OpenChest(box, i);
    std::vector<int> drawn = Drawn(box);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), BoxRewardPanel::kPetPrize), 0) << "seed " << seed;
    for (int set = 2; set <= 3; ++set) {
      Tap(box.buttonGet);
      // Chests are taken in order, three to a set: set 2 opens 3 to 5 and set 3 opens 6 to 8.
      for (size_t i = 3 * (set - 1); i < 3u * set; ++i) {
        OpenChest(box, i);
        DismissNewPet();  // the pet's popup comes over the chests
      }
    }
    drawn = Drawn(box);
    EXPECT_EQ(drawn.size(), box.rewards.size()) << "nine keys open the nine chests";
    // All nine prizes are out by now and the first three held no pet, so each seed adds exactly
    // one and 24 seeds give 24.
    petInLaterSets += static_cast<int>(std::count(drawn.begin(), drawn.end(), BoxRewardPanel::kPetPrize));
  }
  EXPECT_EQ(petInLaterSets, 24) << "with nine keys every prize comes out, the pet included";
}

// The hold-back gives way when the pet is all that remains, since the chest would otherwise have
// nothing to give.
TEST_F(BoxRewardPanelTest, TheOnlyPrizeLeftCanBeDrawnInTheFirstSet) {
  BoxRewardPanel& box = Open();
  box.rewards = {BoxRewardPanel::kPetPrize};
  // Has to follow the change to `rewards`: it refills `listReward`, the pool the draws take from,
  // and `Drawn` compares the two.
  box.InitRewards();
  Frames(1);
  OpenChest(box, 0);
  EXPECT_EQ(Drawn(box), std::vector<int>{BoxRewardPanel::kPetPrize});
}

// The pet prize: an unowned pet is given and worn with its popup; an owned one pays 500 coins.
TEST_F(BoxRewardPanelTest, ThePetPrizeGivesAndEquipsAnUnownedPetOrPaysFiveHundred) {
  struct Case {
    const char* name;
    bool ownAll;
  };
  for (const Case& c : {Case{"unowned", false}, Case{"all owned", true}}) {
    SCOPED_TRACE(c.name);
    BoxRewardPanel& box = Open(5);
    const int pets = static_cast<int>(box.shop->skinDatas.skinSprites.size());
    ASSERT_EQ(pets, 28);
    if (c.ownAll)
      for (int i = 0; i < pets; ++i) PlayerData::BuySkin(i);
    box.rewards = {BoxRewardPanel::kPetPrize, 50};
    box.InitRewards();
    box.countOpen = 2;  // past the first set the pet can be drawn
    const int coinsBefore = PlayerData::Coin();
    int newPetEvents = 0;
    struct Counter {
      int* n;
      void On(const EventKey::NewPetPopup&) { ++*n; }
    } counter{&newPetEvents};
    Vantrel::EventDispatcher::Instance().RegisterListener<EventKey::NewPetPopup>(&counter, &Counter::On);
    OpenChest(box, 0);
    OpenChest(box, 1);
    Vantrel::EventDispatcher::Instance().RemoveListener<EventKey::NewPetPopup>(&counter, &Counter::On);
    EXPECT_EQ(PlayerData::Coin() - coinsBefore, c.ownAll ? 550 : 50);
    if (c.ownAll) {
      EXPECT_EQ(newPetEvents, 0);
      const bool first = TextOf(Chest(box, 0).coinValue) == "500";
      EXPECT_EQ(TextOf(Chest(box, first ? 0 : 1).coinValue), "500");
      EXPECT_EQ(Chest(box, first ? 0 : 1).rewardType, BoxRewardPanel::RewardType::Coin);
    } else {
      const bool first = Chest(box, 0).rewardType == BoxRewardPanel::RewardType::Skin;
      ItemReward& chest = Chest(box, first ? 0 : 1);
      ASSERT_EQ(chest.rewardType, BoxRewardPanel::RewardType::Skin);
      const int pet = PlayerData::GetCurrentSkin();
      EXPECT_NE(pet, 0) << "the new pet is worn";
      EXPECT_EQ(
          store.GetString(PlayerData::kSkinRecord, ""),
          "{\"listSkinsID\":[0," + std::to_string(pet) + "],\"currentSkin\":" + std::to_string(pet) + "}");
      EXPECT_EQ(newPetEvents, 1);
      EXPECT_TRUE(Visible(chest.skin));
      EXPECT_FALSE(Visible(chest.coin));
      Seconds(HUDSystem::kNewPetDelay + 0.05);
      EXPECT_TRUE(Shown<NewPetPopup>());
    }
  }
}

// The result screen's stored keys are spent by the chests they open, each in the batch of its
// prize: a session that ends at any moment keeps either the key or the prize. Keys of later sets
// come from videos and spend nothing stored.
TEST_F(BoxRewardPanelTest, EachChestOfTheFirstSetSpendsAStoredKeyInTheBatchOfItsPrize) {
  testsupport::BatchWatchStore watch(store);
  PlayerData::SetStore(&watch);
  PlayerData::SetStarReward(4);  // one key more than a chest takes, from a session cut short
  BoxRewardPanel& box = Open();
  EXPECT_EQ(PlayerData::StarReward(), 4) << "showing the screen spends nothing";
  for (size_t i = 0; i < 3; ++i) {
    watch.writes.clear();
    const int batchesBefore = watch.batches;
    OpenChest(box, i);
    DismissNewPet();
    EXPECT_EQ(PlayerData::StarReward(), 3 - static_cast<int>(i));
    EXPECT_TRUE(watch.Loose().empty()) << watch.Loose().front() << " was written outside a batch";
    EXPECT_EQ(watch.batches, batchesBefore + 1) << "the key and the prize are one batch";
  }
  Tap(box.buttonGet);
  OpenChest(box, 3);
  EXPECT_EQ(PlayerData::StarReward(), 1) << "a video's key spends no stored one";
  PlayerData::SetStore(&store);
}

TEST_F(BoxRewardPanelTest, KeysOutOffersMoreKeysAtOnceAndGivingUpTwoSecondsLater) {
  BoxRewardPanel& box = Open();
  for (size_t i = 0; i < 3; ++i) OpenChest(box, i);
  EXPECT_TRUE(Visible(box.buttonGet));
  EXPECT_FALSE(Visible(box.buttonLoseIt));
  Tap(Chest(box, 5).btn);
  EXPECT_FALSE(Chest(box, 5).isOpening) << "no key, no opening";
  EXPECT_EQ(box.countKeys, 0);
  // `OpenChest` has already let about 0.05 s pass since the last key landed. With the two-second
  // delay this checks at about 1.8 s, and the next wait reaches the full delay.
  Seconds(BoxRewardPanel::kLoseItDelay - 0.25);
  EXPECT_FALSE(Visible(box.buttonLoseIt));
  Seconds(0.2);
  EXPECT_TRUE(Visible(box.buttonLoseIt));

  Tap(box.buttonLoseIt);
  Frames(1);
  EXPECT_FALSE(Shown<BoxRewardPanel>());
  EXPECT_TRUE(Shown<IngamePanel>()) << "the screen below is back with its buttons";
}

TEST_F(BoxRewardPanelTest, MoreKeysCancelsThePendingGiveUpAndTheThirdSetClosesTheScreen) {
  BoxRewardPanel& box = Open();
  for (int set = 1; set <= 3; ++set) {
    for (size_t i = 3 * (set - 1); i < 3u * set; ++i) OpenChest(box, i);
    if (set == 3) break;
    // A new-pet popup would lie over the screen and take the tap meant for `buttonGet`.
    DismissNewPet();
    Tap(box.buttonGet);
    EXPECT_EQ(box.countKeys, 3);
    EXPECT_EQ(box.countOpen, set + 1);
    EXPECT_EQ(ShownKeys(box), 3);
    EXPECT_FALSE(Visible(box.buttonGet));
    Seconds(1.5);
    EXPECT_FALSE(Visible(box.buttonLoseIt)) << "the give-up call was cancelled";
  }
  EXPECT_FALSE(Visible(box.buttonGet)) << "no fourth set";
  EXPECT_FALSE(Visible(box.buttonLoseIt));
  EXPECT_TRUE(Shown<BoxRewardPanel>());
  // About 0.05 s has passed since the last landing, so with a one-second delay this looks at about
  // 0.9 s, and the wait after it ends at about 1.05 s.
  Seconds(BoxRewardPanel::kCloseDelay - 0.15);
  EXPECT_TRUE(Shown<BoxRewardPanel>());
  Seconds(0.15);
  EXPECT_FALSE(Shown<BoxRewardPanel>());

  // The same panel object is shown again, so `box` is still the right reference and everything the
  // last showing used up has to be restored: keys, set number, pool and chests.
  hud->ShowBoxReward();
  Frames(1);
  EXPECT_EQ(box.countKeys, 3);
  EXPECT_EQ(box.countOpen, 1);
  EXPECT_EQ(box.listReward, box.rewards);
  for (size_t i = 0; i < box.listItems.size(); ++i) EXPECT_FALSE(Chest(box, i).hasOpen) << i;
}

// Fewer chests than keys: with every chest open the screen goes a second after the last prize,
// rather than offering keys for nothing or staying with no way out.
TEST_F(BoxRewardPanelTest, WithEveryChestOpenTheScreenClosesASecondLater) {
  BoxRewardPanel& box = Open();
  box.rewards = {50, 100};
  box.InitRewards();
  OpenChest(box, 0);
  EXPECT_FALSE(Visible(box.buttonGet));
  OpenChest(box, 1);
  // Two of the three keys went on the two chests. The leftover key must not keep the screen open.
  EXPECT_EQ(box.countKeys, 1);
  EXPECT_FALSE(Visible(box.buttonGet)) << "nothing left to open";
  Seconds(BoxRewardPanel::kCloseDelay - 0.15);
  EXPECT_TRUE(Shown<BoxRewardPanel>());
  Seconds(0.2);
  EXPECT_FALSE(Shown<BoxRewardPanel>());
  EXPECT_TRUE(Shown<IngamePanel>());
  // Both prizes are out, 50 + 100, so the total does not depend on the order of the draws.
  EXPECT_EQ(PlayerData::Coin(), 150);
}

// The back key leaves the screen without throwing keys away: those unspent open closed chests and
// pay their prizes, and the screen goes a second after the last one; with no key left it is the
// give-up the screen offers.
TEST_F(BoxRewardPanelTest, EscapeSpendsTheKeysLeftBeforeItLeaves) {
  struct Case {
    const char* what;
    size_t openedFirst;  // chests opened by taps before the back key
  };
  for (const Case& c : {Case{"three keys unspent", 0}, Case{"two keys unspent", 1}, Case{"no key left", 3}}) {
    SCOPED_TRACE(c.what);
    PlayerData::SetCoin(0);
    BoxRewardPanel& box = Open();
    for (size_t i = 0; i < c.openedFirst; ++i) OpenChest(box, i);
    const int paidByTaps = PlayerData::Coin();
    runtime->GetService<engine::Input>().InjectKey(engine::KeyCode::Escape, true);
    Frames(1);
    runtime->GetService<engine::Input>().InjectKey(engine::KeyCode::Escape, false);
    if (c.openedFirst < 3) {
      EXPECT_TRUE(Shown<BoxRewardPanel>()) << "the keys fly first";
      EXPECT_FALSE(Visible(box.buttonGet));
      Seconds(kFlight + 0.05);
      EXPECT_TRUE(Shown<BoxRewardPanel>()) << "the prizes are shown for a moment";
      Seconds(BoxRewardPanel::kCloseDelay);
    } else {
      Frames(1);
    }
    EXPECT_FALSE(Shown<BoxRewardPanel>());
    EXPECT_TRUE(Shown<IngamePanel>());
    int open = 0;
    for (size_t i = 0; i < box.listItems.size(); ++i) open += Chest(box, i).hasOpen ? 1 : 0;
    EXPECT_EQ(open, 3) << "every key of the set was spent";
    int drawnCoins = 0;
    for (int v : Drawn(box)) drawnCoins += v;
    EXPECT_EQ(PlayerData::Coin(), drawnCoins) << "each prize paid once";
    if (c.openedFirst < 3) {
      EXPECT_GT(PlayerData::Coin(), paidByTaps);
    }
  }
}

TEST_F(BoxRewardPanelTest, FlyingCoinsLeaveTheChestAndLandHidden) {
  BoxRewardPanel& box = Open();
  OpenChest(box, 2);
  int shown = 0;
  for (size_t j = 10; j < 15; ++j) shown += Visible(&box.coinsTrans.at(j)->Owner()) ? 1 : 0;
  EXPECT_EQ(shown, 5) << "five coins belong to chest 2";
  Seconds(BoxRewardPanel::kCoinMaxDelay + BoxRewardPanel::kCoinFlightTime + BoxRewardPanel::kCoinLandTime +
          0.1);
  for (size_t j = 10; j < 15; ++j) EXPECT_FALSE(Visible(&box.coinsTrans.at(j)->Owner())) << j;
}

}  // namespace
