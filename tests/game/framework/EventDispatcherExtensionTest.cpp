// EventDispatcherExtensionTest: listeners bound to a component's life, on the engine's runtime.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/framework/EventDispatcherExtension.h"
#include "game/framework/EventKey.h"

namespace {

using Vantrel::EvenDisableListener;
using Vantrel::EventDestroyListener;
using Vantrel::EventDispatcher;
using Vantrel::EventDispatcherExtension;
using Vantrel::EventKey;

// The dispatcher is one shared instance, so listeners left by one test would still be there in the
// next.
EventDispatcher& Events() { return EventDispatcher::Instance(); }

// A listener that counts in its own fields and offers one operation that takes the record and one
// that takes nothing, as both forms can be registered.
class Hearer : public engine::Component {
 public:
  int heard = 0;
  int lastLevel = -1;
  int* tally = nullptr;  // also counts here, where a test can read it after the component is gone
  void StartNewLevel(EventKey::StartNewLevel record) {
    ++heard;
    lastLevel = record.level;
  }
  void Ping() {
    ++heard;
    if (tally) ++*tally;
  }
};

class EventDispatcherExtensionTest : public ::testing::Test {
 protected:
  // Both the typed and the integer channel have to be emptied. The dispatcher outlives the
  // fixture's runtime, so a listener left behind would refer to a component that no longer exists.
  void SetUp() override {
    Events().RemoveAllListener();
    Events().IntObserver().RemoveAllListener();
  }
  // This runs before the fixture's members are destroyed, so the listeners go while the runtime
  // still exists.
  void TearDown() override { SetUp(); }
  engine::Runtime rt;
};

enum class Act { Raise, Deactivate, Activate, Destroy };

struct LifeStep {
  Act act;
  int heardAfter;  // the hearer's count after the step (a destroyed hearer is not asked)
};

struct LifeCase {
  const char* name;
  // True silences the listener while its object is inactive and brings it back on activation.
  // False keeps it hearing until the object is destroyed.
  bool untilDisable;
  std::vector<LifeStep> steps;
};

TEST_F(EventDispatcherExtensionTest, ListenerFollowsTheObjectsLife) {
  // Raises made during deactivation are not stored up: in the first row the count is still 1 after
  // Activate and reaches 2 only with the next raise.
  const std::vector<LifeCase> cases = {
      {"until disable",
       true,
       {{Act::Raise, 1}, {Act::Deactivate, 1}, {Act::Raise, 1}, {Act::Activate, 1}, {Act::Raise, 2}}},
      {"until destroy",
       false,
       {{Act::Raise, 1}, {Act::Deactivate, 1}, {Act::Raise, 2}, {Act::Activate, 2}, {Act::Raise, 3}}},
      {"until disable, then destroyed", true, {{Act::Raise, 1}, {Act::Destroy, 0}, {Act::Raise, 0}}},
      {"until destroy, then destroyed", false, {{Act::Raise, 1}, {Act::Destroy, 0}, {Act::Raise, 0}}},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& object = rt.CreateObject(c.name);
    // The reference tests false once the component is destroyed, which lets the later checks skip
    // a hearer that is gone.
    engine::Ref<Hearer> hearer(object.AddComponent<Hearer>());
    EventDispatcherExtension::RegisterListener<EventKey::StartNewLevel>(hearer.Get(), &Hearer::StartNewLevel,
                                                                        c.untilDisable);
    // A second hearer on another object tells whether a raise after destruction still works.
    engine::Ref<Hearer> witness(rt.CreateObject("witness").AddComponent<Hearer>());
    // The witness registers with the dispatcher directly, so nothing ties this listener to its
    // component's life and it has to be removed by hand below.
    Events().RegisterListener<EventKey::StartNewLevel>(witness.Get(), &Hearer::Ping);
    int raises = 0;
    for (const LifeStep& step : c.steps) {
      switch (step.act) {
        case Act::Raise:
          Events().Dispatch(EventKey::StartNewLevel{7, false, false});
          ++raises;
          break;
        case Act::Deactivate:
          object.SetActive(false);
          break;
        case Act::Activate:
          object.SetActive(true);
          break;
        case Act::Destroy:
          rt.Destroy(object);
          // The step lets the requested destruction be carried out before the counts are compared.
          rt.Step();
          break;
      }
      if (hearer) {
        EXPECT_EQ(hearer->heard, step.heardAfter);
      }
      // The witness must hear every raise, including those made while the hearer is inactive or
      // gone, so a silent hearer cannot be explained by a raise that failed.
      EXPECT_EQ(witness->heard, raises);
    }
    // Only the rows without a Destroy step still have a hearer here. Destroying its object now
    // lets the final count cover them too.
    if (hearer) {
      EXPECT_EQ(hearer->lastLevel, 7);
      rt.DestroyImmediate(hearer->Owner());
    }
    // The component pointer is part of the listener's identity, so the removal comes before the
    // witness is destroyed.
    Events().RemoveListener<EventKey::StartNewLevel>(witness.Get(), &Hearer::Ping);
    rt.DestroyImmediate(witness->Owner());
    // Whatever the kind, nothing of the hearer stays registered.
    EXPECT_EQ(Events().ParamsObserver().ListenerCount<EventKey::StartNewLevel>(), 0u);
  }
}

// As the level's officers and pets do: register in their creation step, go with their scene.
class Officer : public engine::Component {
 public:
  // The count is shared by all officers and does not live in any of them, so it can still be read
  // after the scene has taken them away.
  static inline int caught = 0;
  void Awake() override {
    EventDispatcherExtension::RegisterListener<EventKey::EndGame>(this, &Officer::FinishLevel, false);
  }
  void FinishLevel() { ++caught; }
};

TEST_F(EventDispatcherExtensionTest, ListenersRegisteredInCreationStepsGoWithTheirScene) {
  rt.RegisterSceneBuilder("Level 1", [](engine::Runtime& r, engine::Scene& s) {
    // Each object is created in the scene being built, so that unloading the scene takes it along.
    for (int i = 0; i < 3; ++i) r.CreateObject("Police", &s).AddComponent<Officer>();
  });
  rt.LoadSceneAsync("Level 1", engine::LoadSceneMode::Additive);
  // The load is asynchronous, and the officers exist and have registered only once this step has
  // run. The unload below needs its own step in the same way.
  rt.Step();
  Officer::caught = 0;
  Events().Dispatch(EventKey::EndGame{false, false});
  EXPECT_EQ(Officer::caught, 3);
  rt.UnloadSceneAsync("Level 1");
  rt.Step();
  Events().Dispatch(EventKey::EndGame{false, false});
  EXPECT_EQ(Officer::caught, 3);
  // An unchanged count would also fit listeners that are kept but skipped. This shows that the
  // registrations themselves are gone.
  EXPECT_EQ(Events().ParamsObserver().ListenerCount<EventKey::EndGame>(), 0u);
}

TEST_F(EventDispatcherExtensionTest, OneListenerComponentOfEachKindPerObject) {
  engine::SceneObject& object = rt.CreateObject("cat");
  Hearer* hearer = object.AddComponent<Hearer>();
  EventDispatcherExtension::RegisterListener<EventKey::HasMove>(hearer, &Hearer::Ping, true);
  EventDispatcherExtension::RegisterListener<EventKey::HasMove>(hearer, &Hearer::Ping, true);
  EventDispatcherExtension::RegisterListener<EventKey::EatFood>(hearer, &Hearer::Ping, false);
  // The two registrations made with true share one disable listener component, and the one made
  // with false adds a single destroy listener component beside it.
  EXPECT_EQ(object.GetComponents<EvenDisableListener>().size(), 1u);
  EXPECT_EQ(object.GetComponents<EventDestroyListener>().size(), 1u);
  // Registering the same identity twice is one listener.
  Events().Dispatch(EventKey::HasMove{});
  EXPECT_EQ(hearer->heard, 1);
  // The identity is (component, operation), so the dispatcher removes it directly as well.
  Events().RemoveListener<EventKey::EatFood>(hearer, &Hearer::Ping);
  Events().Dispatch(EventKey::EatFood{});
  EXPECT_EQ(hearer->heard, 1);
}

TEST_F(EventDispatcherExtensionTest, AComponentDestroyedOnItsOwnHearsNothingMore) {
  engine::SceneObject& object = rt.CreateObject("pet");
  engine::Ref<Hearer> hearer(object.AddComponent<Hearer>());
  // The count is kept in a local because the hearer's own field cannot be read after its
  // destruction.
  int heard = 0;
  hearer->tally = &heard;
  EventDispatcherExtension::RegisterListener<EventKey::EndGame>(hearer.Get(), &Hearer::Ping, false);
  Events().Dispatch(EventKey::EndGame{});
  ASSERT_EQ(heard, 1);
  // Only the component goes and its object stays, so the object's destruction cannot be what ends
  // the listener here.
  rt.DestroyImmediate(*hearer);
  EXPECT_FALSE(hearer);
  EXPECT_NO_THROW(Events().Dispatch(EventKey::EndGame{}));
  EXPECT_EQ(heard, 1) << "the destroyed component's listener went with it";
}

TEST_F(EventDispatcherExtensionTest, AnInactiveObjectHearsFromRegistrationAndNothingAfterDestruction) {
  engine::SceneObject& object = rt.CreateObject("dormant");
  // The object is inactive before any component is added, so the registration has to take effect
  // without the object ever having been active.
  object.SetActive(false);
  engine::Ref<Hearer> hearer(object.AddComponent<Hearer>());
  int heard = 0;
  hearer->tally = &heard;
  EventDispatcherExtension::RegisterListener<EventKey::EndGame>(hearer.Get(), &Hearer::Ping, false);
  Events().Dispatch(EventKey::EndGame{});
  EXPECT_EQ(heard, 1);
  // Its listener component never ran its creation step, so it gets no destruction step either;
  // the listener still goes with the object.
  rt.DestroyImmediate(object);
  EXPECT_NO_THROW(Events().Dispatch(EventKey::EndGame{}));
  EXPECT_EQ(heard, 1);
}

TEST_F(EventDispatcherExtensionTest, CallablesAndTheIntegerChannelBindAsWell) {
  engine::SceneObject& object = rt.CreateObject("panel");
  Hearer* hearer = object.AddComponent<Hearer>();
  std::vector<std::string> heard;
  // The callable keeps a reference to the local vector, while the component passed with it serves
  // as the listener's identity.
  EventDispatcherExtension::RegisterListener<EventKey::OpenBox>(
      hearer, [&heard](EventKey::OpenBox r) { heard.push_back("box" + std::to_string(r.idBox)); }, true);
  EventDispatcherExtension::RegisterListener(hearer, 3, &Hearer::Ping, true);
  // An integer key carries its value as std::any. The cast throws if the value is not an int, so
  // raises of key 4 in this test pass one.
  EventDispatcherExtension::RegisterListener(
      hearer, 4,
      [&heard](const std::any& v) { heard.push_back("int" + std::to_string(std::any_cast<int>(v))); }, false);

  EventDispatcherExtension::Dispatch(hearer, EventKey::OpenBox{2});
  EventDispatcherExtension::Dispatch(hearer, 3);
  EventDispatcherExtension::Dispatch(hearer, 4, 9);
  EXPECT_EQ(heard, (std::vector<std::string>{"box2", "int9"}));
  EXPECT_EQ(hearer->heard, 1);

  // The disable-bound toggle is the one set last (the integer key 3); the typed one set before it
  // stays registered through the object's deactivation.
  object.SetActive(false);
  EventDispatcherExtension::Dispatch(hearer, EventKey::OpenBox{5});
  EventDispatcherExtension::Dispatch(hearer, 3);
  EventDispatcherExtension::Dispatch(hearer, 4, 1);
  // After deactivation the typed listener still adds "box5" and the destroy-bound key 4 adds
  // "int1". Key 3 is silent, so the hearer's count stays at 1.
  EXPECT_EQ(heard, (std::vector<std::string>{"box2", "int9", "box5", "int1"}));
  EXPECT_EQ(hearer->heard, 1);
  EXPECT_FALSE(Events().IntObserver().ListenerCount(3));
  // The callable was registered without a member operation, so the component alone identifies it.
  Events().RemoveListener<EventKey::OpenBox>(hearer);
}

// A listener's fault ends the raise and reaches the hook that raised it, where the engine reports it.
class Raiser : public engine::Component {
 public:
  void Update() override { Events().Dispatch(EventKey::CheckWinDC{}); }
};

TEST_F(EventDispatcherExtensionTest, AListenersFaultTravelsToTheRaisingHook) {
  engine::SceneObject& board = rt.CreateObject("Board");
  board.AddComponent<Raiser>();
  // The value is tested before it is decremented: the first raise sees 1 and throws, the second
  // sees 0 and passes.
  int failuresLeft = 1, later = 0;
  // Only the addresses of these two are used, as distinct listener identities. Their values are
  // never read.
  static int faulty = 0, after = 0;
  Events().RegisterListener<EventKey::CheckWinDC>(&faulty, [&failuresLeft] {
    if (failuresLeft-- > 0) throw std::out_of_range("tile index 9");
  });
  // It is registered after the faulty listener, so a count of 0 after the first step shows that
  // the raise stopped at the fault.
  Events().RegisterListener<EventKey::CheckWinDC>(&after, [&later] { ++later; });
  engine::LogCapture log;
  rt.Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Update"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "tile index 9"));
  EXPECT_EQ(later, 0);
  // The fault removes neither the listeners nor the raising component: the next Update raises
  // again, and this time the second listener is reached.
  rt.Step();
  EXPECT_EQ(later, 1);
}

}  // namespace
