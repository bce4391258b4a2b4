// The shop through taps and drags on its real template: buying with enough and too few coins,
// claiming, equipping with the stored "SK" and "CD" records, the preview, the tutorial from the
// gift-pet popup, the page carousels, and the ways back to home or the level.
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/gui/Image.h"
#include "engine/gui/Scrollbar.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "game/data/ShopHardData.h"
#include "game/ui/ingame/HomePanel.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/popups/EnoughGoldPopup.h"
#include "game/ui/result/ResultPanel.h"
#include "game/ui/rewards/GiftPetReward.h"
#include "game/ui/shop/ShopPanel.h"
#include "game/ui/shop/ShopSkin.h"
#include "game/ui/shop/ShopTrails.h"
#include "game/ui/widgets/PageSwiper.h"
#include "game/ui/widgets/Swipe.h"
#include "tests/support/BatchWatchStore.h"

namespace {

using Vantrel::EventKey;

// There is no boot in SetUp: a case may first write coins, skins or levels into the player record
// and then open the shop, which reads them as it comes up.
class ShopPanelTest : public uitest::UiTest {
 protected:
  // Callers get a reference, so a shop that was never made ends the case with an exception instead
  // of a null pointer.
  ShopPanel& Shop() {
    ShopPanel* shop = PanelOf<ShopPanel>();
    if (!shop) throw std::runtime_error("no shop");
    return *shop;
  }
  ShopSkin& Skins() { return Shop().shopSkin.Checked(); }
  ShopTrails& Trails() { return Shop().shopTrails.Checked(); }
  // The card's place in the list is its item id, and at() throws for an id past the end.
  ItemShop& SkinCard(size_t id) { return Skins().listItems.at(id).Checked(); }
  ItemShop& TrailCard(size_t id) { return Trails().listItems.at(id).Checked(); }

  ShopPanel& OpenFromGame() {
    Boot();
    Tap(PanelOf<IngamePanel>()->buttonShop);
    Frames(1);
    return Shop();
  }
  // Goes through the home screen, because the shop remembers where it was opened from and closes
  // back to that screen.
  ShopPanel& OpenFromHome() {
    Boot();
    Tap(PanelOf<IngamePanel>()->buttonHome);
    Frames(1);
    Tap(PanelOf<HomePanel>()->buttonShop);
    Frames(1);
    return Shop();
  }
  // Shows the skin page that holds card `id` at once.
  void ShowPageOf(int id) {
    PageSwiper& swiper = Skins().pageSwiper.Checked();
    // PageOf counts pages from 1, as the swiper's currentPage does. The jump skips the glide, so a
    // tap can follow after one frame.
    swiper.JumpToPage(Skins().PageOf(id));
    Frames(1);
  }
  void OpenTrails() {
    Tap(Shop().buttonShop.at(1));
    Frames(2);
  }
  // Scrolls the trail view so that card `id` is in the centre.
  void CentreTrail(int id) {
    Swipe* swipe = Trails().content->Owner().GetComponent<Swipe>();
    ASSERT_NE(swipe, nullptr);
    const int n = static_cast<int>(Trails().listItems.size());
    // The bar runs from 0 to 1 over n - 1 gaps, so with 8 cards card 2 sits at 2/7, about 0.286.
    // The list needs at least two cards.
    swipe->scroll_pos = static_cast<float>(id) / static_cast<float>(n - 1);
    // The view's own position and the bar are set together, so that they agree when the next frame
    // runs.
    swipe->scrollbar->SetValue(swipe->scroll_pos);
    Frames(2);
  }
  std::string Stored(const char* key) { return store.GetString(key, ""); }

  // Moves the pointer in equal steps with a frame after each, the last one landing exactly on the
  // end point. Fewer steps over the same distance make a faster drag, which is how a case makes a
  // flick. No frame runs after the release.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) {
    Events().InjectPointer(engine::EventSystem::PointerAction::Down, from);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      Events().InjectPointer(engine::EventSystem::PointerAction::Move, from + (to - from) * t);
      Frames(1);
    }
    Events().InjectPointer(engine::EventSystem::PointerAction::Up, to);
  }
};

// --- Buying, claiming, equipping ---

TEST_F(ShopPanelTest, BuyingASkinWithExactlyItsPriceLeavesNoCoinsAndWearsIt) {
  ShopPanel& shop = OpenFromGame();
  (void)shop;
  const int price = SkinCard(1).costItem;
  ASSERT_EQ(price, 300);
  EXPECT_TRUE(Visible(SkinCard(1).costGroup));
  EXPECT_EQ(TextOf(SkinCard(1).textCostBuy), "300");
  // Exactly the price is the edge case: a purchase must go through when it leaves 0 coins.
  PlayerData::SetCoin(price);
  Tap(SkinCard(1).buttonBuy);
  EXPECT_EQ(PlayerData::Coin(), 0);
  // The record is compared as whole text, so the order of the ids counts as well. The pet's id is
  // also stored under a key of its own, checked next.
  EXPECT_EQ(Stored(PlayerData::kSkinRecord), "{\"listSkinsID\":[0,1],\"currentSkin\":1}");
  EXPECT_EQ(store.GetInt(PlayerData::kIdPet), 1);
  EXPECT_EQ(TextOf(SkinCard(1).textEquip), "Equiped");
  EXPECT_TRUE(Visible(SkinCard(1).selected));
  EXPECT_TRUE(Visible(SkinCard(1).equipGroup));
  EXPECT_FALSE(Visible(SkinCard(1).costGroup));
  EXPECT_EQ(TextOf(SkinCard(0).textEquip), "Select");
  EXPECT_FALSE(Visible(SkinCard(0).selected));
  EXPECT_EQ(Skins().ShownPet(), 1) << "the preview shows the new pet";
}

TEST_F(ShopPanelTest, TooFewCoinsBuyNothingAndSayNotEnoughGold) {
  OpenFromGame();
  // One coin below the price of 300, the other side of the edge.
  PlayerData::SetCoin(299);
  const std::string before = Stored(PlayerData::kSkinRecord);
  // The tap must leave coins, record and card as they were and only bring up the popup.
  Tap(SkinCard(1).buttonBuy);
  EXPECT_EQ(PlayerData::Coin(), 299);
  EXPECT_EQ(Stored(PlayerData::kSkinRecord), before);
  EXPECT_FALSE(PlayerData::HasSkin(1));
  EXPECT_TRUE(Shown<EnoughGoldPopup>());
  EXPECT_TRUE(Visible(SkinCard(1).costGroup));
  Tap(PanelOf<EnoughGoldPopup>()->button);
  EXPECT_FALSE(Shown<EnoughGoldPopup>());
  EXPECT_TRUE(Shown<ShopPanel>()) << "the shop is still there";
}

TEST_F(ShopPanelTest, AFreeSkinIsClaimedAtOnceWithoutAVideoReady) {
  OpenFromGame();
  ASSERT_EQ(SkinCard(8).costItem, 0);
  // Card 8 lies on the second page, so its page has to be in view before a tap can reach it.
  ShowPageOf(8);
  EXPECT_TRUE(Visible(SkinCard(8).adsGroup));
  Tap(SkinCard(8).buttonBuy);
  EXPECT_EQ(Stored(PlayerData::kSkinRecord), "{\"listSkinsID\":[0,8],\"currentSkin\":8}");
  EXPECT_EQ(PlayerData::Coin(), 0);
  EXPECT_EQ(TextOf(SkinCard(8).textEquip), "Equiped");
}

TEST_F(ShopPanelTest, SelectingAnOwnedSkinWearsItAndEveryOtherOwnedCardSaysSelect) {
  // Bought as 4 and then 2 to show that the record keeps the order of buying: the list reads 0, 4,
  // 2. Buying through PlayerData does not equip, so pet 0 is still the one worn when the shop
  // opens.
  PlayerData::BuySkin(4);
  PlayerData::BuySkin(2);
  OpenFromGame();
  EXPECT_EQ(TextOf(SkinCard(4).textEquip), "Select");
  EXPECT_EQ(TextOf(SkinCard(0).textEquip), "Equiped");
  int changes = 0;
  struct Counter {
    int* n;
    void On(const EventKey::ChangeSkin&) { ++*n; }
  } counter{&changes};
  Vantrel::EventDispatcher::Instance().RegisterListener<EventKey::ChangeSkin>(&counter, &Counter::On);
  Tap(SkinCard(4).buttonBuy);
  EXPECT_EQ(Stored(PlayerData::kSkinRecord), "{\"listSkinsID\":[0,4,2],\"currentSkin\":4}");
  for (size_t id : {0u, 2u}) EXPECT_EQ(TextOf(SkinCard(id).textEquip), "Select") << id;
  EXPECT_EQ(TextOf(SkinCard(4).textEquip), "Equiped");
  Tap(SkinCard(4).buttonBuy);
  EXPECT_EQ(changes, 2) << "equipping the equipped pet raises the change again";
  // The dispatcher was given the address of a local object, so the listener must be removed before
  // the case ends.
  Vantrel::EventDispatcher::Instance().RemoveListener<EventKey::ChangeSkin>(&counter, &Counter::On);
}

// A purchase is one change on disk: a crash between taking the coins and saving the item would
// lose the coins (or give the item for nothing). Every write of a buy, a claim or a choice lands
// inside one batch.
TEST_F(ShopPanelTest, EveryBuyClaimAndChoiceReachesTheDiskAsOneChange) {
  PlayerData::BuySkin(4);
  OpenFromGame();
  PlayerData::SetCoin(5000);
  testsupport::BatchWatchStore watch(store);
  PlayerData::SetStore(&watch);
  struct Case {
    const char* name;
    std::function<void()> tap;
  };
  const std::vector<Case> cases = {
      {"buying a skin", [&] { Tap(SkinCard(1).buttonBuy); }},
      {"wearing an owned skin", [&] { Tap(SkinCard(4).buttonBuy); }},
      {"claiming a free skin",
       [&] {
         ShowPageOf(8);
         Tap(SkinCard(8).buttonBuy);
       }},
      {"buying a trail",
       [&] {
         OpenTrails();
         CentreTrail(1);
         Tap(TrailCard(1).buttonBuy);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    watch.Clear();
    c.tap();
    EXPECT_FALSE(watch.writes.empty()) << "something was saved";
    EXPECT_TRUE(watch.Loose().empty()) << "a write outside the batch: " << watch.Loose().front();
    EXPECT_EQ(watch.batches, 1);
  }
  EXPECT_EQ(PlayerData::Coin(), 5000 - SkinCard(1).costItem - TrailCard(1).costItem);
  PlayerData::SetStore(&store);
}

// Trails: the price, the free claim and the select, each ending in the stored "CD" record.
TEST_F(ShopPanelTest, TrailsAreBoughtClaimedAndSelectedIntoTheTrailRecord) {
  OpenFromGame();
  OpenTrails();
  EXPECT_EQ(Shop().CurrentTab(), 1);
  EXPECT_FALSE(Visible(Shop().frameShop.at(0)));
  EXPECT_TRUE(Visible(Shop().frameShop.at(1)));
  EXPECT_EQ(Trails().listItems.size(), 8u);
  EXPECT_EQ(TextOf(TrailCard(0).textEquip), "Equiped");

  // The trail costs 250, so 260 coins leave 10, which is too few for the trail at 500 further
  // down.
  PlayerData::SetCoin(260);
  CentreTrail(1);
  Tap(TrailCard(1).buttonBuy);
  EXPECT_EQ(PlayerData::Coin(), 10);
  EXPECT_EQ(Stored(PlayerData::kTrailRecord), "{\"listTrailsID\":[0,1],\"currentTrail\":1}");
  EXPECT_EQ(Skins().ShownTrail(), 1) << "the preview wears the new trail";

  CentreTrail(3);
  Tap(TrailCard(3).buttonBuy);  // 500 coins: too few
  EXPECT_TRUE(Shown<EnoughGoldPopup>());
  // The popup has to be closed before the next card can be tapped.
  Tap(PanelOf<EnoughGoldPopup>()->button);
  EXPECT_EQ(Stored(PlayerData::kTrailRecord), "{\"listTrailsID\":[0,1],\"currentTrail\":1}");

  CentreTrail(2);
  Tap(TrailCard(2).buttonBuy);  // free
  EXPECT_EQ(Stored(PlayerData::kTrailRecord), "{\"listTrailsID\":[0,1,2],\"currentTrail\":2}");
  CentreTrail(0);
  // Choosing an owned trail changes only the current one; the list of owned trails stays as it
  // was.
  Tap(TrailCard(0).buttonBuy);
  EXPECT_EQ(Stored(PlayerData::kTrailRecord), "{\"listTrailsID\":[0,1,2],\"currentTrail\":0}");
  EXPECT_EQ(TextOf(TrailCard(0).textEquip), "Equiped");
  EXPECT_EQ(TextOf(TrailCard(2).textEquip), "Select");
}

// --- Preview ---

TEST_F(ShopPanelTest, ThePreviewShowsTheLastChosenPetAndTurnsItsStand) {
  PlayerData::BuySkin(5);
  // The last chosen pet is stored apart from the worn skin: the preview opens on pet 5 while
  // GetCurrentSkin stays 0, as the check further down shows.
  PlayerData::SetIdPet(5);
  OpenFromGame();
  EXPECT_EQ(Skins().ShownPet(), 5);
  ASSERT_TRUE(Skins().pet);
  EXPECT_EQ(Skins().pet->GetTransform().ChildCount(), 1) << "one pet on the stand";
  const float before = Skins().ypet;
  Frames(10);
  // The turn is counted per frame and not per second, so ten frames add ten steps whatever the
  // frame length.
  EXPECT_NEAR(Skins().ypet - before, 10 * ShopSkin::kTurnPerFrame, 1e-4);
  Tap(SkinCard(2).btnView);
  EXPECT_EQ(Skins().ShownPet(), 2) << "a card's picture previews its pet";
  EXPECT_EQ(PlayerData::GetCurrentSkin(), 0) << "previewing is not choosing";
  // The pet shown before must be taken off the stand when the next one is put on, so the count
  // stays at one.
  EXPECT_EQ(Skins().pet->GetTransform().ChildCount(), 1);
}

// --- Carousels ---

TEST_F(ShopPanelTest, SkinPagesChangeOnADragPastAFifthOfTheScreenAndStopAtBothEnds) {
  OpenFromGame();
  PageSwiper& swiper = Skins().pageSwiper.Checked();
  ASSERT_EQ(swiper.totalPages, 5);
  const float w = swiper.ScreenWidth();
  const engine::Vec2 mid{w * 0.5f, 700.0f};
  struct Step {
    const char* what;
    float travel;  // share of the screen width, positive to the right
    int expectedPage;
  };
  // Each step starts on the page the one before left, so the order matters. The limit is a fifth
  // of the width: -0.15 falls short and page 1 stays, while -0.3 passes it and page 2 comes.
  // Travel to the left is negative and moves forward.
  const Step steps[] = {
      {"right on the first page stays", 0.4f, 1},
      {"a short drag left glides back", -0.15f, 1},
      {"a long drag left goes on", -0.3f, 2},
      {"a long drag right comes back", 0.3f, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Drag(mid, mid + engine::Vec2(s.travel * w, 0.0f));
    // Waits out the glide with a little to spare, so the position is read at rest.
    Seconds(swiper.easing + 0.1);
    EXPECT_EQ(swiper.currentPage, s.expectedPage);
    EXPECT_NEAR(swiper.GetTransform().LocalPosition().x, swiper.RestX(s.expectedPage), 0.5f);
  }
  swiper.JumpToPage(5);
  Frames(1);
  Drag(mid, mid + engine::Vec2(-0.4f * w, 0.0f));
  Seconds(swiper.easing + 0.1);
  EXPECT_EQ(swiper.currentPage, 5) << "left on the last page stays";
  EXPECT_NEAR(swiper.GetTransform().LocalPosition().x, swiper.RestX(5), 0.5f);
}

// A swipe turns the page wherever on the skin pages it starts: on a card, in the gap between two
// rows, in the margin beside the grid, above or below it, on the first page and on a later one.
TEST_F(ShopPanelTest, ASwipeAnywhereOnTheSkinPagesTurnsThePage) {
  OpenFromGame();
  PageSwiper& swiper = Skins().pageSwiper.Checked();
  runtime->GetService<engine::GuiSystem>().UpdateLayout();
  const float w = swiper.ScreenWidth();
  // The right-hand column (cards 2 and 5), so a drag to the left has room on the screen.
  const engine::GuiRect first = SkinCard(2).Owner().GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::GuiRect below = SkinCard(5).Owner().GetComponent<engine::RectTransform>()->ScreenRect();
  ASSERT_LT(below.y + below.height, first.y) << "card 5 is in the second row";
  const float gapY = (first.y + below.y + below.height) * 0.5f;
  struct Start {
    const char* where;
    engine::Vec2 at;
  };
  const Start starts[] = {
      {"on a card", first.Center()},
      {"between the rows", {first.Center().x, gapY}},
      {"in the margin beside the grid", {w * 0.97f, first.Center().y}},
      {"above the grid", {first.Center().x, first.y + first.height + 20.0f}},
      {"below the grid", {first.Center().x, below.y - 20.0f}},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.where);
    for (int page : {1, 2}) {
      swiper.JumpToPage(page);
      Frames(1);
      Drag(start.at, start.at - engine::Vec2(w * 0.4f, 0.0f));
      Seconds(swiper.easing + 0.1);
      EXPECT_EQ(swiper.currentPage, page + 1) << "from page " << page;
    }
  }
}

// In a landscape window the grid is narrow beside the screen: a swipe across most of it turns the
// page, and a window resized on a later page keeps that page in place, cards and dots alike.
TEST_F(ShopPanelTest, SkinPagesTurnOnASwipeAcrossTheGridAndStayInPlaceThroughAResize) {
  Boot(true, 1920, 1080);
  Tap(PanelOf<IngamePanel>()->buttonShop);
  Frames(1);
  PageSwiper& swiper = Skins().pageSwiper.Checked();
  runtime->GetService<engine::GuiSystem>().UpdateLayout();
  const engine::GuiRect left = SkinCard(0).Owner().GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::GuiRect right = SkinCard(2).Owner().GetComponent<engine::RectTransform>()->ScreenRect();
  const float grid = right.x + right.width - left.x;
  ASSERT_GT(grid, 400.0f);
  const engine::Vec2 from{right.x + right.width * 0.5f, left.Center().y};
  Drag(from, from - engine::Vec2(std::min(300.0f, grid * 0.6f), 0.0f));
  Seconds(swiper.easing + 0.1);
  EXPECT_EQ(swiper.currentPage, 2) << "a 300 px swipe over a " << grid << " px grid";
  if (swiper.currentPage != 2) swiper.JumpToPage(2);
  Frames(1);

  for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    runtime->GetService<engine::GuiSystem>().SetScreenSize(width, height);
    Frames(1);  // the frame the window has its new size on
    EXPECT_EQ(swiper.currentPage, 2);
    EXPECT_NEAR(swiper.GetTransform().LocalPosition().x, swiper.RestX(2), 0.5f)
        << "the row rests on its page";
    runtime->GetService<engine::GuiSystem>().UpdateLayout();
    const engine::Vec2 card = CentreOf(SkinCard(6).Owner());  // the first card of page 2
    EXPECT_GT(card.x, 0.0f);
    EXPECT_LT(card.x, static_cast<float>(width) * 0.5f) << "page 2's first card stands where page 1's did";
    const engine::GuiRect page1 = SkinCard(0).Owner().GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_LT(page1.x + page1.width, 0.0f) << "page 1 is off screen";
    auto* dot = Skins().pageDots->GetChild(1).Owner().GetComponent<engine::Image>();
    EXPECT_EQ(dot->GetColor(), engine::Color(1, 0.82f, 0.25f, 1)) << "the second dot is lit";
  }
}

TEST_F(ShopPanelTest, TheSettlingGlideIsASmoothStepOverHalfASecond) {
  OpenFromGame();
  PageSwiper& swiper = Skins().pageSwiper.Checked();
  const float w = swiper.ScreenWidth();
  // Half a screen to the left is well past the limit, so the glide heads for page 2 from where the
  // finger let go.
  Drag({w * 0.7f, 700.0f}, {w * 0.2f, 700.0f});
  const float start = swiper.GetTransform().LocalPosition().x;
  Seconds(swiper.easing * 0.5);
  const float half = swiper.GetTransform().LocalPosition().x;
  // A smooth step is halfway at half its time: 3 * 0.25 - 2 * 0.125 = 0.5. The margin of 12% of
  // the way allows for time passing in whole frames.
  EXPECT_NEAR(half, (start + swiper.RestX(2)) * 0.5f, std::abs(swiper.RestX(2) - start) * 0.12f);
  Seconds(swiper.easing * 0.5 + 0.1);
  // The end is compared almost exactly: the glide has to finish on the resting place and not
  // merely near it.
  EXPECT_FLOAT_EQ(swiper.GetTransform().LocalPosition().x, swiper.RestX(2));
}

TEST_F(ShopPanelTest, CardsOnALaterPageAnswerTapsOnceThatPageIsShown) {
  OpenFromGame();
  PageSwiper& swiper = Skins().pageSwiper.Checked();
  const float w = swiper.ScreenWidth();
  // The page is reached by a real drag and not by JumpToPage, so this also covers taps after a
  // glide. Card 8 is free and needs no coins.
  Drag({w * 0.8f, 700.0f}, {w * 0.3f, 700.0f});
  Seconds(swiper.easing + 0.1);
  ASSERT_EQ(swiper.currentPage, 2);
  ASSERT_EQ(SkinCard(8).costItem, 0);
  Tap(SkinCard(8).buttonBuy);
  EXPECT_TRUE(PlayerData::HasSkin(8));
}

// The trail page is one carousel: the centred card is large enough to fill the page's height for
// the most part, and the next card stands cut by the screen's edge, so the page reads as a row that
// goes on rather than two small cards on an empty page.
TEST_F(ShopPanelTest, TheCentredTrailCardFillsThePageAndTheNextPeeksInAtTheEdge) {
  OpenFromGame();
  OpenTrails();
  Seconds(2.0);
  runtime->GetService<engine::GuiSystem>().UpdateLayout();
  const float screenWidth = runtime->GetService<engine::GuiSystem>().ScreenSize().x;
  const engine::GuiRect view = Trails().viewport->ScreenRect();
  const engine::GuiRect centred = TrailCard(0).Owner().GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::GuiRect next = TrailCard(1).Owner().GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_GT(centred.height, 0.6f * view.height) << centred.height << " of " << view.height;
  EXPECT_LT(next.x, screenWidth) << "the next card shows";
  EXPECT_GT(next.x + next.width, screenWidth) << "cut by the edge: " << next.x << " + " << next.width;
}

// A flick: a quick drag and release; the view runs on and snaps each card to the centre.
TEST_F(ShopPanelTest, TheTrailViewSnapsToACardAfterAFlickAndGlidesToATappedDot) {
  OpenFromGame();
  OpenTrails();
  Swipe* swipe = Trails().content->Owner().GetComponent<Swipe>();
  ASSERT_NE(swipe, nullptr);
  engine::Scrollbar& bar = swipe->scrollbar.Checked();
  const float w = runtime->GetService<engine::GuiSystem>().ScreenSize().x;
  const engine::Vec2 at = CentreOf(TrailCard(0).Owner());
  Drag(at, at + engine::Vec2(-0.3f * w, 0.0f), 3);
  Seconds(2.0);
  const float d = 1.0f / 7.0f;
  const float slots = bar.Value() / d;
  EXPECT_GT(bar.Value(), d * 0.5f) << "the flick moved the view on";
  EXPECT_NEAR(slots, std::round(slots), 0.02f) << "and it rests on a slot";
  const int focus = static_cast<int>(std::round(slots));
  EXPECT_NEAR(TrailCard(static_cast<size_t>(focus)).GetTransform().LocalScale().x, swipe->focusScale, 0.02f);
  EXPECT_NEAR(TrailCard(static_cast<size_t>(focus) + 1).GetTransform().LocalScale().x, swipe->restScale,
              0.02f);

  Tap(swipe->imageContent->GetChild(6).Owner());
  EXPECT_TRUE(swipe->runIt);
  EXPECT_EQ(swipe->btnNumber, 6);
  Seconds(3.0);
  EXPECT_NEAR(bar.Value(), 6 * d, 0.01f);
  auto* dot = swipe->imageContent->GetChild(6).GetChild(0).Owner().GetComponent<engine::Image>();
  EXPECT_EQ(dot->GetColor(), swipe->colors.at(1)) << "the dot of the centred card is lit";
}

// A view let go exactly halfway between two cards settles on one of those two, never on a far card;
// every boundary of views of three to ten cards, and the shop's own carousel let go by the player.
TEST_F(ShopPanelTest, AViewLetGoOnASlotBoundarySettlesOnANeighbouringCard) {
  OpenFromGame();
  OpenTrails();
  Swipe* swipe = Trails().content->Owner().GetComponent<Swipe>();
  ASSERT_NE(swipe, nullptr);
  const int n = static_cast<int>(Trails().listItems.size());
  ASSERT_EQ(n, 8);
  engine::Scrollbar& bar = swipe->scrollbar.Checked();
  const float d = 1.0f / static_cast<float>(n - 1);
  // The player drags the view and lets go halfway between the first two cards.
  // The finger stops a hundred units short of the boundary (a half spacing away), slowly.
  const float step = (Trails().spacing * 0.5f - 100.0f) / 20.0f;
  const engine::Vec2 at = CentreOf(TrailCard(0).Owner());
  Events().InjectPointer(engine::EventSystem::PointerAction::Down, at);
  for (int i = 1; i <= 20; ++i) {
    Events().InjectPointer(engine::EventSystem::PointerAction::Move, at + engine::Vec2(-step * i, 0.0f));
    Frames(1);
  }
  bar.SetValue(d * 0.5f);  // the held view stands exactly on the boundary as the finger lifts
  Frames(1);
  Events().InjectPointer(engine::EventSystem::PointerAction::Up, at + engine::Vec2(-step * 20.0f, 0.0f));
  Seconds(3.0);
  EXPECT_LT(bar.Value(), d * 1.01f) << "settled at slot " << bar.Value() / d;

  for (int slots = 3; slots <= 10; ++slots) {
    swipe->pos.clear();
    for (int i = 0; i < slots; ++i)
      swipe->pos.push_back(static_cast<float>(i) / static_cast<float>(slots - 1));
    for (int i = 0; i + 1 < slots; ++i) {
      const float boundary = (swipe->pos[i] + swipe->pos[i + 1]) * 0.5f;
      const int slot = swipe->SlotAt(boundary);
      EXPECT_TRUE(slot == i || slot == i + 1)
          << slots << " slots, between " << i << " and " << i + 1 << ": " << slot;
    }
    EXPECT_EQ(swipe->SlotAt(-0.2f), 0);
    EXPECT_EQ(swipe->SlotAt(1.2f), slots - 1);
  }
}

// --- Ways back ---

TEST_F(ShopPanelTest, ClosingTheShopOpenedFromHomeShowsHomeWithWorkingButtons) {
  OpenFromHome();
  EXPECT_FALSE(Shown<HomePanel>());
  Tap(Shop().buttonHome);
  Frames(1);
  EXPECT_FALSE(Shown<ShopPanel>());
  ASSERT_TRUE(Shown<HomePanel>());
  // Being visible is not enough: the tap proves that home takes input again after the shop closes,
  // and that the level comes up from there.
  Tap(PanelOf<HomePanel>()->buttonPlay);
  Frames(2);
  EXPECT_TRUE(Shown<IngamePanel>());
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1"});
}

TEST_F(ShopPanelTest, ClosingTheShopOpenedInAGameLeavesTheLevelScreenAndNotHome) {
  struct Case {
    const char* how;
    bool escape;
  };
  for (const Case& c : {Case{"home button", false}, Case{"back key", true}}) {
    SCOPED_TRACE(c.how);
    // Each round boots afresh, so the second way of closing does not start from what the first one
    // left.
    OpenFromGame();
    EXPECT_FALSE(Shown<IngamePanel>()) << "nothing of the level's screen shows through the preview";
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1"}) << "the level stays loaded";
    if (c.escape) {
      runtime->GetService<engine::Input>().InjectKey(engine::KeyCode::Escape, true);
      Frames(2);
    } else {
      Tap(Shop().buttonHome);
    }
    EXPECT_FALSE(Shown<ShopPanel>());
    EXPECT_TRUE(Shown<IngamePanel>());
    EXPECT_FALSE(Shown<HomePanel>());
    Tap(PanelOf<IngamePanel>()->buttonShop);
    EXPECT_TRUE(Shown<ShopPanel>()) << "and it opens again";
  }
}

TEST_F(ShopPanelTest, AfterHomeThenPlayTheInGameShopStillClosesToTheLevel) {
  // The first visit is opened from home and closed back to it. The second is opened from the
  // level, and must not still return to home because of the first.
  OpenFromHome();
  Tap(Shop().buttonHome);
  Tap(PanelOf<HomePanel>()->buttonPlay);
  Frames(2);
  Tap(PanelOf<IngamePanel>()->buttonShop);
  Tap(Shop().buttonHome);
  EXPECT_TRUE(Shown<IngamePanel>());
  EXPECT_FALSE(Shown<HomePanel>());
}

// The same button looks the same and sits at the same end of the row on both screens; the home
// screen's own tab marks where the player is.
TEST_F(ShopPanelTest, TheShopButtonHasOneColourAndOnePlaceAtHomeAndInGame) {
  Boot();
  IngamePanel& ingame = *PanelOf<IngamePanel>();
  const std::string inGameSprite =
      ingame.buttonShop->Owner().GetComponent<engine::Image>()->GetSprite().Path();
  const float inGameShopX = CentreOf(ingame.buttonShop->Owner()).x;
  const float inGameIslandsX = CentreOf(ingame.buttonArea->Owner()).x;
  Tap(ingame.buttonHome);
  Frames(1);
  HomePanel& home = *PanelOf<HomePanel>();
  EXPECT_EQ(home.buttonShop->Owner().GetComponent<engine::Image>()->GetSprite().Path(), inGameSprite);
  EXPECT_LT(CentreOf(home.tabAreas->Owner()).x, CentreOf(home.buttonShop->Owner()).x);
  EXPECT_LT(inGameIslandsX, inGameShopX) << "islands on the left, shop on the right, on both screens";
  ASSERT_TRUE(home.tabHome);
  EXPECT_FALSE(home.tabHome->interactable) << "the home tab marks the screen rather than promising an action";
}

// --- The tutorial from the gift-pet popup to wearing the pet ---

TEST_F(ShopPanelTest, TheGiftPetTutorialLeadsToWearingTheNewPetAndBackToTheResult) {
  PlayerData::SetLevelUnlock(7);  // a first rescue reward: the pet is a gift
  Boot();
  const int pet = 14;
  // The reward is raised before the win, and its popup comes only after the win and its delay.
  Raise(EventKey::PetRescueRewardParam(pet));
  Win(true);
  // The two delays follow one another: first the popup's own, then that of its close button. The
  // extra 0.1 s steps past the edge.
  Seconds(HUDSystem::kPetRewardDelay + GiftPetReward::kCloseButtonDelay + 0.1);
  ASSERT_TRUE(Shown<GiftPetReward>());
  Tap(PanelOf<GiftPetReward>()->buttonEquip);
  ASSERT_TRUE(Shown<ShopPanel>());
  EXPECT_EQ(Shop().CurrentTab(), 0);
  // After the tutorial's delay, the 0.6 s more let the page glide to the pet's card, which takes
  // about half a second.
  Seconds(ShopSkin::kTutorialDelay + 0.6);
  PageSwiper& swiper = Skins().pageSwiper.Checked();
  EXPECT_EQ(swiper.currentPage, Skins().PageOf(pet)) << "the pet's page came into view";
  ItemShop& card = SkinCard(pet);
  EXPECT_TRUE(card.isFocus);
  EXPECT_TRUE(Visible(card.handTut));
  EXPECT_TRUE(card.buttonBuy->Owner().GetComponent<engine::Animator>()->IsPlaying());
  EXPECT_EQ(Skins().ShownPet(), pet);
  EXPECT_EQ(TextOf(card.textEquip), "Select") << "the gift is owned, not yet worn";
  EXPECT_FALSE(Visible(Shop().handTut));

  // Equipping is the step the tutorial waits for: the hand and the animation on the card stop, and
  // the hand on the way out appears.
  Tap(card.buttonBuy);
  EXPECT_EQ(Stored(PlayerData::kSkinRecord),
            "{\"listSkinsID\":[0," + std::to_string(pet) + "],\"currentSkin\":" + std::to_string(pet) + "}");
  EXPECT_FALSE(Visible(card.handTut));
  EXPECT_FALSE(card.buttonBuy->Owner().GetComponent<engine::Animator>()->IsPlaying());
  EXPECT_TRUE(Visible(Shop().handTut)) << "the panel's hand points the way out";
  EXPECT_EQ(TextOf(card.textEquip), "Equiped");

  Tap(Shop().buttonHome);
  EXPECT_FALSE(Shown<ShopPanel>());
  ASSERT_TRUE(Shown<ResultPanel>()) << "back to the result screen";
  // Kept to compare with afterwards, so the case does not depend on which level follows.
  const std::vector<std::string> before = LevelScenes();
  // The result's buttons come after a delay of their own, so the tap has to wait for it.
  Seconds(ResultPanel::kButtonDelay);
  Tap(PanelOf<ResultPanel>()->buttonNextLV);
  Seconds(ResultPanel::kNextLevelDelay + 0.1);
  Frames(2);
  EXPECT_NE(LevelScenes(), before) << "and on to the next level";
}

// S and A walk the cat too: alone they leave the progress alone; with Ctrl they are the
// developer's shortcuts.
TEST_F(ShopPanelTest, TheProgressShortcutsNeedCtrl) {
  struct Case {
    const char* name;
    bool ctrl;
    engine::KeyCode key;
    int coins, levelUnlock;
  };
  // The start values, 40 coins and level 30, differ from what either shortcut sets, so an unwanted
  // change would show in the first two rows.
  const Case cases[] = {
      {"S alone", false, engine::KeyCode::S, 40, 30},
      {"A alone", false, engine::KeyCode::A, 40, 30},
      {"Ctrl+S", true, engine::KeyCode::S, 30000, 6},
      {"Ctrl+A", true, engine::KeyCode::A, 30000, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each row and before the shop opens, because the shortcut rows overwrite both
    // values.
    PlayerData::SetCoin(40);
    PlayerData::SetLevelUnlock(30);
    OpenFromGame();
    auto& input = runtime->GetService<engine::Input>();
    // Ctrl goes down before the letter and both are still held when the frames run, so the letter
    // is seen together with it.
    if (c.ctrl) input.InjectKey(engine::KeyCode::LeftControl, true);
    input.InjectKey(c.key, true);
    Frames(2);
    EXPECT_EQ(PlayerData::Coin(), c.coins);
    EXPECT_EQ(PlayerData::LevelUnlock(), c.levelUnlock);
  }
}

TEST_F(ShopPanelTest, TheDebugKeyTRunsTheTutorialOnPetFive) {
  OpenFromGame();
  // Unlike the progress shortcuts, this key works without Ctrl. The card takes the focus only
  // after the tutorial's usual delay.
  runtime->GetService<engine::Input>().InjectKey(engine::KeyCode::T, true);
  Frames(1);
  Seconds(ShopSkin::kTutorialDelay + 0.1);
  EXPECT_TRUE(SkinCard(ShopPanel::kDebugTutorialPet).isFocus);
}

}  // namespace
