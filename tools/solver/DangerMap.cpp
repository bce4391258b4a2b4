// DangerMap: the probe run and the rasterising of cones, officers and shots into per-tick cell sets.
#include "DangerMap.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/autoplay/LevelRunner.h"
#include "game/gameplay/CannonController.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PushableBlock.h"

namespace solver {

namespace {

// The cannon the cat carries (its object still hidden): where its shots start and how fast they go,
// in the cat's own frame.
void ReadBallistics(LevelRunner& runner, const std::string& assetsDir, Ballistics& b) {
  engine::Runtime& rt = runner.GetRuntime();
  b.gravity = engine::Physics::Gravity().y;
  b.step = rt.FixedDeltaTime();
  Player* cat = runner.Cat();
  engine::SceneObject* model = cat ? cat->CannonModel().Get() : nullptr;
  CannonController* cannon = model ? model->GetComponentInChildren<CannonController>(true) : nullptr;
  if (!cannon || !cannon->ShotPoint.Get()) return;
  const engine::Transform& t = cat->GetTransform();
  const engine::Vec3 muzzle = t.InverseTransformPoint(cannon->ShotPoint.Get()->Position());
  const engine::Vec3 v = t.InverseTransformDirection(cannon->LaunchVelocity());
  b.muzzleForward = muzzle.z;
  b.muzzleUp = muzzle.y + t.Position().y;
  b.speedForward = v.z;
  b.speedUp = v.y;
  // The count adds the frame's time until it reaches the delay, as the cannon does in floats.
  const float dt = static_cast<float>(rt.Options().frameLength);
  float count = 0;
  int frames = 0;
  while (count < cannon->DelayShoot() && frames < 100000) count += dt, ++frames;
  b.stillFrames = frames;
  // Each cannon picked up divides the cat's turn rate by five.
  b.turnRate = cat->RotateSpeed() / 5.0f;
  // The shot's size from its template's sphere.
  std::ifstream in(assetsDir + "/" + cannon->Cannonball.path + ".json");
  const nlohmann::json tpl = nlohmann::json::parse(in, nullptr, false);
  if (tpl.is_discarded() || !tpl.contains("objects") || tpl["objects"].empty()) return;
  for (const auto& c : tpl["objects"][0].value("components", nlohmann::json::array()))
    if (c.value("type", "") == "SphereCollider") b.radius = c.value("radius", b.radius);
}

}  // namespace

Probe RunProbe(const std::string& scene, const std::string& assetsDir, int frames) {
  Probe probe;
  LevelRunnerOptions options;
  options.assetsDir = assetsDir;
  LevelRunner runner(options);
  if (!runner.Load(scene)) return probe;
  probe.loaded = true;
  probe.census = runner.Census();
  Player* cat = runner.Cat();
  probe.catSpeed = cat->speed * runner.GetRuntime().FixedDeltaTime();
  ReadBallistics(runner, assetsDir.empty() ? std::string(TIPTOE_ASSETS_DIR) : assetsDir, probe.ballistics);
  auto hide = [&] {
    if (engine::SceneObject* marker = cat ? cat->Target().Get() : nullptr) marker->SetActive(false);
  };
  hide();
  const std::vector<EnemyBase*> officers = runner.Officers();
  const std::vector<Door*> doors = runner.GetRuntime().FindObjectsOfType<Door>();
  const std::vector<PushableBlock*> blocks = runner.GetRuntime().FindObjectsOfType<PushableBlock>();
  for (PushableBlock* block : blocks) {
    probe.blocks.push_back({block->GetTransform().Position().x, block->GetTransform().Position().z});
    probe.blockShoved.push_back(false);
  }
  for (Door* door : doors)
    probe.doors.push_back({door->GetTransform().Position().x, door->GetTransform().Position().z});
  for (int f = 0; f < frames; ++f) {
    hide();
    runner.Step(0, 0);
    if (runner.Outcome() != LevelOutcome::Playing) probe.ended = true;
    std::vector<ConePose> cones;
    for (EnemyBase* officer : officers) {
      ConePose pose{};
      FieldOfView* cone = officer->Cone().Get();
      const engine::Transform& t = cone ? cone->GetTransform() : officer->GetTransform();
      const engine::Vec3 p = t.Position();
      engine::Vec3 fwd = t.Forward();
      fwd.y = 0;
      const float len = std::sqrt(fwd.x * fwd.x + fwd.z * fwd.z);
      pose.x = p.x;
      pose.z = p.z;
      pose.fx = len > 1e-6f ? fwd.x / len : 0.0f;
      pose.fz = len > 1e-6f ? fwd.z / len : 1.0f;
      pose.radius = cone ? cone->viewRadius : 0.0f;
      pose.halfAngle = cone ? cone->viewAngle * 0.5f : 0.0f;
      pose.active = !officer->IsDeathPlayer() && cone && cone->Owner().ActiveInHierarchy() && !probe.ended;
      cones.push_back(pose);
    }
    probe.cones.push_back(std::move(cones));
    std::vector<Point> shots;
    for (engine::SceneObject* shot : runner.GetRuntime().FindObjectsWithTag("Bullet")) {
      const engine::Vec3 p = shot->GetTransform().Position();
      shots.push_back({p.x, p.z});
    }
    probe.shots.push_back(std::move(shots));
    std::vector<float> angles;
    for (Door* door : doors) angles.push_back(door->Angle());
    probe.doorAngles.push_back(std::move(angles));
    for (size_t b = 0; b < blocks.size(); ++b) {
      const engine::Vec3 p = blocks[b]->GetTransform().Position();
      if (std::hypot(p.x - probe.blocks[b].x, p.z - probe.blocks[b].z) > 0.2f) probe.blockShoved[b] = true;
    }
    ++probe.frames;
  }
  return probe;
}

namespace {

// A solid box in the ground plane, in the way of sight rays (a pushable block, a cabinet).
struct BlockBox {
  float x, z, hx, hz;  // centre and half sizes
};
constexpr float kBlockHalf = 0.45f;

// Whether the segment from a to b crosses the box (slabs along x and z).
bool SegmentHitsBox(float ax, float az, float bx, float bz, const BlockBox& box) {
  float t0 = 0.0f, t1 = 1.0f;
  const float d[2] = {bx - ax, bz - az}, a[2] = {ax, az}, lo[2] = {box.x - box.hx, box.z - box.hz},
              hi[2] = {box.x + box.hx, box.z + box.hz};
  for (int i = 0; i < 2; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float u0 = (lo[i] - a[i]) / d[i], u1 = (hi[i] - a[i]) / d[i];
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    if (t0 > t1) return false;
  }
  return true;
}

// A door's closed leaf: a segment across its doorway.
struct DoorLeaf {
  float x, z;
  bool alongX;
};

bool SegmentsCross(float ax, float az, float bx, float bz, float cx, float cz, float dx, float dz) {
  auto side = [](float px, float pz, float qx, float qz, float rx, float rz) {
    return (qx - px) * (rz - pz) - (qz - pz) * (rx - px);
  };
  const float d1 = side(cx, cz, dx, dz, ax, az), d2 = side(cx, cz, dx, dz, bx, bz);
  const float d3 = side(ax, az, bx, bz, cx, cz), d4 = side(ax, az, bx, bz, dx, dz);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// What stands in the way of sight besides the walls at one moment: a pushable block (when one is
// judged), and the doors that are shut then.
struct Obstacles {
  const BlockBox* block = nullptr;
  const std::vector<DoorLeaf>* closedDoors = nullptr;
  bool standing = false;  // box walls and the rescue door still stand
};
constexpr float kLeafHalf = 0.45f;

// Whether the segment from a to b (world x, z) crosses a cell that blocks sight. Cells are unit
// squares around integer centres; the walk visits every cell the segment passes through.
bool SightBlocked(const LevelGrid& grid, float ax, float az, float bx, float bz, bool standing) {
  // Grid coordinates: column = x + 0.5, "height row" = z + 0.5 (row counted from the bottom).
  const double x0 = ax + 0.5, y0 = az + 0.5, x1 = bx + 0.5, y1 = bz + 0.5;
  int cx = static_cast<int>(std::floor(x0)), cy = static_cast<int>(std::floor(y0));
  const int ex = static_cast<int>(std::floor(x1)), ey = static_cast<int>(std::floor(y1));
  const double dx = x1 - x0, dy = y1 - y0;
  const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  const double tdx = dx != 0 ? std::fabs(1.0 / dx) : 1e30, tdy = dy != 0 ? std::fabs(1.0 / dy) : 1e30;
  double tmx = dx != 0 ? ((dx > 0 ? (cx + 1 - x0) : (x0 - cx)) * tdx) : 1e30;
  double tmy = dy != 0 ? ((dy > 0 ? (cy + 1 - y0) : (y0 - cy)) * tdy) : 1e30;
  const int h = grid.Height();
  for (int guard = 0; guard < 256; ++guard) {
    if (grid.SightBlocker(cx, h - 1 - cy)) return true;
    // Cabinets and turrets: solid on the walls' layer, smaller than their cell; box walls and the
    // rescue door while they stand.
    if (grid.Inside(cx, h - 1 - cy)) {
      const char ch = grid.At(grid.Index(cx, h - 1 - cy));
      if (standing && (ch == 'x' || ch == 'R')) return true;
      if (ch == 'c' &&
          SegmentHitsBox(ax, az, bx, bz, {static_cast<float>(cx), static_cast<float>(cy), 0.4f, 0.3f}))
        return true;
      if (ch == 't' &&
          SegmentHitsBox(ax, az, bx, bz, {static_cast<float>(cx), static_cast<float>(cy), 0.35f, 0.35f}))
        return true;
    }
    if (cx == ex && cy == ey) return false;
    if (tmx < tmy) {
      if (tmx > 1.0) return false;
      tmx += tdx;
      cx += sx;
    } else {
      if (tmy > 1.0) return false;
      tmy += tdy;
      cy += sy;
    }
  }
  return false;
}

bool Sees(const LevelGrid& grid, const ConePose& cone, const Caution& caution, float qx, float qz,
          const Obstacles& obstacles) {
  const float dx = qx - cone.x, dz = qz - cone.z;
  const float dist = std::sqrt(dx * dx + dz * dz);
  const float reach = cone.radius + 0.12f + caution.radiusMargin;
  if (dist > reach) return false;
  if (dist > 1e-4f) {
    const float cosA = (dx * cone.fx + dz * cone.fz) / dist;
    const float angle = std::acos(std::clamp(cosA, -1.0f, 1.0f)) * 57.2957795f;
    if (angle >= cone.halfAngle + caution.angleMargin) return false;
  }
  if (obstacles.block && SegmentHitsBox(cone.x, cone.z, qx, qz, *obstacles.block)) return false;
  if (obstacles.closedDoors)
    for (const DoorLeaf& d : *obstacles.closedDoors) {
      const float ux = d.alongX ? kLeafHalf : 0.0f, uz = d.alongX ? 0.0f : kLeafHalf;
      if (SegmentsCross(cone.x, cone.z, qx, qz, d.x - ux, d.z - uz, d.x + ux, d.z + uz)) return false;
    }
  return !SightBlocked(grid, cone.x, cone.z, qx, qz, obstacles.standing);
}

}  // namespace

DangerMap::DangerMap(const LevelGrid& grid, const Probe& probe, const Caution& caution) : grid_(grid) {
  cells_ = grid.Cells();
  ticks_ = probe.frames / kFramesPerTick;
  for (const auto& frame : probe.cones) officers_ = std::max(officers_, static_cast<int>(frame.size()));
  const size_t words = (static_cast<size_t>(cells_) * ticks_ + 63) / 64;
  for (int k = 0; k < 3; ++k) {
    all_[k].assign(words, 0);
    rest_[k].assign(words, 0);
    officer_[k].assign(static_cast<size_t>(std::min(officers_, kMaxOfficers)),
                       std::vector<uint64_t>(words, 0));
  }
  // A mark from officer `o` (or from no officer when o < 0).
  auto mark = [&](Kind kind, int o, int cell, int from, int to) {
    SetRange(all_[kind], cell, from, to);
    if (o >= 0 && o < kMaxOfficers)
      SetRange(officer_[kind][o], cell, from, to);
    else
      SetRange(rest_[kind], cell, from, to);
  };
  auto markShut = [&](Kind kind, int o, int cell, int from, int to) {
    SetRange(shutAll_[kind], cell, from, to);
    if (o >= 0 && o < kMaxOfficers) SetRange(shutOfficer_[kind][o], cell, from, to);
  };

  const int m = caution.tickMargin;
  auto samples = [](float spread) {
    std::vector<Point> s = {{0, 0}};
    if (spread > 0) {
      const float d = spread * 0.7071f;
      for (Point p : {Point{spread, 0}, Point{-spread, 0}, Point{0, spread}, Point{0, -spread}, Point{d, d},
                      Point{d, -d}, Point{-d, d}, Point{-d, -d}})
        s.push_back(p);
    }
    return s;
  };
  const std::vector<Point> catSamples = samples(caution.catSpread);
  const std::vector<Point> petSamples = samples(caution.petSpread);

  // Doors shut at each tick (the probe saw the officers open them).
  std::vector<DoorLeaf> leaves;
  for (const Point& d : probe.doors) {
    const int cell = grid.CellAt(d.x, d.z);
    if (cell < 0) continue;
    auto closes = [&](int dc, int dr) {
      const int c = grid.Col(cell) + dc, r = grid.Row(cell) + dr;
      return !grid.Inside(c, r) || grid.At(grid.Index(c, r)) == '#' || grid.At(grid.Index(c, r)) == 'd';
    };
    // As the level compiler hangs it: across a doorway in a wall row, or in a wall column.
    const bool alongZ = !(closes(-1, 0) && closes(1, 0)) && closes(0, -1) && closes(0, 1);
    leaves.push_back({grid.Centre(cell).x, grid.Centre(cell).z, !alongZ});
  }
  std::vector<std::vector<DoorLeaf>> shut(static_cast<size_t>(ticks_));
  for (int k = 0; k < ticks_ && !leaves.empty(); ++k) {
    const int f = std::min(probe.frames - 1, k * kFramesPerTick + 1);
    for (size_t d = 0; d < leaves.size() && d < probe.doorAngles.at(f).size(); ++d)
      if (std::fabs(probe.doorAngles[f][d]) < 5.0f) shut[k].push_back(leaves[d]);
  }
  // The "shut" layers: doors shut as probed, box walls and the rescue door standing.
  bool standing = false;
  for (int cell = 0; cell < cells_; ++cell)
    standing = standing || grid.At(cell) == 'x' || grid.At(cell) == 'R';
  shutView_ = !leaves.empty() || standing;
  if (shutView_)
    for (int k = 0; k < 2; ++k) {
      shutAll_[k].assign(words, 0);
      shutOfficer_[k].assign(static_cast<size_t>(std::min(officers_, kMaxOfficers)),
                             std::vector<uint64_t>(words, 0));
    }

  // One officer's cone at one tick: the cells where it would see the cat or a pet (with a block
  // in the way, when one is given; with the doors shut as the probe saw them, or all open) and
  // where its body is.
  auto raster = [&](int k, const ConePose& cone, const BlockBox* block, bool doorsShut,
                    const std::function<void(Kind, int)>& out) {
    const Obstacles obstacles{block, doorsShut ? &shut[k] : nullptr, doorsShut};
    const float reach = cone.radius + 0.12f + caution.radiusMargin + caution.petSpread + 0.5f;
    const int c0 = std::max(0, static_cast<int>(std::floor(cone.x - reach)));
    const int c1 = std::min(grid.Width() - 1, static_cast<int>(std::ceil(cone.x + reach)));
    const int z0 = std::max(0, static_cast<int>(std::floor(cone.z - reach)));
    const int z1 = std::min(grid.Height() - 1, static_cast<int>(std::ceil(cone.z + reach)));
    for (int col = c0; col <= c1; ++col)
      for (int z = z0; z <= z1; ++z) {
        const int cell = grid.Index(col, grid.Height() - 1 - z);
        const char ch = grid.At(cell);
        if (ch == '#' || ch == ' ') continue;
        const Point c = grid.Centre(cell);
        // An officer's own body: the cat would bump into it.
        const float bx = c.x - cone.x, bz = c.z - cone.z;
        if (!block && !doorsShut && bx * bx + bz * bz < 1.0f) out(kDeadly, cell);
        bool catSeen = false, petSeen = false;
        for (const Point& s : catSamples)
          if (Sees(grid, cone, caution, c.x + s.x, c.z + s.z, obstacles)) {
            catSeen = true;
            break;
          }
        if (catSeen)
          petSeen = true;
        else
          for (const Point& s : petSamples)
            if (Sees(grid, cone, caution, c.x + s.x, c.z + s.z, obstacles)) {
              petSeen = true;
              break;
            }
        if (catSeen) out(kCat, cell);
        if (petSeen) out(kPet, cell);
      }
  };

  for (int k = 0; k < ticks_; ++k) {
    const int f = std::min(probe.frames - 1, k * kFramesPerTick + 1);
    const auto& cones = probe.cones.at(f);
    for (int o = 0; o < static_cast<int>(cones.size()); ++o) {
      if (!cones[o].active) continue;
      raster(k, cones[o], nullptr, false, [&](Kind kind, int cell) {
        if (kind == kDeadly)
          mark(kDeadly, o, cell, k - 1, k + 1);
        else
          mark(kind, o, cell, k - m, k + m);
      });
      if (shutView_)
        raster(k, cones[o], nullptr, true,
               [&](Kind kind, int cell) { markShut(kind, o, cell, k - m, k + m); });
    }
    // Turret shots: deadly around where they fly during this tick.
    for (int ff = k * kFramesPerTick; ff < std::min(probe.frames, (k + 1) * kFramesPerTick); ++ff)
      for (const Point& shot : probe.shots.at(ff)) {
        for (int dc = -1; dc <= 1; ++dc)
          for (int dz = -1; dz <= 1; ++dz) {
            const int cell = grid.CellAt(std::round(shot.x) + dc, std::round(shot.z) + dz);
            if (cell < 0) continue;
            const Point c = grid.Centre(cell);
            const float ex = std::max(0.0f, std::fabs(shot.x - c.x) - 0.3f);
            const float ez = std::max(0.0f, std::fabs(shot.z - c.z) - 0.3f);
            if (ex * ex + ez * ez < 0.6f * 0.6f) mark(kDeadly, -1, cell, k - 2, k + 2);
          }
      }
  }

  // Pushable blocks hide what lies behind them: for every officer that ever looks near a block's
  // rail, its sight again with the block at each place on the rail.
  const auto& blocks = grid.Blocks();
  if (blocks.empty()) return;
  const int officers = std::min(officers_, kMaxOfficers);
  shades_.assign(static_cast<size_t>(officers), std::vector<Shade>(blocks.size()));
  for (int o = 0; o < officers; ++o)
    for (size_t b = 0; b < blocks.size(); ++b) {
      const auto& block = blocks[b];
      if (block.lo == block.hi) continue;
      bool shoved = false;
      const Point start = grid.Centre(grid.Index(block.start, block.row));
      for (size_t i = 0; i < probe.blocks.size() && i < probe.blockShoved.size(); ++i)
        if (probe.blockShoved[i] &&
            std::hypot(probe.blocks[i].x - start.x, probe.blocks[i].z - start.z) < 0.5f)
          shoved = true;
      if (shoved) continue;  // no cover: the officers' sight as if it were not there
      const float railZ = static_cast<float>(grid.Height() - 1 - block.row);
      bool near = false;
      for (int k = 0; k < ticks_ && !near; ++k) {
        const ConePose& cone = probe.cones.at(std::min(probe.frames - 1, k * kFramesPerTick + 1)).at(o);
        if (!cone.active) continue;
        const float reach = cone.radius + 0.12f + caution.radiusMargin + caution.petSpread + 1.0f;
        const float dx = std::max({0.0f, (block.lo - 0.5f) - cone.x, cone.x - (block.hi + 0.5f)});
        const float dz = std::max(0.0f, std::fabs(cone.z - railZ) - 0.5f);
        near = dx * dx + dz * dz <= reach * reach;
      }
      if (!near) continue;
      Shade& shade = shades_[o][b];
      for (int col = block.lo; col <= block.hi; ++col) {
        const BlockBox box{static_cast<float>(col), railZ, kBlockHalf, kBlockHalf};
        const int cat = static_cast<int>(shaded_.size()), pet = cat + 1;
        shaded_.emplace_back(words, 0);
        shaded_.emplace_back(words, 0);
        for (int k = 0; k < ticks_; ++k) {
          const ConePose& cone = probe.cones.at(std::min(probe.frames - 1, k * kFramesPerTick + 1)).at(o);
          if (!cone.active) continue;
          raster(k, cone, &box, false, [&](Kind kind, int cell) {
            if (kind != kDeadly) SetRange(shaded_[kind == kCat ? cat : pet], cell, k - m, k + m);
          });
        }
        shade.layer[kCat].push_back(cat);
        shade.layer[kPet].push_back(pet);
      }
    }
}

bool DangerMap::Layer(Kind kind, int cell, int tick, unsigned state, bool doorsShut) const {
  if (state == kStart) state = grid_.InitialFlags();
  const unsigned stunned = StunnedMask(state);
  // The shut view has the box walls and the rescue door standing: not once they are gone.
  const bool gone = (state & kFood) || (grid_.Rescue() && (state & kAllPets) == kAllPets);
  const bool shut = shutView_ && doorsShut && !gone && kind != kDeadly;
  const bool shaded = !shades_.empty() && kind != kDeadly;
  const auto& all = shut ? shutAll_[kind] : all_[kind];
  const auto& officer = shut ? shutOfficer_[kind] : officer_[kind];
  if (stunned == 0 && !shaded) return Get(all, cell, tick) || (shut && Get(rest_[kind], cell, tick));
  if (Get(rest_[kind], cell, tick)) return true;
  for (int o = 0; o < static_cast<int>(officer.size()); ++o) {
    if ((stunned & (1u << o)) || !Get(officer[o], cell, tick)) continue;
    if (!shaded) return true;
    // Seen past every block that stands near this officer's sight.
    bool seen = true;
    for (size_t b = 0; b < shades_[o].size() && seen; ++b) {
      const auto& layers = shades_[o][b].layer[kind];
      if (layers.empty()) continue;
      const int place = grid_.BlockCol(static_cast<int>(b), state) - grid_.Blocks()[b].lo;
      seen = Get(shaded_[layers.at(place)], cell, tick);
    }
    if (seen) return true;
  }
  return false;
}

void DangerMap::Forbid(int cell, int fromTick, int toTick) {
  for (int k = 0; k < 3; ++k) {  // hidden or not, whoever is stunned
    SetRange(all_[k], cell, fromTick, toTick);
    SetRange(rest_[k], cell, fromTick, toTick);
  }
}

bool DangerMap::Get(const std::vector<uint64_t>& bits, int cell, int tick) const {
  if (tick < 0) tick = 0;
  if (tick >= ticks_) return true;  // past the probe nothing is known: never plan there
  const size_t i = static_cast<size_t>(tick) * cells_ + cell;
  return (bits[i >> 6] >> (i & 63)) & 1u;
}

void DangerMap::Set(std::vector<uint64_t>& bits, int cell, int tick) {
  if (tick < 0 || tick >= ticks_) return;
  const size_t i = static_cast<size_t>(tick) * cells_ + cell;
  bits[i >> 6] |= uint64_t{1} << (i & 63);
}

void DangerMap::SetRange(std::vector<uint64_t>& bits, int cell, int from, int to) {
  for (int t = std::max(0, from); t <= std::min(ticks_ - 1, to); ++t) Set(bits, cell, t);
}

}  // namespace solver
