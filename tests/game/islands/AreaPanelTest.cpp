// The islands screen on the real main scene: buying, the earnings' count-down and claim on a set
// device clock, visiting (the level goes) and the ways back (the level comes back), by taps.
#include <algorithm>
#include <limits>
#include <set>

#include "IslandsFixture.h"
#include "engine/gui/Image.h"
#include "engine/gui/Slider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "game/data/ShopHardData.h"
#include "game/ui/popups/EnoughGoldPopup.h"
#include "game/ui/popups/NotEligible.h"
#include "tests/support/BatchWatchStore.h"

namespace {

using islandstest::IslandsTest;
using islandstest::kNow;
using Vantrel::EventKey;

// Adds nothing to the fixture; it gives these tests a suite name of their own. Most tests set up
// PlayerData first, then boot the main scene and open the list, so that the screen is built from
// the data under test.
class AreaPanelTest : public IslandsTest {};

// --- Buying ---

TEST_F(AreaPanelTest, BuyingNeedsTheCoinsAndOneOfThePetsTheIslandNames) {
  // Island 0 is free and names pets 1, 2 and 3; island 1 costs 500 and names pets 5, 6 and 7.
  enum class Popup { None, NotEnoughGold, NotEligible };
  // One purchase attempt: what the player has before the tap, and what must be true one frame
  // after it.
  struct Case {
    const char* name;
    int island;
    int coins;
    std::vector<int> pets;
    bool owned;
    int coinsAfter;
    Popup popup;
  };
  const std::vector<Case> cases = {
      {"exactly enough coins, the last named pet", 1, 500, {7}, true, 0, Popup::None},
      {"more than enough", 1, 2000, {5, 6}, true, 1500, Popup::None},
      {"one coin short", 1, 499, {5}, false, 499, Popup::NotEnoughGold},
      {"no named pet", 1, 900, {4, 8}, false, 900, Popup::NotEligible},
      {"free island with a named pet", 0, 0, {2}, true, 0, Popup::None},
      {"free island without one", 0, 300, {}, false, 300, Popup::NotEligible},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty store, and the reload drops what PlayerData still holds in
    // memory; otherwise an island bought in one case would be owned in the next.
    store.DeleteAll();
    PlayerData::LoadPlayerData();
    for (int pet : c.pets) PlayerData::BuySkin(pet);
    // Set after the pets, so that this exact amount stands when the button is tapped.
    PlayerData::SetCoin(c.coins);
    BootMain();
    OpenFromIngame();
    ItemArea& row = Row(c.island);
    // The island's price picks the button: zero is taken with buttonUnlock, anything else with
    // buttonBuy. Just one of the two groups may show before the tap.
    const bool free = Data(c.island).costArea == 0;
    EXPECT_EQ(Visible(row.groupUnlock), free);
    EXPECT_EQ(Visible(row.groupBuy), !free);
    EXPECT_EQ(Visible(row.hand), free) << "the free island's pointer";
    Tap(free ? row.buttonUnlock : row.buttonBuy);
    Frames(1);
    EXPECT_EQ(PlayerData::HasArea(c.island), c.owned);
    EXPECT_EQ(PlayerData::Coin(), c.coinsAfter);
    EXPECT_EQ(Visible(row.groupVisit), c.owned);
    EXPECT_EQ(Visible(row.groupBuy), !free && !c.owned) << "a price only while for sale";

    // Both popups are checked in every case, so a refusal must show its own popup and not the
    // other, and a purchase must show neither.
    EXPECT_EQ(Shown<EnoughGoldPopup>(), c.popup == Popup::NotEnoughGold);
    EXPECT_EQ(Shown<NotEligible>(), c.popup == Popup::NotEligible);
    if (c.popup == Popup::NotEligible) {
      // substr(8) drops as many characters as "Sprites/" has, because the sprite's name comes
      // without that folder.
      EXPECT_EQ(PanelOf<NotEligible>()->iconPet->GetSprite().Name(), row.areaData.iconPet.path.substr(8))
          << "the popup shows the row's required pet";
    }
    if (c.owned && free) {
      EXPECT_TRUE(Visible(row.hand)) << "the pointer stays until the visit";
    }
  }
}

TEST_F(AreaPanelTest, AnOwnedIslandShowsOnlyItsVisitButtonAndIsNeverPaidForAgain) {
  // Pet 6 is one that island 1 names and 800 coins cover its price of 500, so ownership alone
  // stands in the way of a second payment.
  PlayerData::BuySkin(6);
  OwnIsland(1);
  PlayerData::SetCoin(800);
  BootMain();
  OpenFromIngame();
  ItemArea& row = Row(1);
  EXPECT_TRUE(Visible(row.groupVisit));
  EXPECT_FALSE(Visible(row.groupBuy));
  EXPECT_FALSE(Visible(row.groupUnlock));
  EXPECT_FALSE(Visible(row.needs)) << "an owned island needs no pet";
  EXPECT_TRUE(Visible(Row(2).needs)) << "one for sale does";
  const std::string record = PlayerData::AreasRecordText();
  // Called directly because the buy button is hidden and a tap could not get here. Coins and the
  // saved record must both stay as they were, and no popup may open.
  row.BuyArea();  // a press that reached the row before its refresh
  EXPECT_EQ(PlayerData::Coin(), 800);
  EXPECT_EQ(PlayerData::AreasRecordText(), record);
  EXPECT_FALSE(Shown<EnoughGoldPopup>());
  EXPECT_FALSE(Shown<NotEligible>());
}

// Any one of an island's pets makes it buyable: its row shows each of them in turn, not only one.
TEST_F(AreaPanelTest, AnIslandForSaleShowsEachPetThatQualifies) {
  BootMain();
  OpenFromIngame();
  for (int island = 0; island < 6; ++island) {
    SCOPED_TRACE("island " + std::to_string(island));
    ItemArea& row = Row(island);
    // An owned island asks for no pet, and one with fewer than two has nothing to take turns.
    if (row.isUnlocked || Data(island).petRequirement.size() < 2) continue;
    std::set<std::string> shown;
    // Reads one picture more than there are pets, so three pets give four reads. The set drops the
    // repeat, and the 0.02 s carries each wait just past the change.
    for (size_t i = 0; i <= Data(island).petRequirement.size(); ++i) {
      shown.insert(row.petRequire->GetSprite().Path());
      Seconds(ItemArea::kPetShowSeconds + 0.02);
    }
    std::set<std::string> wanted;
    for (int pet : Data(island).petRequirement)
      wanted.insert(
          ResourcesData::Instance()->ShopData()->skinDatas.skinSprites.at(static_cast<size_t>(pet)).path);
    // A picture is found by its name, wherever the sprite sheet keeps it ("Sprites/atlas#Skins/...").
    for (const std::string& picture : wanted) {
      // Keeps what follows the first slash and looks for it at the end of a shown path:
      // "Sprites/Skins/x" becomes "Skins/x", which also ends "Sprites/atlas#Skins/x".
      const std::string name = picture.substr(picture.find('/') + 1);
      EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& p) {
        return p.size() >= name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0;
      })) << picture;
    }
  }
}

TEST_F(AreaPanelTest, TheListHoldsOneRowPerIslandInIslandOrder) {
  BootMain();
  OpenFromIngame();
  ASSERT_EQ(List().listItems.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Row(i).indexArea, i);
    EXPECT_EQ(Row(i).costArea, static_cast<int>(Data(i).costArea));
    EXPECT_EQ(TextOf(Row(i).costTxt), std::to_string(Row(i).costArea));
  }
  // The rows stand apart inside the screen.
  for (int i = 1; i < 6; ++i) EXPECT_LT(CentreOf(Row(i).Owner()).y, CentreOf(Row(i - 1).Owner()).y - 200.0f);
  // y grows upwards, so the last row is the lowest and the one that could fall off the bottom
  // edge.
  EXPECT_GT(CentreOf(Row(5).Owner()).y, 0.0f);
}

// --- Earnings ---

TEST_F(AreaPanelTest, TheCountDownReadsTheDeviceClock) {
  // The wait is 1800 s, and the text is what remains of it: a claim 1256 s ago leaves 544 s, shown
  // as "09:04". Once nothing remains the text is "0:00" and the claim button shows.
  struct Case {
    const char* name;
    int64_t lastClaim;  // 0 for never
    const char* firstText;
    bool claimable;
  };
  const std::vector<Case> cases = {
      {"never claimed", 0, "0:00", true},
      {"just claimed", kNow, "30:00", false},
      {"claimed 10 minutes ago", kNow - 600, "20:00", false},
      {"599 s left", kNow - 1201, "09:59", false},
      {"544 s left", kNow - 1256, "09:04", false},
      {"the wait is over", kNow - 1800, "0:00", true},
      {"claimed days ago", kNow - 3 * 86400, "0:00", true},
      // A claim time at the bottom of the range (damaged, or a clock once far back): long over.
      {"claimed at the earliest time there is", std::numeric_limits<int64_t>::min(), "0:00", true},
      {"claimed just after it", std::numeric_limits<int64_t>::min() + 1, "0:00", true},
      // The clock was set back an hour after the claim: the wait starts again now, not in 90 min.
      {"clock set back", kNow + 3600, "30:00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    PlayerData::LoadPlayerData();
    PlayerData::BuySkin(2);
    OwnIsland(0);
    // ClaimEarning takes its time from the device clock, so the clock is moved to the claim and
    // then back to kNow before the scene boots. Zero skips the claim altogether, which leaves the
    // island never claimed.
    if (c.lastClaim != 0) {
      DeviceTime::SetFixedUnixTime(c.lastClaim);
      PlayerData::ClaimEarning(0);
      DeviceTime::SetFixedUnixTime(kNow);
    }
    BootMain();
    OpenFromIngame();
    Visit(0);
    AreaPanel& p = Areas();
    EXPECT_EQ(TextOf(p.remainingText), c.firstText);
    EXPECT_EQ(Visible(p.buttonClaim), c.claimable);
    EXPECT_EQ(TextOf(p.coinsText), "20 Coins");
    // Matters for the clock set back: a claim time an hour ahead must have been pulled back to
    // kNow at the latest.
    EXPECT_LE(PlayerData::GetLastTimeEarning(0), kNow) << "no claim time is left in the future";
    if (c.claimable) {
      EXPECT_FLOAT_EQ(p.remainingSlider->Value(), 1.0f);
    } else {
      // The waiting case furthest along has 1256 of 1800 s behind it, about 0.698, so a bar that
      // fills with the time passed stays just under 0.7.
      EXPECT_LT(p.remainingSlider->Value(), 0.7f);
    }
  }
}

TEST_F(AreaPanelTest, TheCountDownEndsOnTheClaimButtonAndAClaimPaysOnceAndRestartsIt) {
  PlayerData::BuySkin(2);
  OwnIsland(0);
  // A claim 1201 s before kNow leaves 599 s to wait.
  DeviceTime::SetFixedUnixTime(kNow - 1201);
  PlayerData::ClaimEarning(0);
  DeviceTime::SetFixedUnixTime(kNow);
  PlayerData::SetCoin(7);
  BootMain();
  OpenFromIngame();
  Visit(0);
  AreaPanel& p = Areas();
  // The device clock stays fixed at kNow meanwhile, so the count has to run down on frame time.
  // About nine seconds are left afterwards.
  Seconds(590.0);
  EXPECT_FALSE(Visible(p.buttonClaim));
  // Frame by frame to the end: the last count is 00:01, then "0:00" with the claim button.
  const double start = runtime->Time();
  std::string before;
  // The text is read before each frame, so at the end it holds the last count shown before the
  // button came up. The 20 s limit turns a count that never ends into a failure instead of an
  // endless loop.
  while (!Visible(p.buttonClaim) && runtime->Time() - start < 20.0) {
    before = TextOf(p.remainingText);
    Frames(1);
  }
  ASSERT_TRUE(Visible(p.buttonClaim));
  EXPECT_EQ(before, "00:01");
  EXPECT_EQ(TextOf(p.remainingText), "0:00");
  // The count runs on frame times added up in single precision: a tenth of a second's drift in ten minutes.
  EXPECT_NEAR(runtime->Time() - start, 599.0 - 590.0 - 2.0 / 60.0, 0.25);
  // Moves the clock on by about the time played, so the new claim time can be told from kNow.
  DeviceTime::SetFixedUnixTime(kNow + 600);
  Tap(p.buttonClaim);
  // 7 coins and the island's 20 make 27.
  EXPECT_EQ(PlayerData::Coin(), 27) << "the island's earn value, once";
  EXPECT_EQ(PlayerData::GetLastTimeEarning(0), kNow + 600);
  EXPECT_FALSE(Visible(p.buttonClaim));
  Frames(1);
  EXPECT_EQ(TextOf(p.remainingText), "30:00");
  Tap(p.buttonClaim);  // hidden now: nothing more
  EXPECT_EQ(PlayerData::Coin(), 27);
}

// The price and the island, the claim time and its coins: each pair reaches the disk in one batch,
// so a crash between the two writes can neither lose the coins nor pay twice.
TEST_F(AreaPanelTest, ABuyAndAClaimEachReachTheDiskAsOneChange) {
  PlayerData::BuySkin(5);
  PlayerData::BuySkin(2);
  OwnIsland(0);
  DeviceTime::SetFixedUnixTime(kNow - 3600);
  PlayerData::ClaimEarning(0);
  DeviceTime::SetFixedUnixTime(kNow);
  PlayerData::SetCoin(600);
  BootMain();
  OpenFromIngame();
  testsupport::BatchWatchStore watch(store);
  // Put in only after the set-up and the boot, so that their writes are not counted with the
  // purchase.
  PlayerData::SetStore(&watch);
  Tap(Row(1).buttonBuy);
  Frames(1);
  EXPECT_TRUE(PlayerData::HasArea(1));
  EXPECT_GE(watch.writes.size(), 2u) << "the coins and the island";
  // Loose().front() is evaluated only when the check fails, which means that the list has an
  // entry; on an empty list it would be undefined.
  EXPECT_TRUE(watch.Loose().empty()) << "written outside the batch: " << watch.Loose().front();
  EXPECT_EQ(watch.batches, 1);

  // Starts the count afresh for the claim. The visit comes after it, so the visit may not write
  // outside the batch or add a batch of its own either.
  watch.Clear();
  Visit(0);
  AreaPanel& p = Areas();
  Frames(2);
  ASSERT_TRUE(Visible(p.buttonClaim));
  Tap(p.buttonClaim);
  EXPECT_EQ(PlayerData::GetLastTimeEarning(0), kNow);
  EXPECT_GE(watch.writes.size(), 2u) << "the claim time and the coins";
  EXPECT_TRUE(watch.Loose().empty()) << "written outside the batch: " << watch.Loose().front();
  EXPECT_EQ(watch.batches, 1);
  // PlayerData holds a pointer to the local watch, so it must go back to the fixture's store
  // before the watch is destroyed.
  PlayerData::SetStore(&store);
}

TEST_F(AreaPanelTest, AClaimSaturatesTheCoinsAndPaysTheSameAfterThreeDays) {
  PlayerData::BuySkin(2);
  OwnIsland(0);
  DeviceTime::SetFixedUnixTime(kNow - 3 * 86400);
  PlayerData::ClaimEarning(0);
  DeviceTime::SetFixedUnixTime(kNow);
  // Five below the largest int: adding the island's 20 would overflow, so the total has to stop at
  // the maximum.
  PlayerData::SetCoin(std::numeric_limits<int>::max() - 5);
  BootMain();
  OpenFromIngame();
  Visit(0);
  Tap(Areas().buttonClaim);
  EXPECT_EQ(PlayerData::Coin(), std::numeric_limits<int>::max());
}

TEST_F(AreaPanelTest, TheFirstIslandsLessonCuesTheCameraPointsAtClaimAndPopsUpAfterIt) {
  // Pet 1 is one that island 0 names, and the island is not owned yet. The test takes it through
  // the unlock button, as a new player would, and the visit then starts the lesson.
  PlayerData::BuySkin(1);
  BootMain();
  OpenFromIngame();
  Tap(Row(0).buttonUnlock);
  Visit(0);
  AreaPanel& p = Areas();
  AreaCamera& camera = *IslandCamera().GetComponent<AreaCamera>();
  EXPECT_TRUE(camera.lockRotate) << "the tutorial cue locks the camera";
  EXPECT_TRUE(Visible(p.effectTut));
  EXPECT_TRUE(Visible(p.handTut3));
  EXPECT_FALSE(Visible(Row(0).hand)) << "the row's pointer goes with the visit";
  Tap(p.buttonClaim);
  EXPECT_FALSE(Visible(p.handTut3));
  EXPECT_FALSE(Visible(p.popupTut));
  // The popup comes with a delay: it is still hidden right after the claim and must be there 0.6 s
  // later.
  Seconds(0.6);
  ASSERT_TRUE(Visible(p.popupTut));
  Tap(p.buttonTutOk);
  EXPECT_FALSE(Visible(p.popupTut));
  // With the 0.6 s above, more than five seconds have passed since the visit gave the cue.
  Seconds(5.0);
  EXPECT_FALSE(camera.lockRotate) << "unlocked five seconds after the cue";
}

TEST_F(AreaPanelTest, AnIslandPastTheSixClaimTimesCannotBeClaimedAndBreaksNothing) {
  BootMain();
  OpenFromIngame();
  AreasHardData::AreaData data = Data(5);
  // The list has rows 0 to 5 only, so the event is raised by hand with index 6 and island 5's
  // data.
  Raise(EventKey::VisitArea(6, data));
  Frames(1);
  AreaPanel& p = Areas();
  EXPECT_FALSE(Visible(p.buttonClaim));
  // The bad index is reported in the log, and the panel must stay usable: the back button below
  // still leads to the list.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "island 6"));
  Tap(p.buttonBack);
  EXPECT_TRUE(Visible(p.AreasContent));
}

// --- Visiting and the ways back ---

TEST_F(AreaPanelTest, AVisitUnloadsTheLevelAndShowsTheIslandWithTheOwnedPets) {
  // Island 0 names pets 1, 2 and 3; only 2 and 3 are owned.
  PlayerData::BuySkin(2);
  // Pet 1 is left out on purpose, so that one of the island's pets has to stay hidden.
  PlayerData::BuySkin(3);
  OwnIsland(0);
  BootMain();
  ASSERT_EQ(LevelScenes().size(), 1u);
  EXPECT_FALSE(Island(0).ActiveSelf());
  EXPECT_FALSE(IslandCamera().ActiveSelf());
  OpenFromIngame();
  EXPECT_TRUE(Shown<AreaPanel>());
  EXPECT_FALSE(Shown<IngamePanel>());
  EXPECT_EQ(LevelScenes().size(), 1u) << "only a visit unloads the level";
  Visit(0);
  EXPECT_TRUE(LevelScenes().empty());
  EXPECT_TRUE(Island(0).ActiveInHierarchy());
  EXPECT_TRUE(IslandCamera().ActiveInHierarchy());
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(Island(i).ActiveSelf()) << i;
  // listPet follows the order of the island's pet list: entry 0 is pet 1, not owned, and entries 1
  // and 2 are pets 2 and 3.
  auto& pets = Island(0).GetComponent<IsLandManager>()->listPet;
  ASSERT_EQ(pets.size(), 3u);
  EXPECT_FALSE(pets[0]->ActiveSelf());
  EXPECT_TRUE(pets[1]->ActiveInHierarchy());
  EXPECT_TRUE(pets[2]->ActiveInHierarchy());
  EXPECT_TRUE(Visible(Areas().VisitContent));
  EXPECT_FALSE(Visible(Areas().AreasContent));
  // Being active is not enough: the island's camera must also be the one that the runtime draws
  // with.
  EXPECT_EQ(engine::Camera::Drawing(*runtime), IslandCamera().GetComponent<engine::Camera>());
  // The pets walk between the island's spots, pausing at each.
  const engine::Vec3 start = pets[1]->GetTransform().Position();
  float farthest = 0.0f;
  bool walked = false, idled = false;
  auto* anim = pets[1]->GetComponent<engine::Animator>();
  // Samples ten seconds in steps of 0.25 s. Both flags only ever turn on, so one sample in motion
  // and one at rest are enough, whatever their order.
  for (int i = 0; i < 40; ++i) {
    Seconds(0.25);
    // Keeps the greatest distance, because a pet that has walked back to its start would look as
    // if it had never moved.
    farthest = std::max(farthest, glm::distance(pets[1]->GetTransform().Position(), start));
    walked = walked || anim->GetFloat("MoveSpeed") > 0.0f;
    idled = idled || anim->GetFloat("MoveSpeed") == 0.0f;
  }
  EXPECT_GT(farthest, 1.0f);
  EXPECT_TRUE(walked);
  EXPECT_TRUE(idled);
  EXPECT_LT(glm::distance(pets[1]->GetTransform().Position(), Island(0).GetTransform().Position()), 6.0f)
      << "still on its island";
}

TEST_F(AreaPanelTest, BackLeavesTheIslandForTheListAndHomeBringsTheLevelBack) {
  PlayerData::BuySkin(2);
  OwnIsland(0);
  BootMain();
  OpenFromIngame();
  Visit(0);
  Tap(Areas().buttonBack);
  Frames(1);
  EXPECT_TRUE(Visible(Areas().AreasContent));
  EXPECT_FALSE(Island(0).ActiveSelf());
  EXPECT_FALSE(IslandCamera().ActiveSelf());
  // Going back to the list does not bring the level back; it stays unloaded until the home button.
  // The second visit therefore starts without a level.
  EXPECT_TRUE(LevelScenes().empty());
  Visit(0);
  Tap(Areas().buttonHome);
  Frames(2);
  EXPECT_FALSE(Shown<AreaPanel>());
  EXPECT_TRUE(Shown<IngamePanel>());
  EXPECT_EQ(LevelScenes().size(), 1u) << "the level is loaded again";
  EXPECT_FALSE(Island(0).ActiveSelf()) << "the island does not stay over the level";
  EXPECT_FALSE(IslandCamera().ActiveSelf());
  // The island's camera must have given up drawing too, or the reloaded level would not be seen.
  EXPECT_NE(engine::Camera::Drawing(*runtime), IslandCamera().GetComponent<engine::Camera>());
}

TEST_F(AreaPanelTest, EveryWayOutLeavesAScreenWithWorkingButtonsAndALevel) {
  PlayerData::BuySkin(2);
  OwnIsland(0);
  // Where the islands screen is opened from, and the way it is left. Every pairing must end on the
  // in-game screen with one level loaded.
  enum class From { Ingame, Home };
  enum class Out { Home, EscapeFromList, VisitThenHome, VisitThenEscapeTwice };
  struct Case {
    const char* name;
    From from;
    Out out;
  };
  const std::vector<Case> cases = {
      {"in-game, home", From::Ingame, Out::Home},
      {"in-game, back key", From::Ingame, Out::EscapeFromList},
      {"in-game, visit, home", From::Ingame, Out::VisitThenHome},
      {"in-game, visit, back key twice", From::Ingame, Out::VisitThenEscapeTwice},
      {"home screen, home", From::Home, Out::Home},
      {"home screen, back key", From::Home, Out::EscapeFromList},
      {"home screen, visit, home", From::Home, Out::VisitThenHome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boots anew for each case but keeps the saved data, since island 0 must stay owned for the
    // visits.
    BootMain();
    // Remembered before the screen opens, to tell a level that stayed from one that was loaded
    // again.
    const engine::Scene* level = runtime->GetSceneByName(LevelScenes().at(0));
    if (c.from == From::Ingame)
      OpenFromIngame();
    else
      OpenFromHome();
    ASSERT_TRUE(Shown<AreaPanel>());
    switch (c.out) {
      case Out::Home:
        Tap(Areas().buttonHome);
        break;
      case Out::EscapeFromList:
        Key(engine::KeyCode::Escape);
        break;
      case Out::VisitThenHome:
        Visit(0);
        Tap(Areas().buttonHome);
        break;
      case Out::VisitThenEscapeTwice:
        Visit(0);
        Key(engine::KeyCode::Escape);
        EXPECT_TRUE(Visible(Areas().AreasContent)) << "the back key steps back to the list first";
        // The second press, now on the list, closes the screen.
        Key(engine::KeyCode::Escape);
        break;
    }
    Frames(2);
    EXPECT_FALSE(Shown<AreaPanel>());
    // Also holds for the cases that came from the home screen: they end in-game and not where they
    // started.
    EXPECT_TRUE(Shown<IngamePanel>());
    EXPECT_TRUE(SomeScreenShown());
    ASSERT_EQ(LevelScenes().size(), 1u) << "the in-game screen has its level";
    // The address is compared only when there was no visit. A visit unloads that scene, so the old
    // pointer says nothing about the level loaded after it.
    if (c.from == From::Ingame && (c.out == Out::Home || c.out == Out::EscapeFromList)) {
      EXPECT_EQ(runtime->GetSceneByName(LevelScenes().at(0)), level) << "no visit: the same level stays";
    }
    EXPECT_FALSE(IslandCamera().ActiveSelf());
    // And the in-game screen's buttons still work: the islands open again.
    OpenFromIngame();
    // Reopening proves more than visibility: the in-game button takes taps, and the panel starts
    // on its list again even if it was left during a visit.
    EXPECT_TRUE(Shown<AreaPanel>());
    EXPECT_TRUE(Visible(Areas().AreasContent));
  }
}

}  // namespace
