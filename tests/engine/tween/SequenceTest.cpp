// Sequences (E6): append, join, insert, intervals and callbacks on one timeline, an ease over the
// whole of it, loops with one complete at the end, kills, nesting and destroyed targets.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Builds sequences of tweens and callbacks, steps a Runtime by hand and checks positions and
// callback frames at chosen moments. Note() supplies callbacks that append to events, which the
// tests compare whole or through Count(). The Linear helpers move the same box along separate
// axes, so overlapping tweens can be read apart from one another. Expected frames are timeline
// seconds times 60. box refers to an object created by runtime, so runtime must stay declared
// before it.
class SequenceTest : public ::testing::Test {
 protected:
  Runtime runtime;
  Transform& box = runtime.CreateObject("box").GetTransform();
  // (frame, what) of every callback noted.
  std::vector<std::pair<int, std::string>> events;
  // The text is copied into the callback, but the fixture is held by pointer; the frame noted is
  // the one in which the callback runs.
  std::function<void()> Note(std::string what) {
    return [this, what] { events.emplace_back(runtime.FrameCount(), what); };
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : events) n += e.second == what;
    return n;
  }
  // A linear ease makes positions easy to predict: 0.75 s into a 1 s move from 0 to 1 reads 0.75.
  Tween LinearX(float to, float seconds) { return Tweens::MoveX(box, to, seconds).SetEase(Ease::Linear); }
  Tween LinearY(float to, float seconds) { return Tweens::MoveY(box, to, seconds).SetEase(Ease::Linear); }
  Tween LinearZ(float to, float seconds) { return Tweens::MoveZ(box, to, seconds).SetEase(Ease::Linear); }
  Vec3 At() const { return box.Position(); }
};

}  // namespace

TEST_F(SequenceTest, E6_TileTurnLiftTurnDropReadsEachStartWhenReached) {
  Tweens::NewSequence()
      .Append(Tweens::MoveLocalY(box, 0.1f, 0.1f).SetEase(Ease::Flash))
      .Append(Tweens::Rotate(box, {0, 90, 0}, 0.2f, RotateMode::WorldAxisAdd).SetEase(Ease::InFlash))
      .Append(Tweens::MoveLocalY(box, 0.0f, 0.1f).SetEase(Ease::Flash))
      .OnComplete(Note("done"));
  runtime.StepFrames(6);  // 0.1 s: lifted
  EXPECT_NEAR(box.LocalPosition().y, 0.1f, 1e-4f);
  EXPECT_NEAR(box.EulerAngles().y, 0.0f, 1e-3f);
  runtime.StepFrames(6);  // half of the turn, on the in-quad curve
  // InFlash with its default single flash squares the progress: 0.5 * 0.5 * 90 = 22.5 degrees.
  EXPECT_NEAR(box.EulerAngles().y, 22.5f, 1e-2f);
  runtime.StepFrames(6);
  EXPECT_NEAR(box.EulerAngles().y, 90.0f, 1e-2f);
  // The drop now starts from this 0.1. Had its start been read when the sequence was built, it
  // would run from 0 to 0 and the box would jump down at once.
  EXPECT_NEAR(box.LocalPosition().y, 0.1f, 1e-4f);
  runtime.StepFrames(6);  // 0.4 s: dropped back from where the lift left it
  EXPECT_NEAR(box.LocalPosition().y, 0.0f, 1e-5f);
  EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{24, "done"}}));
}

TEST_F(SequenceTest, E6_JoinRunsBesideTheLastItemAndInsertAtItsTime) {
  Sequence s = Tweens::NewSequence()
                   .Append(LinearX(1, 1.0f))
                   .Join(LinearY(1, 0.5f))
                   .Insert(0.5f, LinearZ(1, 1.0f))
                   .OnComplete(Note("done"));
  // Join starts with the appended tween at 0 and ends at 0.5, while the inserted one runs from 0.5
  // to 1.5 and so sets the total length.
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  runtime.StepFrames(45);  // 0.75 s
  EXPECT_NEAR(At().x, 0.75f, 1e-3f);
  EXPECT_NEAR(At().y, 1.0f, 1e-4f);
  EXPECT_NEAR(At().z, 0.25f, 1e-3f);
  runtime.StepFrames(45);
  EXPECT_NEAR(At().z, 1.0f, 1e-4f);
  EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{90, "done"}}));
}

TEST_F(SequenceTest, E6_IntervalsAndCallbacksFallAtTheirTimes) {
  Tweens::NewSequence()
      .AppendCallback(Note("c0"))  // at 0, moved to 0.25 by the prepended interval
      .AppendInterval(0.5f)
      .AppendCallback(Note("c1"))
      .Append(LinearX(1, 0.5f))
      .AppendCallback(Note("c2"))
      .PrependInterval(0.25f)
      .PrependCallback(Note("first"))
      .OnComplete(Note("done"));
  // Before the prepends, c1 and the move start at 0.5 and c2 falls at 1.0. The prepended interval
  // shifts them to 0.75 and 1.25, frames 45 and 75, so frame 44 is the last one before x moves.
  // The prepended callback has no length and shifts nothing.
  runtime.StepFrames(44);
  EXPECT_NEAR(At().x, 0.0f, 1e-6f);
  runtime.StepFrames(46);
  // c2 shares frame 75 with the end of the sequence and must still come before done.
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "first"}, {15, "c0"}, {45, "c1"}, {75, "c2"}, {75, "done"}};
  EXPECT_EQ(events, expected);
  EXPECT_NEAR(At().x, 1.0f, 1e-5f);
}

TEST_F(SequenceTest, E6_ASequenceEaseBendsTheWholeTimeline) {
  Tweens::NewSequence().Append(LinearX(1, 0.5f)).Append(LinearY(1, 0.5f)).SetEase(Ease::InQuad);
  runtime.StepFrames(30);  // 0.5 s is timeline 0.25
  EXPECT_NEAR(At().x, 0.5f, 1e-3f);
  EXPECT_NEAR(At().y, 0.0f, 1e-6f);
  runtime.StepFrames(15);  // 0.75 s is timeline 0.5625
  EXPECT_NEAR(At().x, 1.0f, 1e-5f);
  // Timeline 0.5625 is 0.0625 into the second tween, and 0.0625 / 0.5 = 0.125.
  EXPECT_NEAR(At().y, 0.125f, 1e-3f);
}

TEST_F(SequenceTest, E1_ASequenceIsLinearByDefault) {
  Tweens::NewSequence().Append(LinearX(1, 0.5f)).Append(LinearY(1, 0.5f));
  runtime.StepFrames(30);
  // The same frame under InQuad leaves x at 0.5, so a full 1 here shows that no curve was applied.
  EXPECT_NEAR(At().x, 1.0f, 1e-5f);
  EXPECT_NEAR(At().y, 0.0f, 1e-6f);
}

TEST_F(SequenceTest, E6_LoopsReplayTheTimelineAndCompleteOnceAtTheEnd) {
  Tweens::NewSequence()
      .Append(LinearX(1, 0.5f))
      .Append(LinearY(1, 0.5f))
      .AppendCallback(Note("cb"))
      .SetLoops(3)
      .OnStepComplete(Note("step"))
      .OnComplete(Note("done"));
  runtime.StepFrames(75);  // 1.25 s: a quarter into the second cycle, replayed from the very start
  EXPECT_NEAR(At().x, 0.5f, 1e-3f);
  EXPECT_NEAR(At().y, 0.0f, 1e-6f) << "the later tween is back at its start value";
  // Reaches frame 180, the end of three cycles of 60 frames.
  runtime.StepFrames(105);
  EXPECT_EQ(Count("cb"), 3);
  EXPECT_EQ(Count("step"), 3);
  // Looking at the last event also checks the order: done must follow the final cb and step, which
  // fall in the same frame.
  EXPECT_EQ(events.back(), (std::pair<int, std::string>{180, "done"}));
  EXPECT_EQ(Count("done"), 1);
  EXPECT_NEAR(At().y, 1.0f, 1e-5f);
}

TEST_F(SequenceTest, E6_YoyoPlaysTheTimelineBackwardOnOddCycles) {
  Tweens::NewSequence()
      .Append(LinearX(1, 0.5f))
      .Append(LinearY(1, 0.5f))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete(Note("done"));
  runtime.StepFrames(75);  // 1.25 s: a quarter back from the end, inside the second tween
  // The second cycle runs from timeline 1 down to 0, so 1.25 s reads timeline 0.75: x is complete
  // and y halfway.
  EXPECT_NEAR(At().x, 1.0f, 1e-5f);
  EXPECT_NEAR(At().y, 0.5f, 1e-3f);
  runtime.StepFrames(30);  // 1.75 s: back inside the first tween
  EXPECT_NEAR(At().x, 0.5f, 1e-3f);
  EXPECT_NEAR(At().y, 0.0f, 1e-5f);
  runtime.StepFrames(15);
  EXPECT_NEAR(At().x, 0.0f, 1e-5f);
  EXPECT_EQ(Count("done"), 1);
}

TEST_F(SequenceTest, E4_KillingASequenceWithAndWithoutCompleting) {
  for (bool complete : {false, true}) {
    events.clear();
    // Both rounds share the box, and the first leaves x at 0.5, so position and events are reset
    // before the next sequence reads its start.
    box.SetPosition({0, 0, 0});
    Sequence s = Tweens::NewSequence()
                     .Append(LinearX(1, 0.5f))
                     .AppendCallback(Note("cb"))
                     .Append(LinearY(1, 0.5f))
                     .OnComplete(Note("done"));
    runtime.StepFrames(15);
    s.Kill(complete);
    // Only 45 frames of the timeline were left, so a sequence that went on after the kill would
    // show up in x, y and the counts.
    runtime.StepFrames(60);
    EXPECT_FALSE(s.IsActive());
    EXPECT_NEAR(At().x, complete ? 1.0f : 0.5f, 1e-3f);
    EXPECT_NEAR(At().y, complete ? 1.0f : 0.0f, 1e-5f);
    EXPECT_EQ(Count("cb"), complete ? 1 : 0);
    EXPECT_EQ(Count("done"), complete ? 1 : 0);
  }
}

TEST_F(SequenceTest, E4_DestroyedTargets) {
  Transform& other = runtime.CreateObject("other").GetTransform();
  // A held tween whose object is gone is skipped; the sequence plays on.
  Tweens::NewSequence()
      .Append(Tweens::MoveX(other, 1, 0.5f))
      .Append(LinearY(1, 0.5f))
      .OnComplete(Note("done"));
  // A sequence whose own target is gone stops silently.
  Transform& owner = runtime.CreateObject("owner").GetTransform();
  // The tween moves box, which survives; the link made by SetTarget is the reason this sequence
  // has to stop.
  Sequence owned =
      Tweens::NewSequence().Append(LinearZ(1, 1.0f)).SetTarget(&owner).OnComplete(Note("owned done"));
  LogCapture log;
  // One step gets both sequences playing before their objects are destroyed.
  runtime.Step();
  runtime.Destroy(other.Owner());
  runtime.Destroy(owner.Owner());
  runtime.StepSeconds(1.5);
  EXPECT_NEAR(At().y, 1.0f, 1e-5f);
  EXPECT_EQ(Count("done"), 1);
  EXPECT_FALSE(owned.IsActive());
  EXPECT_EQ(Count("owned done"), 0);
  // One frame moves z by about 0.017, so the bound allows a few frames of movement but not a
  // sequence that played on to 1.
  EXPECT_LT(At().z, 0.1f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SequenceTest, HeldTweensKeepTheirOwnLoopsAndDelay) {
  Sequence s = Tweens::NewSequence()
                   .Append(LinearX(1, 0.25f).SetLoops(2, LoopType::Yoyo).OnStepComplete(Note("x step")))
                   .Append(LinearY(1, 0.25f).SetDelay(0.25f));
  // Two loops of 0.25 s make the first item 0.5 s long, and the delay counts as part of the
  // second: 0.25 + 0.25.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  runtime.StepFrames(24);  // 0.4 s: back down on the yoyo
  // 0.15 s into the way back: 1 - 0.15 / 0.25 = 0.4.
  EXPECT_NEAR(At().x, 0.4f, 1e-3f);
  runtime.StepFrames(12);  // 0.6 s: inside the second tween's delay
  EXPECT_NEAR(At().x, 0.0f, 1e-5f);
  EXPECT_NEAR(At().y, 0.0f, 1e-6f);
  runtime.StepFrames(15);  // 0.85 s
  // The delay ends at 0.75 s, leaving 0.1 s of movement: 0.1 / 0.25 = 0.4.
  EXPECT_NEAR(At().y, 0.4f, 1e-3f);
  EXPECT_EQ(Count("x step"), 2);
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
  Sequence inner =
      Tweens::NewSequence().Append(LinearX(1, 0.25f)).AppendCallback(Note("inner")).Append(LinearY(1, 0.25f));
  Tweens::NewSequence().AppendInterval(0.5f).Append(inner).OnComplete(Note("outer"));
  // Appending is enough to nest a sequence; no step has run yet.
  EXPECT_TRUE(inner.IsNested());
  runtime.StepFrames(45);
  EXPECT_NEAR(At().x, 1.0f, 1e-5f);
  // The inner callback sits at 0.25 s of its own timeline, which starts at 0.5 s of the outer one:
  // 0.75 s is frame 45.
  EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{45, "inner"}}));
  runtime.StepFrames(15);
  EXPECT_NEAR(At().y, 1.0f, 1e-5f);
  EXPECT_EQ(Count("outer"), 1);
}

TEST_F(SequenceTest, MisuseIsRefusedWithAWarning) {
  LogCapture log;
  Tween started = LinearX(1, 1.0f);
  // This step starts the tween, which is what makes the Append below refuse it. The tween stays
  // outside the sequence and plays on by itself.
  runtime.Step();
  Sequence s = Tweens::NewSequence().Append(started);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has already started"));
  EXPECT_FALSE(started.IsNested());

  Tween held = LinearY(1, 0.5f);
  // held is accepted and the sequence itself is refused, so the timeline is 0.5 s long from here
  // on.
  s.Append(held).Append(s);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "to itself"));
  // A held tween belongs to its sequence's timeline, so a kill through its own handle is refused
  // and leaves it active.
  held.Kill();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "inside a sequence"));
  EXPECT_TRUE(held.IsActive());

  // s starts here, after which its timeline is closed to new items and its duration must stay at
  // 0.5.
  runtime.Step();
  s.Append(LinearZ(1, 0.5f));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "once it has started"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  // held is missing from the count because it is nested in s.
  EXPECT_EQ(runtime.GetService<TweenManager>().ActiveCount(), 3);  // the started tween, s and the refused one
}
