// NavMeshAgent: walking the L corridor, path-pending timing, remaining distance, the stop flag,
// snapping, turning and accelerating, and agents without a mesh (rules D1-D4).
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "NavTestLevel.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshService.h"

using namespace engine;
using namespace navtest;

namespace {

// Turns per-second settings into per-frame limits, so it has to match the time one Step()
// advances. An acceleration of 8, for example, allows 8 / 60 = 0.133 more speed each frame.
constexpr float kFrame = 1.0f / 60.0f;

// False for a NaN or infinite component, so a broken coordinate is reported as such before the
// geometry checks use it.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Runs the frame hooks given to it, to act inside a frame as game code does.
class Hooks : public Component {
 public:
  // Either hook may stay empty; it is tested before the call because calling an empty
  // std::function throws.
  std::function<void()> onUpdate, onLateUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

// An officer's patrol in miniature: when not pending and within 0.3, head for the next way point.
class Patroller : public Component {
 public:
  // Has to be filled before the first frame: with no points, at() in Update throws.
  std::vector<Vec3> points;
  std::vector<std::pair<int, int>> sent;  // (frame, way point index)
  int next = 0;
  void Update() override {
    auto* agent = GetComponent<NavMeshAgent>();
    // The remaining distance also reads 0 while a first path is still being planned, so the
    // pending test keeps that 0 from passing for an arrival. A new agent has no path and nothing
    // pending, so it passes both tests and gets its first way point at once.
    if (agent->PathPending() || agent->RemainingDistance() >= 0.3f) return;
    agent->SetDestination(points.at(next));
    sent.push_back({GetRuntime().FrameCount(), next});
    next = (next + 1) % static_cast<int>(points.size());
  }
};

// The agent's state after one frame; remaining is measured along the path, not in a straight line.
struct Sample {
  Vec3 position;
  float remaining;
  float speed;
};

// Steps until the agent arrives (not pending, remaining within stopping distance) or the frames run out.
std::vector<Sample> WalkUntilArrived(Runtime& rt, NavMeshAgent& agent, int maxFrames) {
  std::vector<Sample> samples;
  for (int i = 0; i < maxFrames; ++i) {
    rt.Step();
    samples.push_back(
        {agent.GetTransform().Position(), agent.RemainingDistance(), glm::length(agent.Velocity())});
    // Zero speed is required as well, so an agent that is still moving within its stopping
    // distance goes on being sampled. An agent without a path meets the condition after one frame.
    // Running out of frames is not reported, so callers check the final position themselves.
    if (!agent.PathPending() && agent.RemainingDistance() <= agent.StoppingDistance() &&
        samples.back().speed == 0)
      break;
  }
  return samples;
}

}  // namespace

TEST(NavMeshAgent, D1Defaults) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  EXPECT_FLOAT_EQ(agent.Speed(), 3.5f);
  EXPECT_FLOAT_EQ(agent.AngularSpeed(), 120.0f);
  EXPECT_FLOAT_EQ(agent.Acceleration(), 8.0f);
  EXPECT_FLOAT_EQ(agent.StoppingDistance(), 0.0f);
  EXPECT_TRUE(agent.AutoBraking());
  EXPECT_FALSE(agent.IsStopped());
}

TEST(NavMeshAgent, WalksTheCorridorRoundTheBlockAndArrives) {
  struct Case {
    const char* what;
    float stoppingDistance;
    bool autoBraking;
  };
  const Case cases[] = {
      {"stopping at the destination, braking", 0.0f, true},
      {"stopping a unit short, braking", 1.0f, true},
      {"stopping at the destination, no braking", 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    Level level(rt);
    NavMeshAgent& agent = level.AddAgent("Officer", kStart);
    agent.SetStoppingDistance(c.stoppingDistance);
    agent.SetAutoBraking(c.autoBraking);
    rt.Step();
    ASSERT_TRUE(agent.SetDestination(kEnd));
    auto samples = WalkUntilArrived(rt, agent, 600);
    ASSERT_FALSE(samples.empty());

    auto mesh = level.surface->Mesh();
    // Works back to the distance before the first sample, so that the loop has something to
    // compare it with. From rest at 8 units per second squared the first speed is at most 0.133,
    // which adds about 0.002 units.
    float previousRemaining = samples.front().remaining + samples.front().speed * kFrame;
    float previousSpeed = 0.0f;
    bool wentRound = false;
    for (const Sample& s : samples) {
      ASSERT_TRUE(Finite(s.position));
      EXPECT_FALSE(InWallOrOffFloor(s.position)) << "at (" << s.position.x << ", " << s.position.z << ")";
      EXPECT_GE(Clearance(s.position), kRadius);
      EXPECT_NEAR(s.position.y, 0.0f, 1e-5f);
      // The small search range makes a match mean that the agent stands on the mesh, give or take
      // a hundredth of a unit sideways.
      auto onMesh = mesh->NearestPoint(s.position, {0.01f, 0.1f, 0.01f});
      ASSERT_TRUE(onMesh) << "left the mesh at (" << s.position.x << ", " << s.position.z << ")";
      EXPECT_LE(s.remaining, previousRemaining + 1e-4f);
      EXPECT_LE(s.speed, agent.Speed() + 1e-3f);
      // The speed along the path (what the remaining distance loses each frame) rises no faster than
      // the acceleration allows and never passes the agent's speed.
      const float pathSpeed = (previousRemaining - s.remaining) / kFrame;
      EXPECT_LE(pathSpeed, agent.Speed() + 1e-2f);
      // Only a rise in speed is limited. A sudden drop is accepted, which leaves the case without
      // braking free to stop abruptly.
      EXPECT_LE(pathSpeed - previousSpeed, agent.Acceleration() * kFrame + 1e-2f);
      previousRemaining = s.remaining;
      previousSpeed = pathSpeed;
      // The far leg of the corridor runs near x = 9, so passing x = 8 shows that the agent took
      // the way round the block.
      wentRound = wentRound || s.position.x > 8.0f;
    }
    EXPECT_TRUE(wentRound);
    EXPECT_FALSE(agent.PathPending());
    EXPECT_LE(agent.RemainingDistance(), c.stoppingDistance + 1e-3f);
    // Compares a straight line with a path length, which works because the last unit of the path
    // has no corner in it.
    EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), kEnd), c.stoppingDistance, 1e-3f);
    EXPECT_EQ(glm::length(agent.Velocity()), 0.0f);
    // Staying put once arrived.
    const Vec3 arrived = agent.GetTransform().Position();
    rt.StepFrames(30);
    EXPECT_EQ(agent.GetTransform().Position(), arrived);
  }
}

TEST(NavMeshAgent, D2PathPendingFromSetDestinationUntilTheFramesNavigationUpdate) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  rt.Step();

  // Between frames: pending from the call until the next frame's navigation update.
  ASSERT_TRUE(agent.SetDestination(kEnd));
  EXPECT_TRUE(agent.PathPending());
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  rt.Step();
  EXPECT_FALSE(agent.PathPending());
  EXPECT_TRUE(agent.HasPath());
  EXPECT_GT(agent.RemainingDistance(), 13.0f);

  // Inside a frame: set in a frame hook, planned before the after-frame hooks of the same frame.
  auto& probe = rt.CreateObject("Probe");
  auto* hooks = probe.AddComponent<Hooks>();
  std::vector<bool> pendingSeen;
  hooks->onUpdate = [&] {
    // The hooks run in each frame, so the size of pendingSeen decides who records: Update adds the
    // first entry, LateUpdate the second, and after that both do nothing.
    if (!pendingSeen.empty()) return;
    agent.SetDestination(kStart);
    pendingSeen.push_back(agent.PathPending());
  };
  hooks->onLateUpdate = [&] {
    if (pendingSeen.size() == 1) pendingSeen.push_back(agent.PathPending());
  };
  rt.Step();
  // Stops the test here if a hook did not run, since the next checks index both entries.
  ASSERT_EQ(pendingSeen.size(), 2u);
  EXPECT_TRUE(pendingSeen[0]);
  EXPECT_FALSE(pendingSeen[1]);
}

TEST(NavMeshAgent, D3NewAgentHasNoPathSoArrivalLogicSendsItToItsFirstWayPoint) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_FALSE(agent.PathPending());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);

  auto* patrol = agent.Owner().AddComponent<Patroller>();
  patrol->points = {{9, 0, 1}, {9, 0, 9}, kStart};
  rt.StepFrames(1000);
  // Four way points mean that the patrol has gone through all three and wrapped round to the
  // first, which the i % 3 check below then covers.
  ASSERT_GE(patrol->sent.size(), 4u);
  EXPECT_EQ(patrol->sent[0], std::make_pair(1, 0)) << "the first frame sends the agent to way point 0";
  for (size_t i = 0; i < patrol->sent.size(); ++i) EXPECT_EQ(patrol->sent[i].second, static_cast<int>(i % 3));
  // Each leg takes its time: the next way point is only sent once the agent is near the last one.
  EXPECT_GT(patrol->sent[1].first - patrol->sent[0].first, 60);
}

TEST(NavMeshAgent, D3RemainingDistanceIsZeroWithoutAPath) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  rt.Step();
  agent.SetDestination(kEnd);
  rt.StepFrames(20);
  EXPECT_GT(agent.RemainingDistance(), 0.0f);
  // Takes effect at once: the checks that follow run before another frame is stepped.
  agent.ResetPath();
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  const Vec3 here = agent.GetTransform().Position();
  rt.StepFrames(10);
  EXPECT_EQ(agent.GetTransform().Position(), here) << "without a path the agent stands";
  EXPECT_EQ(glm::length(agent.Velocity()), 0.0f);
}

TEST(NavMeshAgent, D4StopFlagHaltsWithoutDroppingThePathAndClearingItResumes) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  rt.Step();
  agent.SetDestination(kEnd);
  // One second is ample to get going: at 8 units per second squared the full 3.5 is reached after
  // about 0.44 s.
  rt.StepFrames(60);
  ASSERT_GT(glm::length(agent.Velocity()), 1.0f);

  agent.SetIsStopped(true);
  const Vec3 stoppedAt = agent.GetTransform().Position();
  const float remaining = agent.RemainingDistance();
  rt.StepFrames(30);
  EXPECT_EQ(agent.GetTransform().Position(), stoppedAt);
  EXPECT_EQ(glm::length(agent.Velocity()), 0.0f);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_FLOAT_EQ(agent.RemainingDistance(), remaining);

  agent.SetIsStopped(false);
  rt.Step();
  EXPECT_GT(glm::distance(agent.GetTransform().Position(), stoppedAt), 0.0f);
  // One frame from rest gives at most 8 / 60 = 0.133. An agent that had kept its old speed of up
  // to 3.5 through the stop would fail here.
  EXPECT_LE(glm::length(agent.Velocity()), agent.Acceleration() * kFrame + 1e-4f)
      << "it starts again from rest";
  WalkUntilArrived(rt, agent, 600);
  EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), kEnd), 0.0f, 1e-3f);
}

TEST(NavMeshAgent, D4TurnsTowardItsMotionAtItsAngularSpeed) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);  // facing +z; the way out is +x
  rt.Step();
  agent.SetDestination({9, 0, 1});
  rt.Step();
  const Vec3 f1 = agent.GetTransform().Forward();
  // atan2(x, z) is the angle from +z towards +x. One frame at 120 degrees per second turns the
  // agent by 2 degrees.
  EXPECT_NEAR(std::atan2(f1.x, f1.z) * Math::kRad2Deg, 120.0f * kFrame, 1e-3f);
  // With the frame before, this makes 51 frames, enough for 102 degrees; the quarter turn needs
  // 45. The checks below therefore also show that the agent does not turn past its direction of
  // motion.
  rt.StepFrames(50);  // 90 degrees at 120 per second take 0.75 s
  const Vec3 f2 = agent.GetTransform().Forward();
  EXPECT_NEAR(f2.x, 1.0f, 1e-4f);
  EXPECT_NEAR(f2.y, 0.0f, 1e-5f);
}

TEST(NavMeshAgent, SpeedAndAccelerationSettingsTakeEffect) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  agent.SetSpeed(1.0f);
  agent.SetAcceleration(100.0f);
  rt.Step();
  agent.SetDestination({9, 0, 1});
  rt.StepFrames(30);
  EXPECT_NEAR(glm::length(agent.Velocity()), 1.0f, 1e-4f);
  // Speeding up to 1 at 100 per second squared costs v * v / (2 * a) = 0.005 units against moving
  // at full speed throughout, so the expected x is 1 + 0.5 - 0.005 = 1.495. The tolerance covers
  // motion in whole frames.
  EXPECT_NEAR(agent.GetTransform().Position().x, 1.0f + 30 * kFrame - 0.5f / 100.0f, 0.02f);

  LogCapture log;
  // A negative or NaN setting becomes 0 with one warning each, and the steps below show that zero
  // speed and acceleration leave the agent standing at a finite position.
  agent.SetSpeed(-2.0f);
  EXPECT_EQ(agent.Speed(), 0.0f);
  agent.SetAcceleration(std::nanf(""));
  EXPECT_EQ(agent.Acceleration(), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  rt.StepFrames(5);
  EXPECT_TRUE(Finite(agent.GetTransform().Position()));
  EXPECT_EQ(glm::length(agent.Velocity()), 0.0f);
}

TEST(NavMeshAgent, DestinationOffTheMeshSnapsAndOneFarAwayIsRefused) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  rt.Step();
  ASSERT_TRUE(agent.SetDestination({4, 0, 3}));  // inside the block
  // The nearest walkable point lies straight out from the block's side at z = 2, kept off it by
  // kClearance, so z changes while x stays 4.
  EXPECT_NEAR(agent.Destination().z, 2 - kClearance, 1e-4f);
  EXPECT_NEAR(agent.Destination().x, 4.0f, 1e-4f);
  WalkUntilArrived(rt, agent, 600);
  EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), agent.Destination()), 0.0f, 1e-3f);
  EXPECT_FALSE(InWallOrOffFloor(agent.GetTransform().Position()));

  agent.SetDestination(kEnd);
  // Plans the new path, so that there is one for the refused destinations to leave alone. No frame
  // is stepped after this, which is why the remaining distance has to come out the same.
  rt.Step();
  const float remaining = agent.RemainingDistance();
  LogCapture log;
  // One point is too far from the mesh to snap to it, the other is not a number.
  for (const Vec3& bad : {Vec3(50, 0, 50), Vec3(std::nanf(""), 0, 0)}) {
    EXPECT_FALSE(agent.SetDestination(bad));
    EXPECT_FALSE(agent.PathPending());
    EXPECT_TRUE(agent.HasPath()) << "a refused destination keeps the path";
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Officer'"));
  EXPECT_NEAR(agent.RemainingDistance(), remaining, 1e-4f);
}

TEST(NavMeshAgent, LevelWithoutFloorLeavesAgentsWhereTheyAreWithOneWarning) {
  // Made before the level, so that warnings logged while the level is built are caught too.
  LogCapture log;
  Runtime rt;
  Level level(rt, /*withFloor=*/false);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  auto* hooks = agent.Owner().AddComponent<Hooks>();
  int refused = 0;
  hooks->onUpdate = [&] { refused += agent.SetDestination(kEnd) ? 0 : 1; };
  rt.StepFrames(100);
  EXPECT_EQ(refused, 100);
  EXPECT_EQ(agent.GetTransform().Position(), kStart);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_FALSE(agent.PathPending());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[NavMesh] 'Level': no walkable floor"));
  int offMesh = 0;
  for (const LogEntry& e : log.Entries())
    offMesh += e.text.find("'Officer' is not on a navigation mesh") != std::string::npos;
  // One message from the agent for 100 refused calls: a frame hook that keeps trying does not
  // flood the log.
  EXPECT_EQ(offMesh, 1);
}

TEST(NavMeshAgent, MovedByOtherCodeItReplansFromWhereItWasPut) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  rt.Step();
  agent.SetDestination(kEnd);
  rt.StepFrames(30);
  agent.GetTransform().SetPosition({9, 0, 5});  // a teleport part way up the far leg
  rt.Step();
  // The tolerance leaves room for one frame of walking, at most 3.5 / 60 = 0.058 units.
  EXPECT_NEAR(agent.GetTransform().Position().z, 5.0f, 0.1f);
  // The old path was over 13 units long and 30 frames cover at most 1.75 of them, so a value this
  // low can only come from a path planned anew from the teleport's position.
  EXPECT_LT(agent.RemainingDistance(), 4.1f);
  auto samples = WalkUntilArrived(rt, agent, 300);
  for (const Sample& s : samples) EXPECT_FALSE(InWallOrOffFloor(s.position));
  EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), kEnd), 0.0f, 1e-3f);
}

TEST(NavMeshAgent, WarpPutsTheAgentOnTheMeshAndDropsItsPath) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  rt.Step();
  agent.SetDestination(kEnd);
  rt.StepFrames(5);
  ASSERT_TRUE(agent.Warp({4, 0, 3}));  // inside the block: lands beside it
  EXPECT_FALSE(agent.HasPath());
  EXPECT_FALSE(InWallOrOffFloor(agent.GetTransform().Position()));
  LogCapture log;
  // Too far from the mesh to land on it, so the warp is refused with a warning.
  EXPECT_FALSE(agent.Warp({40, 0, 40}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot warp"));
}

TEST(NavMeshAgent, SameInputsMoveAgentsIdentically) {
  auto run = [] {
    Runtime rt;
    Level level(rt);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 3; ++i) agents.push_back(&level.AddAgent("Officer", {1.0f + i, 0, 1.0f + 0.3f * i}));
    rt.Step();
    for (int i = 0; i < 3; ++i) agents[i]->SetDestination({9, 0, 3.0f + 2.0f * i});
    std::vector<Vec3> trace;
    for (int f = 0; f < 200; ++f) {
      rt.Step();
      for (auto* a : agents) trace.push_back(a->GetTransform().Position());
    }
    return trace;
  };
  // Compares 600 positions, three agents over 200 frames, for exact equality. Each run builds its
  // own Runtime and level, so anything that depends on addresses, real time or state left by the
  // first run could show up here as a difference.
  EXPECT_EQ(run(), run());
}

TEST(NavMeshAgent, LosingTheMeshStopsTheAgentAndANewMeshIsFoundAgain) {
  LogCapture log;
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  rt.Step();
  agent.SetDestination(kEnd);
  rt.StepFrames(20);
  // Switching the surface off takes its mesh out of the service at once, before a frame is
  // stepped.
  level.surface->SetEnabled(false);
  EXPECT_EQ(rt.GetService<NavMeshService>().MeshCount(), 0);
  const Vec3 here = agent.GetTransform().Position();
  rt.StepFrames(10);
  EXPECT_EQ(agent.GetTransform().Position(), here);
  EXPECT_FALSE(agent.IsOnNavMesh());

  level.surface->SetEnabled(true);
  rt.Step();
  EXPECT_TRUE(agent.IsOnNavMesh());
  // SetDestination is not called again: the agent has kept its destination while the mesh was
  // gone.
  EXPECT_TRUE(agent.HasPath()) << "the path is planned again on the mesh that came back";
  WalkUntilArrived(rt, agent, 600);
  EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), kEnd), 0.0f, 1e-3f);
}
