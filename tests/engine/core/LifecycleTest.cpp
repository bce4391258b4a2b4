// Lifecycle, activation, destruction, keep-alive and finding: the runtime's rules A1-A13.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal as "name:Hook".
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  bool Has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
  // Gives the first match, or -1 when there is none. A hook that ran in several frames is found
  // only where it first ran.
  int IndexOf(const std::string& s) const {
    auto it = std::find(lines.begin(), lines.end(), s);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
  }
};

// Reports its hooks under its label and can run a test's own action from inside Awake or Update.
// It stays silent until a journal is attached.
class Probe : public Component {
 public:
  Journal* journal = nullptr;
  std::string label;
  std::function<void()> onUpdate;
  std::function<void()> onAwake;
  void Log(const char* hook) {
    if (journal) journal->Add(label + ":" + hook);
  }
  void Awake() override {
    Log("Awake");
    // The hook is noted before the action runs, so its line is there even if the action throws or
    // destroys the object.
    if (onAwake) onAwake();
  }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override {
    Log("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

// On an active object AddComponent runs Awake and OnEnable before the journal is attached, so
// those two are missing from it. On an inactive object, or while a scene is being built, they come
// later and are recorded.
Probe& AddProbe(SceneObject& o, Journal& j, std::string label) {
  auto* p = o.AddComponent<Probe>();
  p->journal = &j;
  p->label = std::move(label);
  return *p;
}

}  // namespace

TEST(Lifecycle, AddOnActiveObjectRunsAwakeAndEnableAtOnceAndStartNextFrame) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  auto& o = rt.CreateObject("A");
  // Journal is attached after AddComponent, so attach first then check through a fresh probe.
  auto* p = o.AddComponent<Probe>();
  EXPECT_TRUE(j.lines.empty());
  p->journal = &j;
  p->label = "A";
  rt.Step();
  // The journal is attached by now, so an Awake or OnEnable put off until the step would stand
  // before Start.
  EXPECT_EQ(j.lines.front(), "A:Start");
  EXPECT_TRUE(j.Has("A:Update"));
  EXPECT_TRUE(j.Has("A:LateUpdate"));
  EXPECT_LT(j.IndexOf("A:Update"), j.IndexOf("A:LateUpdate"));
}

TEST(Lifecycle, A1FrameOrderWithinOneFrame) {
  Journal j;
  Runtime rt;  // 1/60 s frames, 0.02 s fixed step: the first frame has no fixed step
  auto& o = rt.CreateObject("A");
  auto& p = AddProbe(o, j, "A");
  (void)p;
  rt.StepFrames(2);  // second frame: accumulated 0.0333 s -> one fixed step
  // The first LateUpdate closes the first frame, so the lines after it are the second frame's.
  std::vector<std::string> second(j.lines.begin() + j.IndexOf("A:LateUpdate") + 1, j.lines.end());
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0], "A:FixedUpdate");
  EXPECT_EQ(second[1], "A:Update");
  EXPECT_EQ(second[2], "A:LateUpdate");
}

TEST(Lifecycle, A2OrderWithinAPhaseIsCreationOrder) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  auto& b = rt.CreateObject("B");
  auto& a = rt.CreateObject("A");
  AddProbe(b, j, "B");
  AddProbe(a, j, "A");
  // B gets this probe after A has its own. Order follows the creation of the components, not of
  // their objects, so B2 comes after A.
  AddProbe(b, j, "B2");
  rt.Step();
  j.lines.clear();
  rt.Step();
  std::vector<std::string> updates;
  for (auto& l : j.lines)
    if (l.find(":Update") != std::string::npos) updates.push_back(l);
  EXPECT_EQ(updates, (std::vector<std::string>{"B:Update", "A:Update", "B2:Update"}));
}

TEST(Lifecycle, A3A4FixedStepsFollowScaledTime) {
  // The expected count is the scaled time divided by the 0.02 s step: 60 frames at half speed are
  // 0.5 s, which makes 25 steps.
  struct Case {
    float scale;
    int frames;
    int expectedSteps;
  };
  // 60 frames of 1/60 s = 1 s of real time.
  for (Case c : {Case{1.0f, 60, 50}, Case{0.5f, 60, 25}, Case{0.0f, 60, 0}, Case{2.0f, 60, 100}}) {
    Runtime rt;
    rt.SetTimeScale(c.scale);
    struct Counter : Component {
      int steps = 0;
      float seenDelta = -1;
      void FixedUpdate() override {
        ++steps;
        // Inside FixedUpdate the delta reads as the fixed step, 0.02, not as the frame's 1/60 s.
        seenDelta = engine::Time::DeltaTime();
      }
    };
    auto* counter = rt.CreateObject("C").AddComponent<Counter>();
    rt.StepFrames(c.frames);
    EXPECT_EQ(counter->steps, c.expectedSteps) << "scale " << c.scale;
    if (c.expectedSteps > 0) {
      EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
    }
    EXPECT_NEAR(rt.Time(), c.scale * 1.0, 1e-6);
    EXPECT_NEAR(rt.UnscaledTime(), 1.0, 1e-6);
  }
}

TEST(Lifecycle, A3DeltaIsCappedAtAThirdOfASecond) {
  RuntimeOptions opt;
  opt.frameLength = 1.0;  // a stalled frame
  Runtime rt(opt);
  rt.Step();
  EXPECT_NEAR(rt.DeltaTime(), 1.0 / 3.0, 1e-6);
}

TEST(Lifecycle, A6SceneObjectsAllRunCreationAndEnableBeforeAnyStart) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  rt.RegisterSceneBuilder("S", [&](Runtime& r, Scene& s) {
    // The journal is attached after AddComponent, yet OnEnable is recorded, because hooks are held
    // back while the scene is being built.
    for (const char* n : {"X", "Y"}) AddProbe(r.CreateObject(n, &s), j, n);
  });
  rt.LoadSceneAsync("S");
  // LoadSceneAsync only asks for the load. This one step builds the scene, enables its objects and
  // runs their Start.
  rt.Step();
  // The later of the two enables is set against the earlier of the two starts, so one comparison
  // covers both objects.
  int lastEnable = std::max(j.IndexOf("X:OnEnable"), j.IndexOf("Y:OnEnable"));
  int firstStart = std::min(j.IndexOf("X:Start"), j.IndexOf("Y:Start"));
  ASSERT_GE(lastEnable, 0);
  ASSERT_GE(firstStart, 0);
  EXPECT_LT(lastEnable, firstStart);
}

TEST(Lifecycle, A6DisabledComponentRunsCreationButNotEnableOrStart) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  auto& o = rt.CreateObject("A");
  // Switched off first, so that the probe can be disabled before it gets a hook. Activation then
  // runs Awake alone.
  o.SetActive(false);
  auto& p = AddProbe(o, j, "A");
  p.SetEnabled(false);
  o.SetActive(true);
  rt.StepFrames(3);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"A:Awake"}));
  p.SetEnabled(true);
  rt.Step();
  EXPECT_EQ(j.lines[1], "A:OnEnable");
  EXPECT_EQ(j.lines[2], "A:Start");
}

TEST(Lifecycle, A7CopyMadeDuringUpdateStartsAtTheNextFrame) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  auto& spawner = rt.CreateObject("Spawner");
  auto& sp = AddProbe(spawner, j, "Spawner");
  bool spawned = false;
  sp.onUpdate = [&] {
    if (spawned) return;
    spawned = true;
    auto& child = rt.CreateObject("Child");
    AddProbe(child, j, "Child");
    j.Add("spawned");
  };
  rt.Step();
  // The child was made in the middle of this frame's updates and still gets neither hook until the
  // next frame.
  EXPECT_FALSE(j.Has("Child:Start"));
  EXPECT_FALSE(j.Has("Child:Update"));
  rt.Step();
  EXPECT_TRUE(j.Has("Child:Start"));
  EXPECT_LT(j.IndexOf("Child:Start"), j.IndexOf("Child:Update"));
}

TEST(Lifecycle, A8InactiveObjectRunsNoCreationUntilActivated) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  auto& parent = rt.CreateObject("P");
  auto& child = rt.CreateObject("C", parent.GetTransform());
  // The child's own flag stays on; it is inactive only through its parent.
  parent.SetActive(false);
  AddProbe(child, j, "C");
  rt.StepFrames(2);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  // Both hooks ran inside SetActive with no frame stepped, which is why Start is not in the list.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
}

TEST(Lifecycle, A8DeactivationCascadesButChildrenKeepTheirOwnFlag) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  auto& root = rt.CreateObject("R");
  auto& a = rt.CreateObject("A", root.GetTransform());
  auto& b = rt.CreateObject("B", root.GetTransform());
  AddProbe(root, j, "R");
  AddProbe(a, j, "A");
  AddProbe(b, j, "B");
  b.SetActive(false);
  // Drops the B:OnDisable just recorded, so that what follows shows only the root's cascade.
  j.lines.clear();
  root.SetActive(false);
  EXPECT_TRUE(j.Has("R:OnDisable"));
  EXPECT_TRUE(j.Has("A:OnDisable"));
  EXPECT_FALSE(j.Has("B:OnDisable"));
  j.lines.clear();
  // Only children whose own flag is on come back with the root; B was switched off by itself and
  // stays off.
  root.SetActive(true);
  EXPECT_TRUE(j.Has("A:OnEnable"));
  EXPECT_FALSE(j.Has("B:OnEnable"));
  EXPECT_FALSE(j.Has("B:Awake"));  // never active: never created
  EXPECT_FALSE(b.ActiveSelf());
}

TEST(Lifecycle, A8DisablingOneComponentTouchesOnlyIt) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  auto& o = rt.CreateObject("O");
  auto& p1 = AddProbe(o, j, "P1");
  AddProbe(o, j, "P2");
  j.lines.clear();
  p1.SetEnabled(false);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"P1:OnDisable"}));
}

TEST(Lifecycle, A9DestroyIsDeferredToTheEndOfTheFrameThenHandlesReadEmpty) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  auto& target = rt.CreateObject("T");
  auto& child = rt.CreateObject("TC", target.GetTransform());
  AddProbe(target, j, "T");
  AddProbe(child, j, "TC");
  Ref<SceneObject> ref(&target);
  Ref<Probe> childProbe(child.GetComponent<Probe>());
  auto& killer = rt.CreateObject("K");
  auto& kp = AddProbe(killer, j, "K");
  // K was created last, so T has already had its Update when this runs, while T's LateUpdate is
  // still to come in the same frame.
  kp.onUpdate = [&] {
    if (ref) {
      rt.Destroy(*ref);
      EXPECT_TRUE(ref);  // still works until the destruction step
    }
  };
  rt.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childProbe);
  EXPECT_LT(j.IndexOf("T:LateUpdate"), j.IndexOf("T:OnDisable"));
  EXPECT_LT(j.IndexOf("T:OnDisable"), j.IndexOf("T:OnDestroy"));
  EXPECT_TRUE(j.Has("TC:OnDestroy"));
  // Using an empty Ref throws instead of reaching into freed memory.
  EXPECT_THROW(childProbe->Enabled(), NullReferenceError);
}

TEST(Lifecycle, A9NeverCreatedComponentGetsNoDestroyHook) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  auto& o = rt.CreateObject("O");
  // The object is off before the probe is added, so Awake never runs, and a component that was
  // never created reports no OnDisable or OnDestroy either.
  o.SetActive(false);
  AddProbe(o, j, "O");
  rt.DestroyImmediate(o);
  EXPECT_TRUE(j.lines.empty());
}

TEST(Lifecycle, A9DestroyingAComponentLeavesTheObject) {
  Journal j;  // outlives the runtime, whose teardown still reports destruction
  Runtime rt;
  auto& o = rt.CreateObject("O");
  auto& p = AddProbe(o, j, "O");
  Ref<Probe> ref(&p);
  // Given a component, Destroy removes that alone, and the step below carries it out.
  rt.Destroy(p);
  rt.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(j.Has("O:OnDestroy"));
}

TEST(Lifecycle, A1bAHookExceptionIsLoggedAndTheFrameGoesOn) {
  Journal j;
  Runtime rt;
  LogCapture log;
  auto& bad = rt.CreateObject("Bad");
  // Bad is created before Good, so its exception comes while Good's Update is still due in the
  // same frame.
  auto& bp = AddProbe(bad, j, "Bad");
  bp.onUpdate = [] { throw std::out_of_range("index 7"); };
  auto& good = rt.CreateObject("Good");
  AddProbe(good, j, "Good");
  rt.Step();
  EXPECT_TRUE(j.Has("Good:Update"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bad'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Update"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "index 7"));
}

TEST(Lifecycle, A10KeptAliveRootSurvivesSingleLoadsWithItsChildren) {
  Runtime rt;
  rt.RegisterSceneBuilder("One", [](Runtime& r, Scene& s) { r.CreateObject("InOne", &s); });
  rt.RegisterSceneBuilder("Two", [](Runtime& r, Scene& s) { r.CreateObject("InTwo", &s); });
  rt.LoadSceneAsync("One");
  rt.Step();
  auto& keeper = rt.CreateObject("Keeper");
  auto& kid = rt.CreateObject("Kid", keeper.GetTransform());
  rt.KeepAlive(keeper);
  LogCapture log;
  // The kid still survives the load below, because its parent is the one kept.
  rt.KeepAlive(kid);  // not a root: refused
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "root"));
  Ref<SceneObject> k(&keeper), c(&kid);
  Ref<SceneObject> inOne(rt.FindObject("InOne"));
  rt.LoadSceneAsync("Two");
  rt.Step();
  EXPECT_TRUE(k);
  EXPECT_TRUE(c);
  EXPECT_FALSE(inOne);
  EXPECT_NE(rt.FindObject("InTwo"), nullptr);
}

TEST(Lifecycle, A11FindByTypeSkipsInactiveAndDisabled) {
  Runtime rt;
  struct Marker : Component {};
  auto& a = rt.CreateObject("A");
  auto* ma = a.AddComponent<Marker>();
  auto& b = rt.CreateObject("B");
  auto* mb = b.AddComponent<Marker>();
  EXPECT_EQ(rt.FindObjectOfType<Marker>(), ma);
  // The two ways to be skipped are tried in turn: first a whole object is inactive, then a
  // component is disabled on an active object.
  a.SetActive(false);
  EXPECT_EQ(rt.FindObjectOfType<Marker>(), mb);
  mb->SetEnabled(false);
  EXPECT_EQ(rt.FindObjectOfType<Marker>(), nullptr);
}

TEST(Lifecycle, A13DefaultsTagAndLayer) {
  Runtime rt;
  LogCapture log;
  auto& o = rt.CreateObject("O");
  EXPECT_EQ(o.Tag(), "Untagged");
  EXPECT_EQ(o.Layer(), 0);
  // The highest layer is 31, so 40 is brought down to it, and the warning names the value that was
  // asked for.
  o.SetLayer(40);
  EXPECT_EQ(o.Layer(), 31);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "layer 40"));
}

TEST(Lifecycle, GetComponentInChildrenAndParent) {
  Runtime rt;
  struct Marker : Component {};
  auto& root = rt.CreateObject("R");
  auto& mid = rt.CreateObject("M", root.GetTransform());
  auto& leaf = rt.CreateObject("L", mid.GetTransform());
  auto* m = leaf.AddComponent<Marker>();
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), m);
  // The search starts at the object itself, so the leaf's own Transform is found before those of M
  // and R.
  EXPECT_EQ(leaf.GetComponentInParent<Transform>(), &leaf.GetTransform());
  // The leaf's own flag is untouched. It is passed over because M above it is off, unless the
  // caller passes true to include inactive objects.
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), m);
  // The path leaves out the starting object, and an inactive M does not block it.
  EXPECT_EQ(root.GetTransform().Find("M/L"), &leaf.GetTransform());
  EXPECT_THROW(root.GetTransform().GetChild(3), std::out_of_range);
}

TEST(Lifecycle, AnObjectDestroyedAtOnceFromItsOwnCreationHookIsSafe) {
  Journal j;
  Runtime rt;
  rt.RegisterSceneBuilder("S", [&](Runtime& r, Scene& s) {
    auto& o = r.CreateObject("Dup", &s);
    auto* p = o.AddComponent<Probe>();
    p->journal = &j;
    p->label = "Dup";
    // The hooks are held back during building, so this can still be set before Awake runs. The
    // captures refer to the runtime and the object themselves, not to the builder's locals, and so
    // hold after the builder returns.
    p->onAwake = [&r, &o] { r.DestroyImmediate(o); };
    // This second component is still waiting for its Awake when the first one destroys the object,
    // and must be passed over rather than called.
    AddProbe(o, j, "Second");
  });
  rt.LoadSceneAsync("S");
  rt.StepFrames(2);  // under the sanitizers a use after free here fails the run
  EXPECT_TRUE(j.Has("Dup:OnDestroy"));
  EXPECT_FALSE(j.Has("Second:Awake"));
  EXPECT_EQ(rt.FindObject("Dup"), nullptr);
}
