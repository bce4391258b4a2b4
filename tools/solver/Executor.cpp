// Executor: the plan as a path in time, the steering law, shots and pushes, and what a lost
// attempt saw.
#include "Executor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Belts.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/CannonController.h"
#include "game/gameplay/ElectrictControl.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/LaserWall.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PushableBlock.h"

namespace solver {

namespace {

Point Lerp(Point a, Point b, float u) { return {a.x + (b.x - a.x) * u, a.z + (b.z - a.z) * u}; }
float Dist(Point a, Point b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Axes are written to tracks as multiples of 1/256: exact in a float and in the text.
float Quantize(float v) { return std::round(v * 256.0f) / 256.0f; }

class Path {
 public:
  // `stickSpeed`: the speed the plan walks at, which sets how the belts speed a step up or slow it.
  Path(const LevelGrid& grid, const Plan& plan, double stickSpeed) : grid_(grid), plan_(plan) {
    // Over belts the cat is not at an even pace: the course of each such step, as the plan timed it.
    for (const PlanStep& s : plan.steps) {
      const bool walk = s.kind == PlanStep::Kind::Move && s.via < 0 && s.from != s.to;
      const bool drift = s.kind == PlanStep::Kind::Drift && s.via < 0;
      BeltCrossing c;
      if ((walk || drift) && BeltsOnTheWay(grid, s.from, s.to))
        c = CrossCells(grid, s.from, s.to, drift ? 0.0 : stickSpeed);
      courses_.push_back(c);
    }
  }

  // The index of the step under way at this tick, or -1 past the end.
  int StepIndex(double tick) const {
    const auto& steps = plan_.steps;
    auto it = std::upper_bound(steps.begin(), steps.end(), tick,
                               [](double t, const PlanStep& s) { return t < s.t1; });
    return it == steps.end() ? -1 : static_cast<int>(it - steps.begin());
  }

  // Where the plan wants the cat at this frame; `cat` decides teleports already taken.
  Point At(double frame, Point cat) const {
    const auto& steps = plan_.steps;
    if (steps.empty()) return grid_.Centre(grid_.CatCell());
    const double tick = frame / kFramesPerTick;
    auto it = std::upper_bound(steps.begin(), steps.end(), tick,
                               [](double t, const PlanStep& s) { return t < s.t1; });
    if (it == steps.end()) return grid_.Centre(steps.back().to);
    const PlanStep& s = *it;
    if (tick < s.t0) return grid_.Centre(s.from);
    const float u = static_cast<float>(std::clamp((tick - s.t0) / std::max(1, s.t1 - s.t0), 0.0, 1.0));
    const Point from = grid_.Centre(s.from), to = grid_.Centre(s.to);
    switch (s.kind) {
      case PlanStep::Kind::Wait:
        return from;
      case PlanStep::Kind::Shoot:
        return from;
      case PlanStep::Kind::Bump: {
        const Point pet = grid_.Centre(grid_.PetCells().at(s.pet));
        const float push = u < 0.5f ? 2 * u : 2 * (1 - u);
        return Lerp(from, pet, 0.65f * std::min(1.0f, push * 1.5f));
      }
      case PlanStep::Kind::Move:
      case PlanStep::Kind::Drift:
        if (s.via >= 0) {
          if (Dist(cat, to) < 0.6f) return to;
          const float span = std::max(1, s.t1 - 2 - s.t0);
          const float w = static_cast<float>(std::clamp((tick - s.t0) / span, 0.0, 1.0));
          return Lerp(from, grid_.Centre(s.via), w);
        }
        if (const BeltCrossing& c = courses_.at(static_cast<size_t>(it - steps.begin())); c.possible)
          return Lerp(from, to, c.At(u));
        return Lerp(from, to, u);
    }
    return to;
  }

 private:
  const LevelGrid& grid_;
  const Plan& plan_;
  std::vector<BeltCrossing> courses_;  // per step: its course over belts (not possible: none)
};

Point Ground(const engine::Transform& t) {
  const engine::Vec3 p = t.Position();
  return {p.x, p.z};
}

// The parts of the level's state a shot can change, as the game holds them now.
unsigned ShotState(LevelRunner& runner, const std::vector<EnemyBase*>& officers) {
  unsigned flags = 0;
  if (runner.Cat() && runner.Cat()->IsSuperCat()) flags |= kFood;
  for (ElectrictControl* button : runner.GetRuntime().FindObjectsOfType<ElectrictControl>())
    if (button->IsOn()) flags |= kElectricOn;
  for (LaserWall* wall : runner.GetRuntime().FindObjectsOfType<LaserWall>())
    if (wall->IsActive()) flags |= kLaserOn;
  for (int o = 0; o < static_cast<int>(officers.size()) && o < kMaxOfficers; ++o)
    if (officers[o]->IsDeathPlayer()) flags |= kStunned0 << o;
  return flags;
}

constexpr unsigned kShotBits = kFood | kElectricOn | kLaserOn | kAllStunned;

}  // namespace

Execution Execute(const LevelGrid& grid, const Plan& plan, const std::string& assetsDir) {
  Execution ex;
  ex.track.scene = grid.Source().scene;
  ex.track.result = LevelResult::Win;
  ex.track.pets = grid.Rescue() ? 3 : 0;
  LevelRunnerOptions options;
  options.assetsDir = assetsDir;
  LevelRunner runner(options);
  if (!runner.Load(grid.Source().scene)) return ex;
  Player* cat = runner.Cat();
  const Path path(grid, plan, grid.CatSpeed() * PlannerSettings{}.speedShare);
  engine::Runtime& rt = runner.GetRuntime();
  const float stepLength = grid.CatSpeed() * rt.FixedDeltaTime();
  const double frameLength = rt.Options().frameLength, fixed = rt.FixedDeltaTime();
  // Fixed steps the engine runs in frame number m (0 or 1 with 1/60 s frames and 0.02 s steps).
  auto stepsIn = [&](int m) {
    return static_cast<int>(std::floor(m * frameLength / fixed + 1e-6) -
                            std::floor((m - 1) * frameLength / fixed + 1e-6));
  };
  const int firstFrame = rt.FrameCount();  // the engine's count when track frame 0 is about to run
  const int lastFrame = plan.EndTick() * kFramesPerTick + 180;
  int lagging = 0;
  Point command{0, 0};
  // Where the cat stands, where the last physics step began and the way it last moved.
  Point lastPos = Ground(cat->GetTransform()), stepStart = lastPos, heading{0, 0};
  // Shots: the carried cannon, the frames of standing still it takes to fire, and per shot step
  // whether the cat stands still for it yet and whether it has fired.
  const std::vector<EnemyBase*> officers = runner.Officers();
  engine::SceneObject* cannonModel = cat->CannonModel().Get();
  CannonController* cannon =
      cannonModel ? cannonModel->GetComponentInChildren<CannonController>(true) : nullptr;
  int stillFrames = 61;
  if (cannon) {
    float count = 0;
    stillFrames = 0;
    while (count < cannon->DelayShoot() && stillFrames < 100000)
      count += static_cast<float>(frameLength), ++stillFrames;
  }
  std::vector<char> holding(plan.steps.size(), 0), fired(plan.steps.size(), 0), checked(plan.steps.size(), 0);
  float lastCount = 0;
  // Pushes: the game's blocks in the grid's order, and per step the block it pushes (or -1), to
  // which column and which way.
  std::vector<PushableBlock*> blocks(grid.Blocks().size(), nullptr);
  for (PushableBlock* block : rt.FindObjectsOfType<PushableBlock>()) {
    const Point at = Ground(block->GetTransform());
    for (size_t b = 0; b < blocks.size(); ++b) {
      const Point start = grid.Centre(grid.Index(grid.Blocks()[b].start, grid.Blocks()[b].row));
      if (Dist(at, start) < 0.5f) blocks[b] = block;
    }
  }
  struct Push {
    int block = -1, col = 0, way = 0;
  };
  std::vector<Push> pushes(plan.steps.size());
  for (size_t i = 0; i < plan.steps.size(); ++i) {
    const unsigned before = i > 0 ? plan.steps[i - 1].flags : grid.InitialFlags();
    for (int b = 0; b < static_cast<int>(blocks.size()); ++b) {
      const int c0 = grid.BlockCol(b, before), c1 = grid.BlockCol(b, plan.steps[i].flags);
      if (c0 != c1 && blocks[b]) pushes[i] = {b, c1, c1 > c0 ? 1 : -1};
    }
  }
  // Where a block comes to rest: it coasts on, slowed by its drag.
  auto restX = [&](PushableBlock* block) {
    const engine::Rigidbody* body = block->GetComponent<engine::Rigidbody>();
    const float coast = body && body->drag > 0 ? 1.0f / body->drag : 1.0f;
    return block->GetTransform().Position().x + (body ? body->Velocity().x * coast : 0.0f);
  };
  for (int f = 0; f < lastFrame && runner.Outcome() == LevelOutcome::Playing; ++f) {
    // The stick given now sets the cat's velocity in this frame's update, which the fixed step of
    // the next frame uses; the step of this frame still runs on the previous stick.
    const int n = firstFrame + f;  // frames done
    const Point pos = Ground(cat->GetTransform());
    if (stepsIn(n) > 0 && (pos.x != lastPos.x || pos.z != lastPos.z)) {
      heading = {pos.x - lastPos.x, pos.z - lastPos.z};
      const float len = std::hypot(heading.x, heading.z);
      heading = {heading.x / len, heading.z / len};
    }
    if (stepsIn(n) > 0) stepStart = lastPos;
    lastPos = pos;
    // What the belts add in a step: the push of those the cat's body touched where the step before
    // began (the belts learn who stands on them after each step).
    auto beltStep = [&](Point at) {
      const Point p = grid.BeltPush(at, heading);
      return Point{p.x * static_cast<float>(fixed), p.z * static_cast<float>(fixed)};
    };
    const int s1 = stepsIn(n + 1);
    const Point pushNow = beltStep(stepStart);
    const Point next{pos.x + (command.x * stepLength + pushNow.x) * s1,
                     pos.z + (command.z * stepLength + pushNow.z) * s1};
    const Point push = beltStep(s1 > 0 ? pos : stepStart);  // in the step this stick drives
    const int m = stepsIn(n + 2) > 0 ? n + 2 : n + 3;
    const int target = m - firstFrame - 1;  // the track frame whose step this stick drives
    const int si = path.StepIndex(target / static_cast<double>(kFramesPerTick));
    const PlanStep* step = si >= 0 ? &plan.steps[si] : nullptr;
    // Feed forward the plan's own speed less what the belts add, so the stick stays put along a
    // step; correct only an error that grows past a tenth of a cell (a third of one for a plant that
    // stands where a belt left it: a step would show the cat). The tracks stay short and the cat
    // close to the plan.
    const Point want = path.At(target, next), before = path.At(target - 1, next);
    float h = ((want.x - before.x) * 60.0f * static_cast<float>(fixed) - push.x) / stepLength;
    float v = ((want.z - before.z) * 60.0f * static_cast<float>(fixed) - push.z) / stepLength;
    const float ex_ = want.x - next.x - push.x - h * stepLength,
                ez = want.z - next.z - push.z - v * stepLength;
    const bool plant = step && step->kind == PlanStep::Kind::Wait && (step->flags & kHiding) &&
                       !(step->flags & kCannon) && si > 0 && plan.steps[si - 1].kind == PlanStep::Kind::Drift;
    if (std::hypot(ex_, ez) > (plant ? 0.3f : 0.1f)) {
      h += 0.5f * ex_ / stepLength;
      v += 0.5f * ez / stepLength;
    }
    // Carried by a belt as a plant: the stick let go, whatever the pace (a touch would show the cat).
    // Without the disguise a light stick keeps the drifting cat to the plan's pace.
    const bool plantDrift =
        step && step->kind == PlanStep::Kind::Drift && (step->flags & kHiding) && !(step->flags & kCannon);
    if (plantDrift) h = v = 0;
    float len = std::hypot(h, v);
    if (len > 1.0f) h /= len, v /= len, len = 1.0f;
    if (len < 1e-4f) {
      h = v = 0;
    } else {
      // Nothing below a quarter of the stick: a joystick's dead zone would swallow it.
      if (len < 0.25f) h *= 0.25f / len, v *= 0.25f / len;
      h = Quantize(h);
      v = Quantize(v);
      len = std::hypot(h, v);
      if (len > 1.0f) h = Quantize(h / len * 0.998f), v = Quantize(v / len * 0.998f);
    }
    // A shot step: from the step's start a light stick the shot's way (it turns the cat and keeps
    // the cannon's count from running), then no stick at all from the frame that makes the cannon
    // fire at the planned tick, until it has fired.
    const PlanStep* shot = step && step->kind == PlanStep::Kind::Shoot ? step : nullptr;
    bool still = false;
    if (shot && cat->CanCannon() && !fired[si]) {
      const Point d = DirVector(shot->dir);
      const engine::Vec3 fwd = cat->GetTransform().Forward();
      const float facing = (fwd.x * d.x + fwd.z * d.z) / std::max(1e-6f, std::hypot(fwd.x, fwd.z));
      const bool due = target >= shot->fire * kFramesPerTick - stillFrames;
      if (!holding[si] && (!due || facing < 0.9986f)) {  // turned to within 3 degrees
        h = Quantize(0.25f * d.x);
        v = Quantize(0.25f * d.z);
      } else {
        holding[si] = 1;
        h = v = 0;
        still = true;
      }
    }
    // A push: the cat walks the block along, and lets go once the block will coast to its place,
    // keeping off it from then on.
    if (si >= 0 && pushes[si].block >= 0) {
      const Push& p = pushes[si];
      PushableBlock* block = blocks[p.block];
      const float bx = block->GetTransform().Position().x;
      if ((restX(block) - static_cast<float>(p.col)) * p.way >= -0.05f) {
        const float room = (bx - p.way * 0.78f - pos.x) * p.way;  // how far the cat may still go
        if (h * p.way > 0 && h * p.way * stepLength * 2 > room)
          h = Quantize(std::max(0.0f, room) / (2 * stepLength)) * p.way;
      }
    }
    // Carrying the cannon, the cat never stands quite still but to shoot: a stick in the dead
    // middle would let the cannon count to its next shot.
    if (cat->CanCannon() && !still && h == 0 && v == 0) h = want.x >= next.x ? 0.25f : -0.25f;
    command = {h, v};
    runner.Step(h, v);
    ex.track.Push(h, v);
    if (cannon && cat->CanCannon()) {
      const float count = cannon->CountTime();
      if (count < lastCount && shot) fired[si] = 1;
      lastCount = count;
    }
    // Each shot, once it should have landed: did it do what the plan needs?
    bool missed = false;
    for (size_t i = 0; i < plan.steps.size() && !missed; ++i) {
      const PlanStep& s = plan.steps[i];
      if (s.kind != PlanStep::Kind::Shoot || checked[i] || f + 1 < s.t1 * kFramesPerTick) continue;
      checked[i] = 1;
      const unsigned before = i > 0 ? plan.steps[i - 1].flags : grid.InitialFlags();
      const unsigned wanted = (s.flags ^ before) & kShotBits;
      if (!fired[i] || ((ShotState(runner, officers) ^ s.flags) & wanted) != 0) {
        missed = true;
        ex.missedShot = true;
        ex.missed = s;
      }
    }
    if (missed) break;
    // Each push, once it is over: did the block go where the plan needs it?
    for (size_t i = 0; i < plan.steps.size() && !missed; ++i) {
      if (pushes[i].block < 0 || checked[i] || f + 1 < plan.steps[i].t1 * kFramesPerTick) continue;
      checked[i] = 1;
      if (std::fabs(restX(blocks[pushes[i].block]) - static_cast<float>(pushes[i].col)) > 0.3f) {
        missed = true;
        ex.missedPush = true;
        ex.missed = plan.steps[i];
      }
    }
    if (missed) break;
    // Falling far behind the plan: something in the way that the plan did not expect.
    const Point now = Ground(cat->GetTransform());
    if (Dist(now, path.At(f + 1, now)) > 0.9f && !plantDrift) {
      if (++lagging > 45) {
        ex.stuck = true;
        const Point target = path.At(f + 1, now);
        ex.stuckCell = grid.CellAt(target.x, target.z);
        break;
      }
    } else {
      lagging = 0;
    }
  }
  ex.outcome = runner.Outcome();
  ex.frames = runner.EndFrame() >= 0 ? runner.EndFrame() : runner.Frame();
  ex.pets = runner.PetsFollowing();
  if (ex.outcome == LevelOutcome::Lost) {
    for (EnemyBase* officer : runner.Officers())
      if (FieldOfView* cone = officer->Cone().Get())
        for (const auto& seen : cone->VisibleTargets())
          if (const engine::Transform* t = seen.Get()) ex.sightings.push_back({ex.frames, Ground(*t)});
    ex.sightings.push_back({ex.frames, Ground(cat->GetTransform())});
    // What the officers saw, for the solver's log.
    char line[160];
    const Point at = Ground(cat->GetTransform());
    const Point want = path.At(ex.frames, at);
    std::snprintf(line, sizeof line,
                  "lost at frame %d with the cat at (%.2f, %.2f), the plan at (%.2f, %.2f)", ex.frames, at.x,
                  at.z, want.x, want.z);
    ex.report = line;
    for (const Sighting& s : ex.sightings) {
      std::snprintf(line, sizeof line, "; seen (%.2f, %.2f)", s.where.x, s.where.z);
      ex.report += line;
    }
  }
  // The track ends with the frame that won.
  if (ex.outcome == LevelOutcome::Won) {
    LevelTrack trimmed;
    trimmed.scene = ex.track.scene;
    trimmed.result = ex.track.result;
    trimmed.pets = ex.track.pets;
    int left = ex.frames;
    for (const auto& s : ex.track.segments) {
      if (left <= 0) break;
      trimmed.Append({std::min(left, s.frames), s.horizontal, s.vertical});
      left -= s.frames;
    }
    ex.track = trimmed;
  }
  return ex;
}

}  // namespace solver
