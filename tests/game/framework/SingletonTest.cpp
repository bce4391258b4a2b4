// SingletonTest: how each single-instance base finds or makes its instance, refuses a second one, and
// survives scene loads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RegistryBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/framework/Singleton.h"
#include "game/framework/SingletonBind.h"
#include "game/framework/SingletonBindAlive.h"
#include "game/framework/SingletonFree.h"
#include "game/framework/SingletonFreeAlive.h"
#include "game/framework/SingletonResources.h"
#include "game/framework/SingletonResourcesAlive.h"

namespace singletons {

using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;
using engine::Runtime;

// --- Plain single instance ---

struct Counter : Singleton<Counter> {
  int initializeCalls = 0;
  // Counts before handing on to the base step, so the count shows whether a later Instance() call
  // repeats the work.
  void Initialize() override {
    ++initializeCalls;
    Singleton::Initialize();
  }
};
// A second type on the same base, there to show that each type has an instance of its own.
struct OtherCounter : Singleton<OtherCounter> {};

TEST(PlainSingletonTest, PlainInstanceIsMadeOnceAndInitializedOnce) {
  Counter& first = Counter::Instance();
  EXPECT_EQ(&Counter::Instance(), &first);
  EXPECT_TRUE(first.Initialized());
  EXPECT_EQ(first.initializeCalls, 1);
  // The two types are unrelated, so their addresses can only be compared as void pointers.
  EXPECT_NE(static_cast<void*>(&OtherCounter::Instance()), static_cast<void*>(&first));
}

// --- Component single instances ---

// Each counts its own creation work, so a refused duplicate can be told apart.
struct FreeManager : SingletonFree<FreeManager> {
  int onAwakeCalls = 0;
  void OnAwake() override { ++onAwakeCalls; }
};
// Shares the base of FreeManager but not its slot; asking for one must leave the other's instance
// as it was.
struct OtherFreeManager : SingletonFree<OtherFreeManager> {};
struct BoundManager : SingletonBind<BoundManager> {};
struct PrefabManager : SingletonResources<PrefabManager> {
  // Filled from the template, which tells a copied component from one that was merely
  // default-made.
  int value = 0;
};
struct BoundAlive : SingletonBindAlive<BoundAlive> {};
struct FreeAlive : SingletonFreeAlive<FreeAlive> {};
struct PrefabAlive : SingletonResourcesAlive<PrefabAlive> {};
// Brings its own destruction step, as the level flow does.
struct OwnDestruction : SingletonFree<OwnDestruction> {
  // Does not call the base's step, so whatever the base does on destruction is skipped for this
  // type.
  void OnDestroy() override {}
};

// Gives each test a fresh runtime with the scene Main loaded. Tests that destroy things hold them
// through Ref, which reads false once its target is gone, where a plain pointer would dangle.
class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Templates name components by text, so a type must be registered before a template can build
    // it. The field entry is what lets a template set value.
    engine::RegisterComponent<PrefabManager>("PrefabManager").Field("value", &PrefabManager::value);
    engine::RegisterComponent<PrefabAlive>("PrefabAlive");
    rt.RegisterSceneBuilder("Main", [](Runtime&, engine::Scene&) {});
    rt.RegisterSceneBuilder("Other", [](Runtime&, engine::Scene&) {});
    rt.LoadSceneAsync("Main");
    // The load is only requested above; this frame carries it out, so every test body starts
    // inside Main.
    rt.Step();
  }
  // A template with one root object carrying the given component.
  void RegisterTemplate(const std::string& path, const nlohmann::json& component) {
    // Registering a path again replaces what it held, which lets one test move from a wrong
    // template to a right one.
    rt.GetResources().Register(path, {{"objects", {{{"name", "Root"}, {"components", {component}}}}}});
  }
  // Keeps the expected warnings out of the test output; tests read their own captures.
  LogCapture quiet;
  // Declared after the capture, so it is destroyed first and anything logged during its teardown
  // is still kept out of the output.
  Runtime rt;
};

TEST_F(SingletonTest, FirstComponentKeepsTheSlotAndADuplicateIsRemoved) {
  engine::SceneObject& a = rt.CreateObject("A");
  Ref<FreeManager> first(a.AddComponent<FreeManager>());
  LogCapture log;
  engine::SceneObject& b = rt.CreateObject("B");
  Ref<FreeManager> second(b.AddComponent<FreeManager>());
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "[MonoSingleton] Class singletons::FreeManager is initialized multiple times"));
  EXPECT_EQ(first->onAwakeCalls, 1);
  // The duplicate is refused before its own creation work runs, so a type can put side effects in
  // OnAwake without a second copy repeating them.
  EXPECT_EQ(second->onAwakeCalls, 0);
  EXPECT_FALSE(b.ActiveSelf());  // out of play at once, gone at the end of the frame
  EXPECT_EQ(FreeManager::Instance(), first);
  // Taken before the frame that removes the object, as the plain reference b must not be used
  // after it.
  Ref<engine::SceneObject> duplicate(&b);
  rt.Step();
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(FreeManager::Instance(), first);
  // The count covers the whole test since the capture began: neither the removal nor the later
  // lookups add a second warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(SingletonTest, FreeInstanceMakesANamedObjectOnceWhenNoneIsPlaced) {
  LogCapture log;
  Ref<FreeManager> made = FreeManager::Instance();
  ASSERT_TRUE(made);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "[Singleton] Class singletons::FreeManager not found! Create empty instance"));
  // The object gets the bare type name, while the log text above carries the namespace as well.
  EXPECT_EQ(made->Owner().Name(), "FreeManager");
  EXPECT_EQ(made->onAwakeCalls, 1);
  // The second call must return the made one from the slot; another search and creation would
  // raise the warning count checked next.
  EXPECT_EQ(FreeManager::Instance(), made);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  // Slots are per type.
  EXPECT_NE(OtherFreeManager::Instance().Get(), nullptr);
  EXPECT_EQ(FreeManager::Instance(), made);
}

TEST_F(SingletonTest, FreeInstanceFindsAPlacedComponentWithoutComplaint) {
  engine::SceneObject& placed = rt.CreateObject("Placed");
  placed.SetActive(false);
  // Adding to an inactive object holds back the creation step, so the component exists without
  // having claimed anything.
  FreeManager* inactive = placed.AddComponent<FreeManager>();  // not awake: no slot claimed
  engine::SceneObject& other = rt.CreateObject("Other");
  LogCapture log;
  // An inactive one is not found, so the first active one is taken.
  FreeManager* active = other.AddComponent<FreeManager>();
  EXPECT_EQ(FreeManager::Instance().Get(), active);
  EXPECT_NE(FreeManager::Instance().Get(), inactive);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SingletonTest, DestroyingTheInstanceEmptiesTheSlot) {
  Ref<FreeManager> first = FreeManager::Instance();
  Ref<engine::SceneObject> firstObject(&first->Owner());
  // This removal waits for the end of the frame, hence the step before the Ref is checked;
  // DestroyImmediate further down needs none.
  rt.Destroy(first->Owner());
  rt.Step();
  EXPECT_FALSE(first);

  // The next call searches again: it takes another active one when there is one...
  engine::SceneObject& spare = rt.CreateObject("Spare");
  // Switched off first so that adding the component does not yet run its creation step; the claim
  // then happens at a known point, on activation.
  spare.SetActive(false);
  FreeManager* placed = spare.AddComponent<FreeManager>();
  spare.SetActive(true);  // claims the slot in its creation step
  EXPECT_EQ(FreeManager::Instance().Get(), placed);
  rt.DestroyImmediate(spare);
  // ...and makes a new one when there is none.
  LogCapture log;
  // The spare held the slot until it was destroyed, so this call passes only if the slot was
  // emptied a second time.
  Ref<FreeManager> remade = FreeManager::Instance();
  EXPECT_TRUE(remade);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not found! Create empty instance"));
}

TEST_F(SingletonTest, OwnDestructionStepLeavesTheSlotToReadEmptyOnceGone) {
  Ref<OwnDestruction> first = OwnDestruction::Instance();
  // Since this type replaces the destruction step, the slot can still refer to the old component;
  // it has to read as empty because its target is gone.
  rt.DestroyImmediate(first->Owner());
  LogCapture log;
  Ref<OwnDestruction> next = OwnDestruction::Instance();
  EXPECT_TRUE(next);
  // The warning proves the next call went the whole way to making a new instance and did not hand
  // back the destroyed one.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "OwnDestruction not found"));
}

TEST_F(SingletonTest, BoundInstanceMustBePlacedAndReportsEachMiss) {
  LogCapture log;
  EXPECT_FALSE(BoundManager::Instance());
  EXPECT_FALSE(BoundManager::Instance());
  // Two calls give two errors: a miss is not remembered, so each caller that comes too early is
  // reported.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "[Singleton] Class singletons::BoundManager must be added to scene before run!"));
  // Unlike the free kind, a miss must not create an object under the type's name.
  EXPECT_EQ(rt.FindObject("BoundManager"), nullptr);

  // The earlier misses leave no trace: once a component is placed, the same call finds it.
  BoundManager* placed = rt.CreateObject("Placed").AddComponent<BoundManager>();
  EXPECT_EQ(BoundManager::Instance().Get(), placed);
}

TEST_F(SingletonTest, ResourceInstanceIsCopiedFromItsTemplate) {
  EXPECT_EQ(PrefabManager::ResourcesPath(), "Prefabs/PrefabManager/PrefabManager");
  {
    LogCapture log;
    // Nothing is registered under the path yet, so this is the case of a missing template.
    EXPECT_FALSE(PrefabManager::Instance());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[PrefabManager] Wrong resources path: Prefabs/PrefabManager/PrefabManager!"));
  }
  {
    // A template without the component yields none and leaves no copy behind.
    RegisterTemplate("Prefabs/PrefabManager/PrefabManager", {{"type", "PrefabAlive"}});
    LogCapture log;
    EXPECT_FALSE(PrefabManager::Instance());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Wrong resources path"));
    // The copy is made before its component can be looked for, so a failed lookup has to take the
    // copy away again.
    EXPECT_EQ(rt.FindObject("Root"), nullptr);
  }
  RegisterTemplate("Prefabs/PrefabManager/PrefabManager", {{"type", "PrefabManager"}, {"value", 42}});
  Ref<PrefabManager> copy = PrefabManager::Instance();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->value, 42);
  EXPECT_EQ(PrefabManager::Instance(), copy);
  // The second Instance() call must return the first copy; instantiating the template again would
  // leave two here.
  EXPECT_EQ(rt.FindObjectsOfType<PrefabManager>().size(), 1u);
}

// Which kinds survive a single-mode load of another scene in place of their own.
struct SurvivalCase {
  // Names the row in the trace of a failed check.
  const char* kind;
  bool keptAlive;
  // Brings the instance into being. The bound kinds must place a component themselves, since
  // Instance() would only report a miss for them.
  std::function<engine::Component*()> make;
  // Asks for the instance after the load, to see whether the slot still leads to the same
  // component.
  std::function<engine::Component*()> instance;
};

TEST_F(SingletonTest, OnlyKeptAliveKindsSurviveTheLoadOfAnotherScene) {
  // Needed only by the resource kind, whose first Instance() call copies this template.
  RegisterTemplate("Prefabs/PrefabAlive/PrefabAlive", {{"type", "PrefabAlive"}});
  const std::vector<SurvivalCase> cases = {
      {"SingletonFree", false, [] { return FreeManager::Instance().Get(); },
       [] { return FreeManager::Instance().Get(); }},
      {"SingletonBind", false, [this] { return rt.CreateObject("Bound").AddComponent<BoundManager>(); },
       [] { return BoundManager::Instance().Get(); }},
      {"SingletonFreeAlive", true, [] { return FreeAlive::Instance().Get(); },
       [] { return FreeAlive::Instance().Get(); }},
      {"SingletonBindAlive", true,
       [this] { return rt.CreateObject("BoundAlive").AddComponent<BoundAlive>(); },
       [] { return BoundAlive::Instance().Get(); }},
      {"SingletonResourcesAlive", true, [] { return PrefabAlive::Instance().Get(); },
       [] { return PrefabAlive::Instance().Get(); }},
  };
  for (const SurvivalCase& c : cases) {
    SCOPED_TRACE(c.kind);
    // The previous round ended in Other, so each round goes back to Main first; otherwise the load
    // below would not be a change of scene.
    rt.LoadSceneAsync("Main");
    rt.Step();
    Ref<engine::Component> made(c.make());
    ASSERT_TRUE(made);
    // Survival comes from where the object lives: kept kinds sit in a separate keep-alive scene
    // that a single-mode load leaves alone.
    EXPECT_EQ(made->Owner().GetScene()->IsKeepAlive(), c.keptAlive);
    rt.LoadSceneAsync("Other");
    rt.Step();
    EXPECT_EQ(static_cast<bool>(made), c.keptAlive);
    // Only asked of the kept kinds. For the others the call would make a new free instance or log
    // an error for a missing bound one.
    if (c.keptAlive) {
      EXPECT_EQ(c.instance(), made.Get());
    }
  }
}

}  // namespace singletons
