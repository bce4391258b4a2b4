// EventKeyTest: every record of the catalogue is its own kind on the typed channel, and its full name is the
// key's text.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

namespace {

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// It holds no data and only carries a list of types, so an empty object can be passed to a
// template lambda that deduces the records from it.
template <class... Records>
struct Catalogue {
  static constexpr std::size_t kSize = sizeof...(Records);
};

using AllRecords =
    Catalogue<EventKey::PetRescueCountParam, EventKey::PetRescueRewardParam, EventKey::ConditionLv,
              EventKey::EndGame, EventKey::TapControl, EventKey::ShowResult, EventKey::EatFood,
              EventKey::EatHidding, EventKey::CollectCannon, EventKey::ActiveElectric, EventKey::ActiveLaser,
              EventKey::PlayerElectrized, EventKey::PetRescueElectrized, EventKey::Teleport,
              EventKey::StartNewLevel, EventKey::ComingSoon, EventKey::CoinChange, EventKey::ChangeSpeed,
              EventKey::NotEnoughGold, EventKey::AdNotReady, EventKey::VisitArea, EventKey::StopVisitArea,
              EventKey::NotEligibleArea, EventKey::NewPetPopup, EventKey::OpenBox, EventKey::CloseGiftPet,
              EventKey::HasMove, EventKey::ChangeSkin, EventKey::ChangeTrail, EventKey::DoneTutSkin,
              EventKey::TutArea, EventKey::CheckWinDC, EventKey::WinDC, EventKey::ShowResultDC,
              EventKey::ComingSoonDogConnect, EventKey::UnlockXDogConnect, EventKey::StopPlayMode>;

TEST(EventKeyTest, EveryRecordIsItsOwnKind) {
  constexpr std::size_t n = AllRecords::kSize;
  static_assert(n == 37);
  std::array<int, n> heardBy{};
  std::size_t raised = 0;
  auto& events = EventDispatcher::Instance();
  events.RemoveAllListener();

  // The records are deduced from the catalogue argument, and the comma fold calls fn once per type
  // from left to right. The type has to be given explicitly through operator() because no argument
  // of fn mentions it. The fixed order lets both passes below give a record the same index.
  auto each = []<class... Records>(Catalogue<Records...>, auto&& fn) {
    (fn.template operator()<Records>(), ...);
  };
  std::size_t index = 0;
  each(AllRecords{}, [&]<class R>() {
    // The index is copied because the shared counter moves on, while the callback needs its own
    // slot for later.
    const std::size_t mine = index++;
    // The slot's address doubles as the listener's identity. Each call adds 1 plus 100 times the
    // index of the record being raised, so record 12 ends at 1201 if it hears only its own raise.
    // Hearing record 13 as well would make it 2502.
    events.RegisterListener<R>(
        &heardBy[mine], [&heardBy, &raised, mine] { heardBy[mine] += 1 + static_cast<int>(raised) * 100; });
  });
  index = 0;
  each(AllRecords{}, [&]<class R>() {
    // This is set before the raise because the callbacks read it while the dispatch runs.
    raised = index++;
    events.Dispatch(R{});
  });
  for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(heardBy[i], 1 + static_cast<int>(i) * 100) << "record " << i;
  // The callbacks refer to locals of this test and the dispatcher outlives them, so they must be
  // removed before the test returns.
  events.RemoveAllListener();
}

// The catalogue above is the test's own list; it must name every record the game declares, so a
// record added to EventKey.h without being added here fails instead of going untested.
TEST(EventKeyTest, TheCatalogueNamesEveryRecordOfTheHeader) {
  // The header is read as text when the test runs, so the source tree has to be in its place
  // beside the assets directory.
  std::ifstream in(std::string(TIPTOE_ASSETS_DIR) + "/../game/framework/EventKey.h");
  ASSERT_TRUE(in) << "game/framework/EventKey.h";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> declared;
  // Only the form "struct Name : IEventParams" is found. A record declared with other words
  // between its name and the colon would not be noticed.
  const std::regex record(R"(\bstruct\s+(\w+)\s*:\s*IEventParams)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), record); it != std::sregex_iterator(); ++it)
    if ((*it)[1] != "EventKey") declared.insert((*it)[1]);
  std::set<std::string> listed;
  [&]<class... Records>(Catalogue<Records...>) {
    (listed.insert(std::string(Vantrel::kShortTypeName<Records>)), ...);
  }(AllRecords{});
  EXPECT_EQ(listed, declared);
  // A set drops duplicates, so a record listed twice would leave it smaller than the catalogue
  // even though the names still match.
  EXPECT_EQ(listed.size(), AllRecords::kSize) << "no record listed twice";
}

TEST(EventKeyTest, KeyTextIsTheRecordsFullName) {
  EXPECT_EQ(Vantrel::kTypeName<EventKey::EndGame>, "Vantrel::EventKey::EndGame");
  EXPECT_EQ(Vantrel::kShortTypeName<EventKey::EndGame>, "EndGame");
  EXPECT_EQ(Vantrel::Observer::KeyText(Vantrel::Observer::EventTypeOf<EventKey::VisitArea>()),
            "Vantrel::EventKey::VisitArea");
}

}  // namespace
