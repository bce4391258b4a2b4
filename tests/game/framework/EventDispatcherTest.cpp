// EventDispatcherTest: listener identity, slot order, nesting and faults of the typed and integer channels.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/framework/StringEventObserver.h"

namespace {

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// Every call made by a listener in a test, in order.
std::vector<std::string> calls;

// Returns the shared instance; listeners that raise or register from inside a raise use it as
// well, and so act on the very tables being run.
EventDispatcher& Events() { return EventDispatcher::Instance(); }

// The dispatcher is one per process; every test starts from empty channels.
class EventDispatcherTest : public ::testing::Test {
 protected:
  // Clearing beforehand guards against listeners left by other suites in the process.
  void SetUp() override { Clear(); }
  // Clearing afterwards drops callables that captured a test's local variables before a later test
  // can raise their kind.
  void TearDown() override { Clear(); }
  static void Clear() {
    Events().RemoveAllListener();
    // Removing the dispatcher's listeners leaves the integer channel as it is, so that one is
    // emptied separately.
    Events().IntObserver().RemoveAllListener();
    calls.clear();
  }
};

// A receiver with a typed operation and one without arguments, logging under its own name.
struct Receiver {
  // Tells receivers apart in the call list when they share an operation.
  std::string name;
  // Logs the outcome as well, so a test can see that the record's contents arrived: receiver "a"
  // with isWin false gives "a:lose".
  void OnEnd(EventKey::EndGame record) { calls.push_back(name + (record.isWin ? ":win" : ":lose")); }
  void OnEndByRef(const EventKey::EndGame&) { calls.push_back(name + ":ref"); }
  // Taking no argument, this can be registered for any kind, and it also runs when a raise carries
  // no record.
  void OnAny() { calls.push_back(name); }
  void OnAnyConst() const { calls.push_back(name + ":const"); }
  void OnShow(EventKey::ShowResult) { calls.push_back(name + ":show"); }
};

// Free functions have no receiver, so the function pointer by itself is the identity.
void FreeOnEnd(EventKey::EndGame) { calls.push_back("free"); }
void FreeOnAny() { calls.push_back("freeAny"); }

// The address of a static member is an ordinary function pointer, so it registers without a
// receiver, like a free function.
struct Statics {
  static void OnEnd(const EventKey::EndGame&) { calls.push_back("static"); }
};

// --- Identity: the same form twice is one listener, and a rebuilt form removes it ---

struct FormCase {
  const char* name;
  std::function<void()> add;
  // Builds its pointer or token anew instead of reusing the one from add, so a removal works only
  // if listeners are matched by identity.
  std::function<void()> remove;
};

// Each form is added twice and raised once, which must give a single call. One removal must then
// silence it, showing that the second add left no duplicate behind.
TEST_F(EventDispatcherTest, EachFormIsOneListenerAndRemovesByARebuiltForm) {
  // Static, so the lambdas in the table can use it without a capture.
  static Receiver r{"r"};
  static int token = 0;
  const std::vector<FormCase> forms = {
      {"member typed", [] { Events().RegisterListener<EventKey::EndGame>(&r, &Receiver::OnEnd); },
       [] { Events().RemoveListener<EventKey::EndGame>(&r, &Receiver::OnEnd); }},
      {"member by const ref", [] { Events().RegisterListener<EventKey::EndGame>(&r, &Receiver::OnEndByRef); },
       [] { Events().RemoveListener<EventKey::EndGame>(&r, &Receiver::OnEndByRef); }},
      {"member no argument", [] { Events().RegisterListener<EventKey::EndGame>(&r, &Receiver::OnAny); },
       [] { Events().RemoveListener<EventKey::EndGame>(&r, &Receiver::OnAny); }},
      {"const member", [] { Events().RegisterListener<EventKey::EndGame>(&r, &Receiver::OnAnyConst); },
       [] { Events().RemoveListener<EventKey::EndGame>(&r, &Receiver::OnAnyConst); }},
      {"free typed", [] { Events().RegisterListener<EventKey::EndGame>(&FreeOnEnd); },
       [] { Events().RemoveListener<EventKey::EndGame>(&FreeOnEnd); }},
      {"free no argument", [] { Events().RegisterListener<EventKey::EndGame>(&FreeOnAny); },
       [] { Events().RemoveListener<EventKey::EndGame>(&FreeOnAny); }},
      {"static member", [] { Events().RegisterListener<EventKey::EndGame>(&Statics::OnEnd); },
       [] { Events().RemoveListener<EventKey::EndGame>(&Statics::OnEnd); }},
      {"token lambda",
       [] {
         // A lambda cannot be compared with another one, so the token's address stands for it, and
         // the removal passes that address alone.
         Events().RegisterListener<EventKey::EndGame>(&token,
                                                      [](EventKey::EndGame) { calls.push_back("lambda"); });
       },
       [] { Events().RemoveListener<EventKey::EndGame>(&token); }},
  };
  for (const FormCase& form : forms) {
    SCOPED_TRACE(form.name);
    calls.clear();
    form.add();
    form.add();
    Events().Dispatch(EventKey::EndGame{true, false});
    EXPECT_EQ(calls.size(), 1u);
    form.remove();
    // Empties the list again so the last check sees just the raise after the removal.
    calls.clear();
    Events().Dispatch(EventKey::EndGame{true, false});
    EXPECT_TRUE(calls.empty());
  }
}

// Changing either half of the pair makes a new listener: one operation on two receivers and a
// second operation on the first receiver give three calls.
TEST_F(EventDispatcherTest, ReceiverAndOperationBothNameTheListener) {
  Receiver a{"a"}, b{"b"};
  Events().RegisterListener<EventKey::EndGame>(&a, &Receiver::OnEnd);
  Events().RegisterListener<EventKey::EndGame>(&b, &Receiver::OnEnd);
  Events().RegisterListener<EventKey::EndGame>(&a, &Receiver::OnAny);
  Events().Dispatch(EventKey::EndGame{false, false});
  EXPECT_EQ(calls, (std::vector<std::string>{"a:lose", "b:lose", "a"}));

  calls.clear();
  // Takes away one pair only: "a" is still called through OnAny, and "b" keeps its OnEnd.
  Events().RemoveListener<EventKey::EndGame>(&a, &Receiver::OnEnd);
  Events().Dispatch(EventKey::EndGame{true, false});
  EXPECT_EQ(calls, (std::vector<std::string>{"b:win", "a"}));
}

// A receiver whose operation is declared in a base names the same listener from either pointer.
struct Base {
  virtual ~Base() = default;
  int heard = 0;
  void Hear() { ++heard; }
};
struct Other {
  virtual ~Other() = default;
  int pad = 0;
};
// Other comes first, so the Base part normally lies at an offset and a Derived pointer and a Base
// pointer to one object hold different addresses. Identity must therefore not rest on the address
// exactly as the caller passed it.
struct Derived : Other, Base {};

// Registering through both pointers must count as one listener, so one raise makes heard 1.
// Removing through the Base pointer must also end what the Derived pointer registered, so the
// second raise leaves it at 1.
TEST_F(EventDispatcherTest, BaseAndDerivedPointersNameOneReceiver) {
  Derived d;
  Events().RegisterListener<EventKey::HasMove>(&d, &Base::Hear);
  Events().RegisterListener<EventKey::HasMove>(static_cast<Base*>(&d), &Base::Hear);
  Events().Dispatch(EventKey::HasMove{});
  EXPECT_EQ(d.heard, 1);
  Events().RemoveListener<EventKey::HasMove>(static_cast<Base*>(&d), &Base::Hear);
  Events().Dispatch(EventKey::HasMove{});
  EXPECT_EQ(d.heard, 1);
}

// The two forms share one order of registration, so the typed call is logged first here because it
// was registered first.
TEST_F(EventDispatcherTest, TypedAndArgumentlessListenersOfOneKindBothRun) {
  Receiver r{"r"};
  Events().RegisterListener<EventKey::EndGame>(&r, &Receiver::OnEnd);
  Events().RegisterListener<EventKey::EndGame>(&r, &Receiver::OnAny);
  Events().Dispatch(EventKey::EndGame{true, true});
  EXPECT_EQ(calls, (std::vector<std::string>{"r:win", "r"}));
}

// --- Slot order ---

// A script of steps: "+A" registers listener A, "-A" removes it, "=A" registers A again with a
// new callback (it logs "A'"). The raise afterwards lists who was called, in order.
struct OrderCase {
  // Each step is an operator and a letter, with one space between steps; the parser relies on that
  // fixed width.
  const char* script;
  // The logged names joined by single spaces, or an empty string when nobody is left.
  const char* heard;
};

// Freed slots are handed out last freed first, and new slots are appended once none is free. With
// A, B, C in slots 0, 1, 2 and removals in the order B, A, C, listener D takes slot 2, E slot 0, F
// slot 1 and G the new slot 3, so a raise runs E F D G. Registering a present listener again keeps
// its slot, and removing an absent one frees nothing.
TEST_F(EventDispatcherTest, SlotsKeepInsertionOrderAndReuseTheLastFreed) {
  const std::vector<OrderCase> cases = {
      {"+A +B +C", "A B C"},
      {"+A +B +C -B +D", "A D C"},
      {"+A +B +C -A -C +D +E", "E B D"},
      {"+A +B +C -B -A -C +D +E +F +G", "E F D G"},
      {"+A +B +A", "A B"},
      {"+A +B =A", "A' B"},
      {"+A +B -A +A", "A B"},
      {"+A -A -A +B", "B"},
      {"-A +B", "B"},
      {"+A +B -A -B", ""},
  };
  // A map keeps the addresses of its elements when others are added, so a letter's token stays the
  // same identity throughout the test.
  static std::map<char, int> tokens;
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.script);
    // Drops the whole table; removing the listeners one at a time would leave freed slots that
    // change the order in the next case.
    Events().RemoveListener<EventKey::OpenBox>();
    std::string script = c.script;
    // Steps start at 0, 3, 6 and so on. Testing i + 1 lets the last step pass although no space
    // follows it.
    for (std::size_t i = 0; i + 1 < script.size(); i += 3) {
      const char op = script[i];
      const char who = script[i + 1];
      // Creates the token when a letter is first seen, so a script may remove a listener that was
      // never registered.
      const void* token = &tokens[who];
      if (op == '+') {
        Events().RegisterListener<EventKey::OpenBox>(token, [who] { calls.push_back(std::string(1, who)); });
      } else if (op == '=') {
        // Same token but another callback: the call is logged as "A'" in A's old place, which
        // shows that the callback was replaced and the slot kept.
        Events().RegisterListener<EventKey::OpenBox>(token,
                                                     [who] { calls.push_back(std::string(1, who) + "'"); });
      } else {
        Events().RemoveListener<EventKey::OpenBox>(token);
      }
    }
    calls.clear();
    Events().Dispatch(EventKey::OpenBox{1});
    std::string heard;
    for (const std::string& name : calls) heard += (heard.empty() ? "" : " ") + name;
    EXPECT_EQ(heard, c.heard);
  }
}

// --- Raising ---

TEST_F(EventDispatcherTest, RaiseWithoutListenersDoesNothingAndLeavesNoKey) {
  auto& params = Events().ParamsObserver();
  // Raising a kind nobody has registered must not create a table for it as a side effect.
  Events().Dispatch(EventKey::CoinChange{5});
  EXPECT_FALSE(params.HasKey<EventKey::CoinChange>());

  Receiver r{"r"};
  // From here the kind has had a listener, which separates an empty table from an absent one in
  // the checks below.
  Events().RegisterListener<EventKey::CoinChange>(&r, &Receiver::OnAny);
  Events().RemoveListener<EventKey::CoinChange>(&r, &Receiver::OnAny);
  Events().Dispatch(EventKey::CoinChange{6});
  EXPECT_TRUE(calls.empty());
  // Removing the last listener leaves an empty table behind.
  EXPECT_TRUE(params.HasKey<EventKey::CoinChange>());
  EXPECT_EQ(params.ListenerCount<EventKey::CoinChange>(), 0u);
}

TEST_F(EventDispatcherTest, RemovingAKindDropsAllItsListenersAndStartsANewTable) {
  Receiver a{"a"}, b{"b"}, c{"c"};
  Events().RegisterListener<EventKey::EndGame>(&a, &Receiver::OnAny);
  Events().RegisterListener<EventKey::EndGame>(&b, &Receiver::OnAny);
  Events().RemoveListener<EventKey::EndGame>(&a, &Receiver::OnAny);  // frees slot 0
  // Removing the kind discards its freed slots too. Had slots 0 and 1 been kept free, with 1 freed
  // last, c would get slot 1 and a slot 0, and the raise below would run a before c.
  Events().RemoveListener<EventKey::EndGame>();
  EXPECT_FALSE(Events().ParamsObserver().HasKey<EventKey::EndGame>());
  Events().Dispatch(EventKey::EndGame{});
  EXPECT_TRUE(calls.empty());

  // A fresh table has no freed slot to hand out: c then a, in that order.
  Events().RegisterListener<EventKey::EndGame>(&c, &Receiver::OnAny);
  Events().RegisterListener<EventKey::EndGame>(&a, &Receiver::OnAny);
  Events().Dispatch(EventKey::EndGame{});
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "a"}));
}

// A raise is a plain nested call, not a queued one: both ShowResult listeners finish inside
// FinishGame before the second EndGame listener gets its turn.
TEST_F(EventDispatcherTest, NestedRaiseRunsBeforeTheRestOfTheOuterRaise) {
  struct Flow {
    void FinishGame(EventKey::EndGame record) {
      calls.push_back("end1");
      // Passes the outcome on in a record of another kind, so the table of EndGame is not touched
      // while it is being run.
      Events().Dispatch(EventKey::ShowResult{record.isWin, record.rescue});
    }
  } flow;
  Receiver hud{"hud"}, player{"end2"};
  Events().RegisterListener<EventKey::EndGame>(&flow, &Flow::FinishGame);
  Events().RegisterListener<EventKey::EndGame>(&player, &Receiver::OnAny);
  Events().RegisterListener<EventKey::ShowResult>(&hud, &Receiver::OnShow);
  Events().RegisterListener<EventKey::ShowResult>(&hud, &Receiver::OnAny);
  Events().Dispatch(EventKey::EndGame{true, false});
  EXPECT_EQ(calls, (std::vector<std::string>{"end1", "hud:show", "hud", "end2"}));
}

// The exception leaves Dispatch and skips the listeners after the failing one, but the table stays
// as it was. The second raise therefore reaches a, flaky and c.
TEST_F(EventDispatcherTest, AFailingListenerEndsThatRaiseOnly) {
  struct Flaky {
    int failuresLeft = 1;
    void Hear() {
      calls.push_back("flaky");
      // The call is logged before the throw, so "flaky" appears in the failing raise as well. The
      // counter goes from 1 to 0 there, and the next call passes.
      if (failuresLeft-- > 0) throw std::out_of_range("index out of range");
    }
  } flaky;
  Receiver a{"a"}, c{"c"};
  Events().RegisterListener<EventKey::EatFood>(&a, &Receiver::OnAny);
  Events().RegisterListener<EventKey::EatFood>(&flaky, &Flaky::Hear);
  Events().RegisterListener<EventKey::EatFood>(&c, &Receiver::OnAny);

  EXPECT_THROW(Events().Dispatch(EventKey::EatFood{}), std::out_of_range);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "flaky"}));

  calls.clear();
  Events().Dispatch(EventKey::EatFood{});
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "flaky", "c"}));
}

// The first listener alters its record, yet the second must still read 120, so one listener cannot
// change what the next one receives.
TEST_F(EventDispatcherTest, EachListenerReceivesTheRecordAsRaised) {
  std::vector<int> seen;
  static int first = 0, second = 0;
  Events().RegisterListener<EventKey::CoinChange>(&first, [&seen](EventKey::CoinChange record) {
    seen.push_back(record.numberChange);
    // Changes the by-value parameter only; if this write leaked, the second entry in seen would be
    // -1.
    record.numberChange = -1;
  });
  Events().RegisterListener<EventKey::CoinChange>(
      &second, [&seen](const EventKey::CoinChange& record) { seen.push_back(record.numberChange); });
  Events().Dispatch(EventKey::CoinChange{120});
  EXPECT_EQ(seen, (std::vector<int>{120, 120}));
}

// Without a record there is nothing to hand to a typed operation, so the raise throws
// std::invalid_argument, while an argumentless listener runs as usual.
TEST_F(EventDispatcherTest, RaiseWithoutRecordRunsArgumentlessListenersAndFaultsTypedOnes) {
  Receiver r{"r"};
  Events().RegisterListener<EventKey::TapControl>(&r, &Receiver::OnAny);
  Events().Dispatch<EventKey::TapControl>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r"}));

  Events().RegisterListener<EventKey::EndGame>(&r, &Receiver::OnEnd);
  EXPECT_THROW(Events().Dispatch<EventKey::EndGame>(), std::invalid_argument);
}

// Records that carry references and lists reach the listener intact.
TEST_F(EventDispatcherTest, RecordsWithListsAndAssetReferencesArriveWhole) {
  // One token can serve two kinds, because each kind has a table of its own.
  static int token = 0;
  std::vector<glm::vec3> route;
  std::string icon;
  // Copies the list out during the call, so the checks do not depend on the record outliving the
  // raise.
  Events().RegisterListener<EventKey::WinDC>(&token, [&](const EventKey::WinDC& r) { route = r.listPos; });
  Events().RegisterListener<EventKey::NewPetPopup>(&token,
                                                   [&](EventKey::NewPetPopup r) { icon = r.icon.path; });
  // The inner braces form one list of two points; the second, (1, 0, 2), is compared below to show
  // that the contents arrived and not just the length.
  Events().Dispatch(EventKey::WinDC{{{0, 0, 0}, {1, 0, 2}}});
  Events().Dispatch(EventKey::NewPetPopup{engine::AssetPath{"Sprites/Pets/3"}});
  ASSERT_EQ(route.size(), 2u);
  EXPECT_EQ(route[1], glm::vec3(1, 0, 2));
  EXPECT_EQ(icon, "Sprites/Pets/3");
}

// --- Changes to a kind's table from inside its own raise are held until that raise ends ---

TEST_F(EventDispatcherTest, ChangesFromInsideTheOwnRaiseTakeEffectAfterIt) {
  // Static, so the lambdas can name each other's tokens without capturing them.
  static int adder = 0, remover = 0, late = 0, victim = 0;
  Events().RegisterListener<EventKey::ActiveLaser>(&adder, [] {
    calls.push_back("adder");
    // Held until the raise ends, so "late" is not called in the first round. The second round
    // registers the same token again, which adds no further listener.
    Events().RegisterListener<EventKey::ActiveLaser>(&late, [] { calls.push_back("late"); });
  });
  Events().RegisterListener<EventKey::ActiveLaser>(&remover, [] {
    calls.push_back("remover");
    // The victim comes after the remover and still runs in the first round, because the removal
    // waits for the raise to finish.
    Events().RemoveListener<EventKey::ActiveLaser>(&victim);
  });
  Events().RegisterListener<EventKey::ActiveLaser>(&victim, [] { calls.push_back("victim"); });

  Events().Dispatch(EventKey::ActiveLaser{true});
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "remover", "victim"}));
  calls.clear();
  Events().Dispatch(EventKey::ActiveLaser{true});
  // The victim's freed slot went to "late".
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "remover", "late"}));
}

// Removing the kind in the middle of its own raise does not cut that raise short: b still runs,
// and the table with its key is gone afterwards.
TEST_F(EventDispatcherTest, RemovingTheKindFromInsideItsRaiseEmptiesItAfterwards) {
  static int a = 0, b = 0;
  Events().RegisterListener<EventKey::ComingSoon>(&a, [] {
    calls.push_back("a");
    Events().RemoveListener<EventKey::ComingSoon>();
  });
  Events().RegisterListener<EventKey::ComingSoon>(&b, [] { calls.push_back("b"); });
  Events().Dispatch(EventKey::ComingSoon{});
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(Events().ParamsObserver().HasKey<EventKey::ComingSoon>());
  calls.clear();
  Events().Dispatch(EventKey::ComingSoon{});
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, HeldChangesAreCarriedOutEvenWhenTheRaiseFails) {
  static int a = 0, late = 0;
  Events().RegisterListener<EventKey::HasMove>(&a, [] {
    // Requested just before the throw, so it is still held when the exception leaves the raise and
    // must be carried out on that path too.
    Events().RegisterListener<EventKey::HasMove>(&late, [] { calls.push_back("late"); });
    throw std::runtime_error("boom");
  });
  EXPECT_THROW(Events().Dispatch(EventKey::HasMove{}), std::runtime_error);
  // Without this removal the next raise would throw again in the first listener and never reach
  // "late".
  Events().RemoveListener<EventKey::HasMove>(&a);
  Events().Dispatch(EventKey::HasMove{});
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

// --- Diagnostic text of the latest operation ---

TEST_F(EventDispatcherTest, LogPrefixFollowsTheLatestOperation) {
  // Holds the text left by this channel's latest operation, so the order of the calls below
  // matters to each check.
  auto& params = Events().ParamsObserver();
  Receiver r{"r"};
  // A raise sets the prefix to the full type name even when nobody listens.
  Events().Dispatch(EventKey::StopPlayMode{});
  EXPECT_EQ(params.LogPrefix(), "Vantrel::EventKey::StopPlayMode");
  Events().RegisterListener<EventKey::EndGame>(&r, &Receiver::OnAny);
  EXPECT_EQ(params.LogPrefix(), "Vantrel::EventKey::EndGame");
  // Removing a missing key composes nothing, so the prefix stays.
  Events().RemoveListener<EventKey::TutArea>();
  EXPECT_EQ(params.LogPrefix(), "Vantrel::EventKey::EndGame");
  // Removing an existing key passes its diagnostic to DebugLog, which resets the prefix.
  Events().RemoveListener<EventKey::EndGame>();
  EXPECT_EQ(params.LogPrefix(), "");

  // The integer channel keeps a prefix of its own, here the key written in decimal.
  Events().Dispatch(-42, std::any{});
  EXPECT_EQ(Events().IntObserver().LogPrefix(), "-42");
}

// --- Integer channel ---

TEST_F(EventDispatcherTest, IntegerChannelCarriesAnyValueAndSurvivesRemoveAll) {
  // Add contributes the value sent and Tick a fixed 1000, so the total tells which of them ran:
  // sending 5 to key 7 gives 5 + 1000 = 1005.
  struct Counter {
    int total = 0;
    // The cast throws std::bad_any_cast for anything but an int, so the raises of key 7 carry one
    // while Add is registered.
    void Add(const std::any& value) { total += std::any_cast<int>(value); }
    void Tick() { total += 1000; }
  } counter;
  Events().RegisterListener(7, &counter, &Counter::Add);
  Events().RegisterListener(7, &counter, &Counter::Tick);
  Events().RegisterListener(8, &counter, &Counter::Tick);
  Events().Dispatch(7, 5);
  EXPECT_EQ(counter.total, 1005);

  Events().RemoveAllListener();  // typed channel only
  // Key 8 has just Tick, which ignores the value, so an empty one will do. The total going from
  // 1005 to 2005 shows that the integer channel was not cleared.
  Events().Dispatch(8, std::any{});
  EXPECT_EQ(counter.total, 2005);

  // Removes Tick from key 7 alone, so sending 1 adds 1 and the total becomes 2006.
  Events().RemoveListener(7, &counter, &Counter::Tick);
  Events().Dispatch(7, 1);
  EXPECT_EQ(counter.total, 2006);
  // Drops the key with its remaining listener, so the next raise leaves the total at 2006 and
  // HasKey turns false.
  Events().RemoveListener(7);
  Events().Dispatch(7, 1);
  EXPECT_EQ(counter.total, 2006);
  EXPECT_FALSE(Events().IntObserver().HasKey(7));
}

// Uses an observer of its own and not the shared dispatcher, so it needs no fixture to clear
// channels around it.
TEST(StringEventObserverTest, TextKeysKeepTheirOwnTables) {
  Vantrel::Observer::StringEventObserver observer;
  std::vector<std::string> heard;
  static int a = 0, b = 0;
  observer.RegisterListener(
      "coins", &a, [&](const std::any& v) { heard.push_back("a" + std::to_string(std::any_cast<int>(v))); });
  observer.RegisterListener("stars", &b, [&] { heard.push_back("b"); });
  observer.Dispatch("coins", 3);
  observer.Dispatch("stars", std::any{});
  // A key without listeners is passed over quietly and adds nothing to the list.
  observer.Dispatch("none", std::any{});
  EXPECT_EQ(heard, (std::vector<std::string>{"a3", "b"}));
  // Sets the prefix by hand; no register, remove or raise is needed for it to change.
  observer.SetLogPrefix("coins");
  EXPECT_EQ(observer.LogPrefix(), "coins");
}

}  // namespace
