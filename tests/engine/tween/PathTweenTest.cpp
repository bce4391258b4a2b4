// Path tweens (E8): the start put in front as way point 0, every way point reported in order (also
// several in one update, across loops), the last at the end, speed-based length and constant speed.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Plays path tweens on a Runtime stepped by hand and compares the way points reported, the frames
// they came on and the positions reached. Most tests give Record() to a tween on runner, step,
// then read reports; Indexes() drops the frame numbers where the order is what matters. The
// expected frames rest on 60 frames per second. runner refers to an object created by runtime, so
// runtime has to be declared first.
class PathTweenTest : public ::testing::Test {
 protected:
  Runtime runtime;
  Transform& runner = runtime.CreateObject("runner").GetTransform();
  // (frame, way point index) of every report.
  std::vector<std::pair<int, int>> reports;
  // The callback keeps a pointer to the fixture and reads the frame number when it is called, so
  // it must not run after the test is gone.
  std::function<void(int)> Record() {
    return [this](int index) { reports.emplace_back(runtime.FrameCount(), index); };
  }
  std::vector<int> Indexes() const {
    std::vector<int> out;
    for (auto [frame, index] : reports) out.push_back(index);
    return out;
  }
};

void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(PathTweenTest, E8_TheStartIsWayPointZeroAndEachWayPointIsReportedWhenReached) {
  int completedAtFrame = -1;
  Tweens::Path(runner, {{1, 0, 0}, {1, 0, 1}, {2, 0, 1}}, 3.0f)
      .SetEase(Ease::Linear)
      .OnWaypointChange(Record())
      .OnComplete([&] { completedAtFrame = runtime.FrameCount(); });
  runtime.StepSeconds(4.0);
  // Three segments of length 1 in 3 s put the way points 60 frames apart; index 0 is the start,
  // reported on the first update.
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {60, 1}, {120, 2}, {180, 3}};
  EXPECT_EQ(reports, expected);
  EXPECT_EQ(completedAtFrame, 180);
  ExpectVec(runner.Position(), {2, 0, 1});
}

// Which way points are reported on which frame (a frame is 1/60 s), for starts on and off the path
// and for updates that pass several way points at once.
TEST_F(PathTweenTest, E8_EachWayPointIsReportedOnceInOrderOnTheFrameThatPassesIt) {
  struct Row {
    const char* what;
    Vec3 start;
    std::vector<Vec3> path;
    float duration;
    Ease ease;
    int frames;
    std::vector<std::pair<int, int>> reports;  // (frame, index in the path with any start put in front)
  };
  const Row rows[] = {
      // Already on the first way point: no extra one in front. OutQuad reaches half the length
      // (way point 1) at u = 1 - sqrt(1/2), 0.586 s, so on frame 36.
      {"on the first way point",
       {1, 0, 0},
       {{1, 0, 0}, {1, 0, 1}, {2, 0, 1}},
       2.0f,
       Ease::OutQuad,
       130,
       {{1, 0}, {36, 1}, {120, 2}}},
      // 1 unit in 0.1 s: each frame covers 1/6 unit, past several close way points.
      {"several in one update",
       {0, 0, 0},
       {{0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}, {0.4f, 0, 0}, {1, 0, 0}},
       0.1f,
       Ease::Linear,
       8,
       {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}, {6, 5}}},
      // A zero-length tween jumps to the end on its first update and still reports from 0.
      {"a first update to the end",
       {0, 0, 0},
       {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
       0.0f,
       Ease::OutQuad,
       3,
       {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
  };
  for (const Row& r : rows) {
    reports.clear();
    runner.SetPosition(r.start);
    const int first = runtime.FrameCount();
    Tweens::Path(runner, r.path, r.duration).SetEase(r.ease).OnWaypointChange(Record());
    runtime.StepFrames(r.frames);
    for (auto& [frame, index] : reports) frame -= first;
    EXPECT_EQ(reports, r.reports) << r.what;
    ExpectVec(runner.Position(), r.path.back());
  }
}

TEST_F(PathTweenTest, E8_SpeedBasedDurationIsLengthOverSpeedAndALinearEaseKeepsTheSpeed) {
  // Length 4 (2 forward, then 2 to the right) at 2 units per second.
  Tween run = Tweens::Path(runner, {{0, 0, 2}, {2, 0, 2}}, 2.0f).SetSpeedBased().SetEase(Ease::Linear);
  runtime.Step();
  EXPECT_FLOAT_EQ(run.Duration(), 2.0f);
  Vec3 last = runner.Position();
  // Stops one frame short of the end at frame 120. Frame 60 lands on the corner at distance 2,
  // where rounding may put it on either side, so the steps into and out of it are both left
  // unmeasured.
  for (int frame = 2; frame <= 119; ++frame) {
    runtime.Step();
    const Vec3 now = runner.Position();
    // Straight-line steps are 2/60 except on the frame that turns the corner.
    if (frame != 60 && frame != 61) {
      EXPECT_NEAR(glm::length(now - last), 2.0f / 60, 1e-4f) << "frame " << frame;
    }
    last = now;
  }
  runtime.Step();
  ExpectVec(runner.Position(), {2, 0, 2});
  EXPECT_FALSE(run.IsActive());
}

TEST_F(PathTweenTest, E8_LoopsReportEveryWayPointOfEveryCycle) {
  struct Row {
    LoopType type;
    std::vector<int> indexes;
  };
  // Restart reports 0 again when the second cycle begins. Yoyo turns round at 2 without repeating
  // it and goes back through 1 to 0.
  for (const Row& r : {Row{LoopType::Restart, {0, 1, 2, 0, 1, 2}}, Row{LoopType::Yoyo, {0, 1, 2, 1, 0}}}) {
    reports.clear();
    // The path starts from wherever runner stands. The Restart round leaves it at x = 2, which
    // would change the Yoyo round's path.
    runner.SetPosition({0, 0, 0});
    Tweens::Path(runner, {{1, 0, 0}, {2, 0, 0}}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, r.type)
        .OnWaypointChange(Record());
    runtime.StepSeconds(1.0);
    EXPECT_EQ(Indexes(), r.indexes) << "loop type " << static_cast<int>(r.type);
  }
}

TEST_F(PathTweenTest, LocalPathMovesInTheParentsSpace) {
  Transform& board = runtime.CreateObject("board").GetTransform();
  board.SetPosition({10, 0, 0});
  Transform& dog = runtime.CreateObject("dog", board).GetTransform();
  Tweens::LocalPath(dog, {{0, 0, 1}, {1, 0, 1}}, 1.0f);
  runtime.StepSeconds(1.0);
  // Position() is in world space: the parent's x of 10 plus the local end of 1 gives 11.
  ExpectVec(dog.Position(), {11, 0, 1});
}

TEST_F(PathTweenTest, KillingWithCompleteReportsTheRemainingWayPoints) {
  Tween t = Tweens::Path(runner, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3.0f)
                .SetEase(Ease::Linear)
                .OnWaypointChange(Record());
  // 70 frames cover about 1.17 units, so 0 and 1 are already reported. Kill(true) has to report 2
  // and 3 itself, as no step follows it.
  runtime.StepFrames(70);
  t.Kill(true);
  EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2, 3}));
  ExpectVec(runner.Position(), {3, 0, 0});
}
