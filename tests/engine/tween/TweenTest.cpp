// Single tweens and delayed calls on a real runtime (simulated clock, 1/60 s frames): start values
// (E2), callback order, loops (E5), kills and destroyed targets (E4), time scales (E3), faults.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Runs tweens of plain floats and of transforms on a simulated clock and checks what they write,
// when they call back and when they end. Most tests let a tween write into a Probe, whose journal
// records writes and callbacks in one sequence, so that order can be checked as well as values.
// The runtime advances only when a test steps it, which makes each expected value a matter of
// counting frames. Handles report the state of one tween, while the manager's active count shows
// whether finished ones were removed.
constexpr float kFrame = 1.0f / 60.0f;

// A float the tweens write into, with a journal of what happened to it, in order.
struct Probe {
  // Starts at 0, so a linear tween to 1 shows its progress directly as its value.
  float value = 0;
  std::vector<std::string> journal;
  // The closures made here and below hold this probe's address: it must not be moved, and must
  // outlive any stepping of a tween that uses it.
  std::function<float()> Get() {
    return [this] { return value; };
  }
  // Each write is journaled too, which lets a test see whether a callback ran before or after the
  // value changed.
  std::function<void(float)> Set() {
    return [this](float v) {
      value = v;
      journal.push_back("value");
    };
  }
  // The text is captured by value, since the callback runs long after this call has returned.
  std::function<void()> Note(std::string what) {
    return [this, what] { journal.push_back(what); };
  }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), what));
  }
};

// With a linear curve the expected value is simply start + (end - start) * elapsed / duration.
Tween Linear(Probe& p, float end, float duration) {
  return Tweens::To(p.Get(), p.Set(), end, duration).SetEase(Ease::Linear);
}

class TweenTest : public ::testing::Test {
 protected:
  Runtime runtime;
  // Must stay below runtime: members are initialised in order of declaration, and this one asks
  // the runtime for its service.
  TweenManager& manager = runtime.GetService<TweenManager>();
};

}  // namespace

// ---------------------------------------------------------------- E2 start values and callbacks

TEST_F(TweenTest, E2_StartValueIsReadAtTheFirstUpdateAfterTheDelay) {
  Probe p;
  // The delay is 30 frames, so the first 10 steps below lie wholly inside it.
  Tween t = Linear(p, 10, 1.0f).SetDelay(0.5f);
  runtime.StepFrames(10);
  EXPECT_FALSE(t.IsStarted());
  EXPECT_EQ(p.value, 0.0f) << "nothing is written during the delay";
  p.value = 5;             // someone else moves the value before the tween starts
  runtime.StepFrames(20);  // 0.5 s: the delay is over, the tween reads 5 and starts there
  EXPECT_TRUE(t.IsStarted());
  EXPECT_NEAR(p.value, 5.0f, 1e-4f);
  runtime.StepFrames(30);
  // Halfway from the 5 read at the start to 10, not from the 0 that was there when the tween was
  // made.
  EXPECT_NEAR(p.value, 7.5f, 1e-3f);
  runtime.StepFrames(30);
  EXPECT_FLOAT_EQ(p.value, 10.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, E2_TimeLeftOverFromTheDelayPlaysInTheSameFrame) {
  Probe p;
  Tween t = Linear(p, 1, 1.0f).SetDelay(0.26f);
  runtime.StepFrames(16);  // 16/60 s = 0.2667: 0.0067 s past the delay
  // Elapsed leaves the delay out: it counts from the moment the delay ran out, even when that
  // falls inside a frame.
  EXPECT_NEAR(t.Elapsed(), 16 * kFrame - 0.26f, 1e-5f);
  EXPECT_NEAR(p.value, 16 * kFrame - 0.26f, 1e-4f);
}

TEST_F(TweenTest, E2_ZeroLengthTweenJumpsToItsEndWithEveryCallbackInOrder) {
  Probe p;
  Tween t = Linear(p, 3, 0.0f)
                .OnStart(p.Note("start"))
                .OnUpdate(p.Note("update"))
                .OnStepComplete(p.Note("step"))
                .OnComplete(p.Note("complete"));
  runtime.Step();
  EXPECT_EQ(p.value, 3.0f);
  // The value is written before the update callback, so the callback sees the new value.
  EXPECT_EQ(p.journal, (std::vector<std::string>{"start", "value", "update", "step", "complete"}));
  EXPECT_FALSE(t.IsActive());
  // Removal happens within the step that completes the tween, not a frame later.
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, E2_CallbackOrderAcrossCyclesThenRemoval) {
  Probe p;
  // Two cycles of two frames each.
  Tween t = Linear(p, 1, 2 * kFrame)
                .SetLoops(2)
                .OnStart(p.Note("start"))
                .OnUpdate(p.Note("update"))
                .OnStepComplete(p.Note("step"))
                .OnComplete(p.Note("complete"));
  // A frame that ends a cycle writes that cycle's end value, and the next cycle's first write
  // comes a frame later. Completion follows the last step callback and happens once.
  runtime.StepFrames(4);
  const std::vector<std::string> expected = {"start",   "value",  "update",  // frame 1
                                             "value",   "update", "step",    // frame 2: first cycle ends
                                             "value",   "update",            // frame 3
                                             "value",   "update", "step",
                                             "complete"};  // frame 4: the last cycle ends
  EXPECT_EQ(p.journal, expected);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(manager.ActiveCount(), 0);
  runtime.StepFrames(2);
  EXPECT_EQ(p.journal.size(), expected.size()) << "a completed tween is gone";
}

TEST_F(TweenTest, E1_DefaultsAreOutQuadOnScaledTimeAndPlayAtOnce) {
  Probe p;
  Tween t = Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f);
  // No call to Play is needed.
  EXPECT_TRUE(t.IsPlaying());
  runtime.StepFrames(30);
  EXPECT_NEAR(p.value, 0.75f, 1e-3f);  // OutQuad at one half
  runtime.SetTimeScale(0.5f);
  runtime.StepFrames(30);  // a quarter of a second of game time
  // The half second already played plus 30 * 1/60 * 0.5 = 0.25 s makes 0.75, and OutQuad(0.75) = 1
  // - 0.25 * 0.25 = 0.9375.
  EXPECT_NEAR(p.value, 1.0f - 0.25f * 0.25f, 1e-3f);
}

TEST_F(TweenTest, E2_ATweenMadeDuringTheAnimateStepFirstPlaysNextFrame) {
  Probe first, second;
  Tween chained;
  // The new tween is made while the manager is in the middle of its update. It is active at once
  // but sits out the rest of that step, so its first write is one full frame of progress.
  Linear(first, 1, kFrame).OnComplete([&] { chained = Linear(second, 1, 1.0f); });
  runtime.Step();
  EXPECT_EQ(first.value, 1.0f);
  ASSERT_TRUE(chained.IsActive());
  EXPECT_FALSE(chained.IsStarted());
  runtime.Step();
  EXPECT_TRUE(chained.IsStarted());
  EXPECT_NEAR(second.value, kFrame, 1e-5f);
}

TEST_F(TweenTest, FlashEasesWithDefaultSettingsAreTheirQuadCurves) {
  struct Row {
    Ease ease;
    float atHalf;
  };
  for (Row r : {Row{Ease::Flash, 0.5f}, Row{Ease::InFlash, 0.25f}, Row{Ease::OutFlash, 0.75f},
                Row{Ease::InOutFlash, 0.5f}}) {
    Probe p;
    Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(r.ease);
    // Two halves of 30 frames bring each row's tween to its end before its probe goes out of
    // scope.
    runtime.StepFrames(30);
    EXPECT_NEAR(p.value, r.atHalf, 1e-3f) << EaseName(r.ease);
    runtime.StepFrames(30);
    EXPECT_FLOAT_EQ(p.value, 1.0f) << EaseName(r.ease);
  }
  // Three flashes: up, down, up.
  Probe p;
  // The fraction of 3.9 is dropped, so each flash takes a third of the second: the top is at frame
  // 20 and the bottom at frame 40. Were it kept, a third would be 1.3 flashes in, already on the
  // way down.
  Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(Ease::Flash, 3.9f);
  runtime.StepFrames(20);
  EXPECT_NEAR(p.value, 1.0f, 1e-3f);
  runtime.StepFrames(20);
  EXPECT_NEAR(p.value, 0.0f, 1e-3f);
}

// ---------------------------------------------------------------- E5 loops

TEST_F(TweenTest, E5_LoopTypesAtPointsOfEachCycle) {
  struct Row {
    LoopType type;
    Ease ease;
    int loops;
    std::vector<std::pair<int, float>> frameValue;  // after this many frames, this value
  };
  // Frame 75 is a quarter into the second cycle and tells the types apart: Restart gives 2.5, Yoyo
  // 10 - 2.5 = 7.5, Incremental 10 + 2.5 = 12.5. An even number of Yoyo cycles ends back at the
  // start value, 0.
  const std::vector<Row> rows = {
      {LoopType::Restart, Ease::Linear, 3, {{30, 5}, {75, 2.5f}, {150, 5}, {180, 10}}},
      {LoopType::Yoyo, Ease::Linear, 3, {{30, 5}, {75, 7.5f}, {150, 5}, {180, 10}}},
      {LoopType::Yoyo, Ease::Linear, 2, {{75, 7.5f}, {120, 0}}},
      // Backward cycles mirror the curve: at 1.25 s the value is OutQuad(0.75).
      {LoopType::Yoyo, Ease::OutQuad, 2, {{75, 9.375f}, {120, 0}}},
      {LoopType::Incremental, Ease::Linear, 3, {{30, 5}, {75, 12.5f}, {150, 25}, {180, 30}}},
      // 0 means once.
      {LoopType::Restart, Ease::Linear, 0, {{30, 5}, {60, 10}, {90, 10}}},
  };
  for (const Row& r : rows) {
    Probe p;
    Tween t = Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(r.ease).SetLoops(r.loops, r.type);
    int done = 0;
    for (auto [frame, value] : r.frameValue) {
      // The table counts frames from the start of the tween, so just the difference is stepped.
      runtime.StepFrames(frame - done);
      done = frame;
      EXPECT_NEAR(p.value, value, 2e-3f)
          << "loop type " << static_cast<int>(r.type) << " x" << r.loops << " after " << frame << " frames";
    }
    // Each row's last point lies at or past the end of its final cycle, so no tween is left
    // writing into a probe that is about to go away.
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, E5_EndlessLoopNeverCompletes) {
  Probe p;
  Tween t = Linear(p, 1, 1.0f).SetLoops(-1).OnStepComplete(p.Note("step")).OnComplete(p.Note("complete"));
  // Ten cycles of one second give ten step callbacks and no completion.
  runtime.StepSeconds(10.0);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(p.Count("step"), 10);
  EXPECT_EQ(t.CompletedLoops(), 10);
  EXPECT_EQ(p.Count("complete"), 0);
  // An endless loop has no last value to jump to, which is why the completing kill that follows
  // neither completes nor calls back.
  EXPECT_TRUE(std::isinf(t.Duration()));
  // Completing an endless loop only stops it.
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(p.Count("complete"), 0);
}

TEST_F(TweenTest, E5_TimeLeftOverFromACycleCarriesIntoTheNext) {
  Probe p;
  Linear(p, 1, 0.04f).SetLoops(3).OnStepComplete(p.Note("step"));
  runtime.StepFrames(3);  // 0.05 s: the second cycle is already 0.01 s in
  // 0.05 s - 0.04 s leaves 0.01 s, a quarter of the second cycle. Dropping the remainder at the
  // cycle's end would show 0 here or drift a little with each loop.
  EXPECT_NEAR(p.value, 0.25f, 1e-3f);
  EXPECT_EQ(p.Count("step"), 1);
  runtime.StepFrames(2);  // 0.0833 s: the third cycle, 0.0033 s in
  EXPECT_NEAR(p.value, (5 * kFrame - 0.08f) / 0.04f, 1e-3f);
}

TEST_F(TweenTest, E5_SeveralCyclesCanEndInOneUpdate) {
  Probe p;
  Tween t = Linear(p, 1, 0.005f).SetLoops(10).OnUpdate(p.Note("update")).OnStepComplete(p.Note("step"));
  // 0.01667 s less three cycles of 0.005 s leaves 0.00167 s, a third of the fourth. The step
  // callback runs once per cycle passed, the update callback once per frame.
  runtime.Step();  // 1/60 s = 3 cycles and a third
  EXPECT_EQ(p.Count("step"), 3);
  EXPECT_EQ(p.Count("update"), 1);
  EXPECT_EQ(t.CompletedLoops(), 3);
  EXPECT_NEAR(p.value, (kFrame - 0.015f) / 0.005f, 1e-3f);
}

// ---------------------------------------------------------------- E4 kills and targets

TEST_F(TweenTest, E4_KillWithAndWithoutCompleting) {
  struct Row {
    bool complete;
    float value;
    int completes;
  };
  // Killed at the halfway point: a plain kill leaves the 5 already written, a completing one jumps
  // to 10 and calls back.
  for (Row r : {Row{false, 5, 0}, Row{true, 10, 1}}) {
    Probe p;
    Tween t = Linear(p, 10, 1.0f).OnComplete(p.Note("complete"));
    runtime.StepFrames(30);
    t.Kill(r.complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(p.value, r.value, 1e-3f);
    EXPECT_EQ(p.Count("complete"), r.completes);
    // Steps past the moment the tween would have ended by itself, so a late write or a second
    // completion would show.
    runtime.StepFrames(60);
    EXPECT_NEAR(p.value, r.value, 1e-3f) << "a killed tween writes nothing more";
    EXPECT_EQ(p.Count("complete"), r.completes);
  }
}

TEST_F(TweenTest, E4_CompletingATweenThatHasNotStartedReadsItsStartFirst) {
  Probe p;
  p.value = 4;
  Tween t = Linear(p, 2, 1.0f)
                .SetDelay(5)
                .SetLoops(2, LoopType::Incremental)
                .OnStart(p.Note("start"))
                .OnComplete(p.Note("complete"));
  // Still inside the five-second delay, so nothing has read the 4 yet. Completing has to run the
  // start first, or the incremental steps would have no base to count from.
  t.Kill(true);
  EXPECT_FLOAT_EQ(p.value, 0.0f);  // 4 -> 2, then one more step of -2
  // The start callback runs although the delay was never played, and the jump is a single write,
  // not one per cycle.
  EXPECT_EQ(p.journal, (std::vector<std::string>{"start", "value", "complete"}));
}

TEST_F(TweenTest, E4_DestroyedTargetStopsTheTweenSilently) {
  SceneObject& cat = runtime.CreateObject("cat");
  Probe p;
  // Transform tweens take their transform as target by themselves; the float tween below has to be
  // tied to the object with SetTarget.
  Tween move = Tweens::Move(cat.GetTransform(), {5, 0, 0}, 1.0f)
                   .OnUpdate(p.Note("update"))
                   .OnComplete(p.Note("complete"));
  Tween value = Linear(p, 1, 1.0f).SetTarget(Ref<SceneObject>(cat)).OnComplete(p.Note("complete"));
  runtime.StepFrames(10);
  const int updates = p.Count("update");
  // Must exist before the destroy, so that it catches anything logged while the tweens are being
  // dropped.
  LogCapture log;
  runtime.Destroy(cat);
  runtime.StepFrames(60);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  // Destroy waits for the end of the frame (A9): the tween plays that frame, then never again.
  EXPECT_EQ(p.Count("update"), updates + 1);
  EXPECT_EQ(p.Count("complete"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, E4_UnloadingASceneMidTweenStopsItsTweens) {
  runtime.SetBuildList({"Main", "Level 3"});
  runtime.RegisterSceneBuilder("Level 3", [](Runtime& rt, Scene& s) { rt.CreateObject("coin", &s); });
  runtime.CreateScene("Main");
  // Loaded beside Main, so that unloading it later removes the coin and leaves Main in place.
  runtime.LoadSceneAsync("Level 3", LoadSceneMode::Additive);
  runtime.Step();
  SceneObject* coin = runtime.FindObject("coin");
  // Asserted, not expected: the pointer is dereferenced below.
  ASSERT_NE(coin, nullptr);
  int completes = 0;
  Tween spin =
      Tweens::Rotate(coin->GetTransform(), {90, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetLoops(-1);
  Tween rise = Tweens::MoveY(coin->GetTransform(), 2, 0.2f).OnComplete([&] { ++completes; });
  // One frame gets both tweens running, so the unload interrupts them midway.
  runtime.Step();
  runtime.UnloadSceneAsync("Level 3");
  // Half a second outlasts the 0.2 s rise, so a completion that slipped through would be counted.
  // The spin is endless: nothing but the unload can have ended it.
  runtime.StepFrames(30);
  EXPECT_FALSE(spin.IsActive());
  EXPECT_FALSE(rise.IsActive());
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillByTargetOrIdFindsOnlyTheirTweens) {
  SceneObject& a = runtime.CreateObject("a");
  SceneObject& b = runtime.CreateObject("b");
  Probe p;
  Tween onTransform = Tweens::MoveX(a.GetTransform(), 1, 1.0f);
  // Targets the object itself, whereas the tween above targets its transform; the kill by object
  // must count both.
  Tween onObject = Linear(p, 1, 1.0f).SetTarget(&a);
  Tween other = Tweens::MoveX(b.GetTransform(), 1, 1.0f);
  // Two tweens share this id, and a single kill by id has to end both.
  Tween tagged1 = Linear(p, 1, 1.0f).SetId("popup");
  Tween tagged2 = Linear(p, 1, 1.0f).SetId("popup");
  // A scene object's kill reaches its transform's tweens as well as its own.
  EXPECT_EQ(Tweens::Kill(a), 2);
  EXPECT_FALSE(onTransform.IsActive());
  EXPECT_FALSE(onObject.IsActive());
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(Tweens::Kill("popup"), 2);
  EXPECT_FALSE(tagged1.IsActive());
  EXPECT_EQ(Tweens::Kill("nothing"), 0);
  // No frame has been stepped, yet x reaches 1: a completing kill reads the start and writes the
  // end on the spot.
  EXPECT_EQ(Tweens::Kill(b.GetTransform(), true), 1);
  EXPECT_FLOAT_EQ(b.GetTransform().Position().x, 1.0f);
}

TEST_F(TweenTest, PauseHoldsTheTweenWherePlayResumes) {
  Probe p;
  Tween t = Linear(p, 1, 1.0f);
  runtime.StepFrames(15);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  // Half a second passes while paused and is not caught up on resuming: play goes on from 0.25 to
  // 0.5.
  runtime.StepFrames(30);
  EXPECT_NEAR(p.value, 0.25f, 1e-4f);
  t.Play();
  runtime.StepFrames(15);
  EXPECT_NEAR(p.value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, HandlesOfFinishedTweensAreHarmless) {
  Probe p;
  Tween t = Linear(p, 1, kFrame);
  runtime.Step();
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);
  // The tween behind the handle is gone, so these settings must have no effect and still allow
  // chaining; the callback fails the test if it is ever run.
  t.SetEase(Ease::InQuad).OnComplete([] { FAIL(); });
  // A handle that never had a tween behaves like a finished one: inactive, its kill does nothing
  // and its elapsed time reads 0.
  Tween empty;
  EXPECT_FALSE(empty.IsActive());
  empty.Kill();
  EXPECT_EQ(empty.Elapsed(), 0.0f);
}

// ---------------------------------------------------------------- E3 time

TEST_F(TweenTest, E3_ScaledAndUnscaledTweensUnderTimeScales) {
  struct Row {
    float timeScale;
    bool ignoreTimeScale;
    int frames;
    float expected;
  };
  // At half speed 60 frames give 0.5 s of game time and 120 a full second. At scale 0 a scaled
  // tween stands still while an unscaled one plays to its end.
  const std::vector<Row> rows = {
      {1.0f, false, 60, 1.0f}, {0.5f, false, 60, 0.5f}, {0.5f, false, 120, 1.0f},
      {0.5f, true, 60, 1.0f},  {0.0f, false, 60, 0.0f}, {0.0f, true, 60, 1.0f},
  };
  for (const Row& r : rows) {
    runtime.SetTimeScale(r.timeScale);
    Probe p;
    Linear(p, 1, 1.0f).SetUpdate(r.ignoreTimeScale);
    runtime.StepFrames(r.frames);
    EXPECT_NEAR(p.value, r.expected, 1e-3f)
        << "time scale " << r.timeScale << (r.ignoreTimeScale ? " unscaled" : "");
    // Rows that stop short leave a tween holding the address of this row's probe. It has to go
    // before the probe does, or the next row's steps would write into a dead object.
    Tweens::KillAll();
  }
}

TEST_F(TweenTest, E3_DelayedCallsRunOnUnscaledTimeByDefault) {
  runtime.SetTimeScale(0.0f);
  int calls = 0, scaledCalls = 0;
  Tween call = Tweens::DelayedCall(0.3f, [&] { ++calls; });
  // The trailing false puts this call on scaled time, so at scale 0 its delay does not shrink at
  // all.
  Tweens::DelayedCall(
      0.3f, [&] { ++scaledCalls; }, false);
  // 17 frames are 0.283 s, just short of the delay.
  runtime.StepFrames(17);
  EXPECT_EQ(calls, 0);
  runtime.Step();  // 18 frames = 0.3 s
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(call.IsActive());
  runtime.StepFrames(100);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scaledCalls, 0) << "a scaled call waits while the game is stopped";
  runtime.SetTimeScale(0.5f);
  // 35 frames at half speed are 0.292 s. None of the frames stepped at scale 0 counted towards the
  // delay.
  runtime.StepFrames(35);
  EXPECT_EQ(scaledCalls, 0);
  runtime.Step();  // 36 frames at half speed = 0.3 s of game time
  EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTest, DelayedCallCanBeCancelledAndAZeroDelayRunsAtTheNextAnimateStep) {
  int calls = 0;
  Tween pending = Tweens::DelayedCall(2.0f, [&] { ++calls; });
  // Adds 10 rather than 1, so the shared counter tells which of the two calls ran.
  Tweens::DelayedCall(0.0f, [&] { calls += 10; });
  runtime.Step();
  EXPECT_EQ(calls, 10);
  pending.Kill();
  // Goes past the two seconds at which the cancelled call was due.
  runtime.StepSeconds(3);
  EXPECT_EQ(calls, 10);
}

// ---------------------------------------------------------------- speed, relative

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
  Probe p;
  // The 5 is read as units per second here, not as a length: a distance of 10 takes 2 s.
  Tween t = Linear(p, 10, 5.0f).SetSpeedBased();
  // The distance depends on the start value, which is read at the first update, so the duration is
  // checked after one step.
  runtime.Step();
  EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
  runtime.StepFrames(59);
  EXPECT_NEAR(p.value, 5.0f, 1e-3f);
  runtime.StepFrames(60);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeEndValueIsAnOffsetFromTheStart) {
  SceneObject& o = runtime.CreateObject("o");
  o.GetTransform().SetLocalPosition({2, 1, 0});
  // (1, 0, 0) is added to the start (2, 1, 0). As an absolute target it would end at x = 1 and
  // pull y down to 0.
  Tweens::MoveLocal(o.GetTransform(), {1, 0, 0}, 0.5f).SetRelative();
  runtime.StepSeconds(0.5);
  EXPECT_NEAR(o.GetTransform().LocalPosition().x, 3.0f, 1e-5f);
  EXPECT_NEAR(o.GetTransform().LocalPosition().y, 1.0f, 1e-5f);
}

// ---------------------------------------------------------------- A1b faults

TEST_F(TweenTest, A1b_ACallbackThatThrowsIsLoggedAndTheTweenGoesOn) {
  SceneObject& box = runtime.CreateObject("ChestBox");
  Probe p;
  LogCapture log;
  // The update callback throws at each frame, yet the value keeps moving and the completion still
  // comes.
  Tween t = Linear(p, 1, 0.5f)
                .SetTarget(&box)
                .OnUpdate([] { throw std::out_of_range("index 7"); })
                .OnComplete(p.Note("complete"));
  // Made after the faulty tween, to show that an exception there does not cut the update short for
  // others.
  Probe after;
  Linear(after, 1, 0.5f).OnComplete(after.Note("complete"));
  runtime.StepSeconds(0.5);
  // The log has to carry both the exception's text and the name of the target, which is how a
  // fault is traced to its object.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "index 7"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ChestBox"));
  EXPECT_EQ(p.Count("complete"), 1);
  EXPECT_EQ(after.Count("complete"), 1);
}

TEST_F(TweenTest, A1b_AThrowingCompleteDoesNotStopTheOtherTweens) {
  LogCapture log;
  Probe first, second;
  // The exception comes as the tween is finishing, so removal must not depend on the completion
  // callback returning normally.
  Linear(first, 1, kFrame).OnComplete([] { throw std::runtime_error("boom"); });
  Linear(second, 1, kFrame).OnComplete(second.Note("complete"));
  runtime.Step();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(second.Count("complete"), 1);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, A1b_ASetterThatThrowsEndsItsTweenSafely) {
  LogCapture log;
  int completes = 0;
  Tween t = Tweens::To([] { return 0.0f; }, [](float) { throw NullReferenceError("empty reference used"); },
                       1.0f, 1.0f)
                .OnComplete([&] { ++completes; });
  // Unlike a callback, a setter that throws ends its tween. A single error after five frames shows
  // that it was not tried again, and it counts as a kill without completion.
  runtime.StepFrames(5);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, ACallbackMayReplaceItselfOrKillItsOwnTween) {
  Probe p;
  Tween t;
  int later = 0;
  // The handle is declared first and assigned afterwards because the lambda captures it by
  // reference.
  t = Linear(p, 1, 1.0f).OnUpdate([&] {
    // Overwriting a function object destroys its captures, so the manager must keep the running
    // callback alive until it returns.
    t.OnUpdate([&] { ++later; });  // replaces the running callback
  });
  runtime.StepFrames(3);
  // The first frame runs the outer callback, which puts the inner one in its place; the other two
  // frames run the inner one.
  EXPECT_EQ(later, 2);
  Tween self;
  int completes = 0;
  // The tween is completed from inside its own update. When control returns, the manager must
  // notice that it has ended and not complete it again.
  self = Linear(p, 1, 1.0f).OnUpdate([&] { self.Kill(true); }).OnComplete([&] { ++completes; });
  runtime.Step();
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(completes, 1);
}
