// Scenes (B1-B5), routines (A12) and the clocks (A4-A5).
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
// Drives a Runtime frame by frame and checks when queued scene work, component hooks and waiting
// routines take effect. Scene requests return an operation at once and are carried out by a later
// Step, so the tests look at the operation both before and after stepping. Components write what
// happened to them into journals, and the order or frame number of those entries is what gets
// compared. Time comes from a simulated clock with a fixed frame length, which makes frame counts
// exact.
struct Named : Component {
  // Not owned; null means nothing is recorded. The test declares its journal before the Runtime,
  // so the journal is destroyed after it and stays valid for hooks that run during teardown.
  std::vector<std::string>* journal = nullptr;
  void OnDestroy() override {
    if (journal) journal->push_back(Name() + ":destroy");
  }
  void Awake() override {
    if (journal) journal->push_back(Name() + ":awake");
  }
};
}  // namespace

TEST(Scenes, B3QueueRunsInOrderAtTheStartOfTheNextFrame) {
  std::vector<std::string> journal;
  Runtime rt;
  int copy = 0;
  rt.RegisterSceneBuilder("Level 3", [&](Runtime& r, Scene& s) {
    auto& o = r.CreateObject("Obj" + std::to_string(++copy), &s);
    // The pointer is set after the component has been added. That is early enough for Awake
    // because the hook waits until the builder has returned.
    o.AddComponent<Named>()->journal = &journal;
    journal.push_back("built " + std::to_string(copy));
  });
  auto first = rt.LoadSceneAsync("Level 3", LoadSceneMode::Additive);
  EXPECT_FALSE(first.IsDone());
  rt.Step();
  EXPECT_TRUE(first.IsDone());
  // Drops the entries of the first load, so the three expected below belong to the unload and
  // reload alone.
  journal.clear();
  // Unload then load in the same frame: the old copy goes before the new copy comes to life.
  auto unload = rt.UnloadSceneAsync("Level 3");
  // Queue order matters: with the load first, two copies would exist for a moment, and the unload
  // would still pick Obj1 but after Obj2 had been built.
  auto second = rt.LoadSceneAsync("Level 3", LoadSceneMode::Additive);
  EXPECT_FALSE(unload.IsDone());
  rt.Step();
  EXPECT_TRUE(unload.IsDone());
  EXPECT_TRUE(second.IsDone());
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[0], "Obj1:destroy");
  EXPECT_EQ(journal[1], "built 2");
  EXPECT_EQ(journal[2], "Obj2:awake");  // creation hooks wait until the whole scene is built
}

TEST(Scenes, B1AdditiveKeepsOthersSingleReplacesAllAndTwoLoadsAreTwoCopies) {
  Runtime rt;
  for (const char* n : {"Main", "Level 1"})
    rt.RegisterSceneBuilder(n, [n](Runtime& r, Scene& s) { r.CreateObject(std::string("in ") + n, &s); });
  // The default mode replaces what is loaded, so this request has to come first. The two additive
  // ones then join it in the same Step, giving Main in slot 0 and the copies in slots 1 and 2.
  rt.LoadSceneAsync("Main");
  rt.LoadSceneAsync("Level 1", LoadSceneMode::Additive);
  rt.LoadSceneAsync("Level 1", LoadSceneMode::Additive);
  rt.Step();
  ASSERT_EQ(rt.LoadedScenes().size(), 3u);
  EXPECT_NE(rt.LoadedScenes()[1]->Handle(), rt.LoadedScenes()[2]->Handle());
  // B4: unload by name takes the oldest copy.
  uint32_t newest = rt.LoadedScenes()[2]->Handle();
  // Both copies share a name, so the handle tells them apart. Once the older one is gone, the
  // newer moves from slot 2 to slot 1.
  rt.UnloadSceneAsync("Level 1");
  rt.Step();
  ASSERT_EQ(rt.LoadedScenes().size(), 2u);
  EXPECT_EQ(rt.LoadedScenes()[1]->Handle(), newest);
  rt.LoadSceneAsync("Main");
  rt.Step();
  ASSERT_EQ(rt.LoadedScenes().size(), 1u);
  EXPECT_EQ(rt.LoadedScenes()[0]->Name(), "Main");
}

TEST(Scenes, B4UnloadingANameThatIsNotLoadedWarns) {
  Runtime rt;
  LogCapture log;
  auto op = rt.UnloadSceneAsync("Level 9");
  rt.Step();
  // The operation finishes even though there was nothing to unload, so code waiting on it does not
  // hang.
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Level 9"));
}

TEST(Scenes, B2BuildIndexAndB5LoadedNotificationBeforeStarts) {
  std::vector<std::string> journal;
  Runtime rt;
  // A scene's build index is its position in this list: Boot is 0 and Main is 1.
  rt.SetBuildList({"Boot", "Main"});
  struct Starter : Component {
    std::vector<std::string>* j;
    void Start() override { j->push_back("start"); }
  };
  rt.RegisterSceneBuilder(
      "Main", [&](Runtime& r, Scene& s) { r.CreateObject("M", &s).AddComponent<Starter>()->j = &journal; });
  rt.AddSceneLoadedListener(
      [&](Scene& s) { journal.push_back("loaded " + s.Name() + " #" + std::to_string(s.BuildIndex())); });
  // Loading by index looks the name up in the build list. One Step covers the load, the listeners
  // and the first Start, in that order.
  rt.LoadScene(1);
  rt.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"loaded Main #1", "start"}));
  LogCapture log;
  // The list has two entries, so index 7 is rejected inside the call: the operation is invalid and
  // the error is logged without a Step.
  EXPECT_FALSE(rt.LoadScene(7).Valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 7"));
}

TEST(Scenes, MissingSceneFileFailsWithALine) {
  RuntimeOptions opt;
  opt.assetsDir = "/nonexistent";
  Runtime rt(opt);
  LogCapture log;
  // No builder is registered under this name, so the load falls back to a scene file, which the
  // assets folder cannot supply. The operation still completes, with a null scene.
  auto op = rt.LoadSceneAsync("Nowhere", LoadSceneMode::Additive);
  rt.Step();
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(op.GetScene(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
  EXPECT_TRUE(rt.LoadedScenes().empty());
}

namespace {
// Routines to be started by the tests. Most log a label with the current frame number around their
// waits, so a test can tell both whether a routine resumed and in which frame.
struct Waiter : Component {
  std::vector<std::pair<std::string, int>> log;
  Routine Seconds(double s, bool real) {
    log.push_back({"begin", GetRuntime().FrameCount()});
    if (real)
      co_await WaitForSecondsRealtime(s);
    else
      co_await WaitForSeconds(s);
    log.push_back({"end", GetRuntime().FrameCount()});
  }
  Routine Frames() {
    log.push_back({"f0", GetRuntime().FrameCount()});
    co_await NextFrame();
    log.push_back({"f1", GetRuntime().FrameCount()});
    co_await NextFrame();
    log.push_back({"f2", GetRuntime().FrameCount()});
  }
  Routine Inner() {
    co_await NextFrame();
    log.push_back({"inner", GetRuntime().FrameCount()});
  }
  Routine Outer() {
    co_await Inner();
    log.push_back({"outer", GetRuntime().FrameCount()});
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine fault");
  }
  // Counts its resumptions in a counter that outlives the component.
  Routine EveryFrame(int& resumed) {
    for (;;) {
      co_await NextFrame();
      // The loop has no exit of its own, so the count stops when the runtime drops the routine.
      // The reference is held across waits, so the caller's counter must outlive it.
      ++resumed;
    }
  }
};
}  // namespace

TEST(Routines, A12StartRunsToTheFirstWaitAndFramesResumeOncePerFrame) {
  Runtime rt;
  auto* w = rt.CreateObject("W").AddComponent<Waiter>();
  rt.Step();  // frame 1
  // The body runs inside this call up to its first wait, so f0 is logged before another frame
  // begins.
  w->StartRoutine(w->Frames());
  ASSERT_EQ(w->log.size(), 1u);
  // Two waits need two frames; the third shows that a finished routine is not resumed again.
  rt.StepFrames(3);
  ASSERT_EQ(w->log.size(), 3u);
  EXPECT_EQ(w->log[1].second, w->log[0].second + 1);
  EXPECT_EQ(w->log[2].second, w->log[0].second + 2);
}

TEST(Routines, A12ScaledAndRealSecondsFollowTheirClock) {
  struct Case {
    float scale;
    bool real;
    int framesUntilEnd;  // frames of 1/60 s after the starting frame
  };
  // At scale 0.5 a frame adds 1/120 s of game time, so one second takes 120 frames, while the
  // real-time wait still takes 60. Scale 0 is tested with real time alone, since a scaled wait
  // would not end.
  for (Case c : {Case{1.0f, false, 60}, Case{0.5f, false, 120}, Case{0.5f, true, 60}, Case{0.0f, true, 60}}) {
    Runtime rt;
    rt.SetTimeScale(c.scale);
    auto* w = rt.CreateObject("W").AddComponent<Waiter>();
    rt.Step();
    w->StartRoutine(w->Seconds(1.0, c.real));
    // Stops one frame short of the end, so a wait that finishes early fails here and one that
    // finishes late fails after the next Step.
    rt.StepFrames(c.framesUntilEnd - 1);
    EXPECT_EQ(w->log.size(), 1u) << "scale " << c.scale << " real " << c.real;
    rt.Step();
    EXPECT_EQ(w->log.size(), 2u) << "scale " << c.scale << " real " << c.real;
  }
}

TEST(Routines, A12NestedRoutineResumesOuterWhenDone) {
  Runtime rt;
  auto* w = rt.CreateObject("W").AddComponent<Waiter>();
  w->StartRoutine(w->Outer());
  rt.StepFrames(2);
  ASSERT_EQ(w->log.size(), 2u);
  EXPECT_EQ(w->log[0].first, "inner");
  EXPECT_EQ(w->log[1].first, "outer");
}

TEST(Routines, A12StopOnDeactivationButNotOnDisableAndRefusedOnInactive) {
  Runtime rt;
  auto& o = rt.CreateObject("W");
  auto* w = o.AddComponent<Waiter>();
  w->StartRoutine(w->Frames());
  w->SetEnabled(false);
  rt.Step();
  EXPECT_EQ(w->log.size(), 2u);  // disabled: still runs
  // Off and on again without a frame in between: the deactivation itself ends the routine, and
  // reactivating does not bring it back. Otherwise f2 would be logged as a third entry.
  o.SetActive(false);
  o.SetActive(true);
  rt.StepFrames(3);
  EXPECT_EQ(w->log.size(), 2u);  // deactivated: stopped for good
  o.SetActive(false);
  LogCapture log;
  // Zero stands for a routine that was not started.
  EXPECT_EQ(w->StartRoutine(w->Frames()), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST(Routines, A1bAThrowingRoutineIsLoggedAndEnds) {
  Runtime rt;
  LogCapture log;
  auto* w = rt.CreateObject("W").AddComponent<Waiter>();
  w->StartRoutine(w->Throws());
  // The exception is thrown while a frame is being stepped and must end up in the log instead of
  // leaving StepFrames.
  rt.StepFrames(3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "routine fault"));
}

TEST(Routines, A12RoutineEndsWithItsComponent) {
  // Declared before the Runtime because routines hold a reference to it until they are dropped.
  int resumed = 0;
  Runtime rt;
  for (bool destroyObject : {true, false}) {
    resumed = 0;
    auto& o = rt.CreateObject("W");
    auto* w = o.AddComponent<Waiter>();
    w->StartRoutine(w->EveryFrame(resumed));
    rt.StepFrames(2);
    ASSERT_EQ(resumed, 2);
    if (destroyObject)
      rt.DestroyImmediate(o);
    else
      rt.DestroyImmediate(*w);
    rt.StepFrames(3);  // never resumed into a freed component (the sanitized run would also catch it)
    EXPECT_EQ(resumed, 2) << (destroyObject ? "object destroyed" : "component destroyed");
  }
}

TEST(Clock, A5SimulatedClockAdvancesAFixedFrame) {
  RuntimeOptions opt;
  opt.frameLength = 0.05;
  Runtime rt(opt);
  rt.SetTimeScale(2.0f);
  // Ten frames of 0.05 s make 0.5 s of real time, and scale 2 doubles that to 1.0 s of game time.
  rt.StepFrames(10);
  EXPECT_NEAR(rt.UnscaledTime(), 0.5, 1e-9);
  EXPECT_NEAR(rt.Time(), 1.0, 1e-6);
  EXPECT_FLOAT_EQ(rt.UnscaledDeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(rt.DeltaTime(), 0.1f);
  // The length is counted in unscaled seconds: real time goes from 0.5 to 1.5. Counted in game
  // time it would stop at 1.0.
  rt.StepSeconds(1.0);
  EXPECT_NEAR(rt.UnscaledTime(), 1.5, 1e-9);
}
