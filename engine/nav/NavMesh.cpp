// NavMesh: the Recast build of a box level into one Detour tile, and the Detour queries on it.
//
// Sections: input boxes · build · queries.
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <string>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshInternal.h"

namespace engine {

using nav_detail::IsFinite;
using nav_detail::Ptr;
using nav_detail::ToVec3;

namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;

// ---------------------------------------------------------------- input boxes

// Recast handles are freed by their own functions; these keep them tied to the build's scope.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};

// Heights a hair away from a multiple of 1/1024 are taken as that multiple: a floor whose top comes
// out of its matrix at 1e-8 instead of 0 would otherwise round up a whole voxel.
float SnapHeight(float y) {
  const float scaled = y * 1024.0f;
  const float nearest = std::round(scaled);
  return std::abs(scaled - nearest) < 1e-3f ? nearest / 1024.0f : y;
}

bool IsFiniteMatrix(const Mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

// A box as the matrix that maps its unit cube ([-0.5, 0.5] on each axis) into the world. A box flat
// along one axis (a floor quad, a zero scale) gets a hair of thickness there so it stays invertible;
// a box flat along two axes has no area and gives no matrix.
std::optional<Mat4> UnitCubeToWorld(const NavBox& box) {
  Mat4 m =
      box.transform * glm::translate(Mat4(1.0f), box.center) * glm::scale(Mat4(1.0f), glm::abs(box.size));
  Vec3 axis[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
  int flat = -1, flats = 0;
  for (int i = 0; i < 3; ++i)
    if (glm::length(axis[i]) < 1e-6f) {
      flat = i;
      ++flats;
    }
  if (flats >= 2) return std::nullopt;
  if (flats == 1) {
    const Vec3 n = glm::cross(axis[(flat + 1) % 3], axis[(flat + 2) % 3]);
    if (glm::length(n) < 1e-12f) return std::nullopt;
    m[flat] = Vec4(glm::normalize(n) * 1e-4f, 0.0f);
  }
  if (std::abs(glm::determinant(Mat4(m))) < 1e-18f) return std::nullopt;
  return m;
}

// The eight corners of a box.
std::array<Vec3, 8> Corners(const Mat4& unitToWorld) {
  std::array<Vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    const Vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    out[i] = Vec3(unitToWorld * Vec4(local, 1.0f));
  }
  return out;
}

// A walkable box ready for the column scan: each grid column whose centre it covers gets one solid
// span from where a vertical line enters the box to where it leaves, walkable on top when the face
// it leaves through is no steeper than the slope limit. Solid spans (rather than Recast's triangle
// rasterizer) give one span per column, a floor's top exactly on its voxel boundary, and a third of
// the build time.
struct SolidBox {
  Mat4 worldToUnit;
  Vec3 min, max;                   // world bounds
  std::array<Vec3, 6> exitNormal;  // world normal of the face (+x, -x, +y, -y, +z, -z)

  explicit SolidBox(const Mat4& unitToWorld)
      : worldToUnit(glm::inverse(unitToWorld)), min(FLT_MAX), max(-FLT_MAX) {
    for (const Vec3& c : Corners(unitToWorld)) {
      min = glm::min(min, c);
      max = glm::max(max, c);
    }
    // Normals go with the inverse transpose of the box's matrix.
    const glm::mat3 normalMatrix = glm::transpose(glm::mat3(worldToUnit));
    for (int i = 0; i < 6; ++i) {
      Vec3 local(0.0f);
      local[i / 2] = (i % 2) ? -1.0f : 1.0f;
      exitNormal[i] = glm::normalize(normalMatrix * local);
    }
  }

  // Where the vertical line at (x, z) enters and leaves the box, and the face it leaves through.
  bool Column(float x, float z, float& bottom, float& top, int& exitFace) const {
    const Vec3 o = Vec3(worldToUnit[3]) + Vec3(worldToUnit[0]) * x + Vec3(worldToUnit[2]) * z;
    const Vec3 d(worldToUnit[1]);
    float enter = -FLT_MAX, leave = FLT_MAX;
    exitFace = 2;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(d[i]) < 1e-12f) {
        if (std::abs(o[i]) > 0.5f) return false;
        continue;
      }
      float t0 = (-0.5f - o[i]) / d[i], t1 = (0.5f - o[i]) / d[i];
      const int face = d[i] > 0 ? i * 2 : i * 2 + 1;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      if (t1 < leave) {
        leave = t1;
        exitFace = face;
      }
    }
    if (enter > leave) return false;
    bottom = SnapHeight(enter);
    top = SnapHeight(leave);
    return true;
  }
};

// An obstacle as the convex outline of its corners seen from above, with its height range.
struct ObstacleOutline {
  std::vector<float> verts;  // x, y, z per outline corner
  float ymin = 0, ymax = 0;
};

float Cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The outline grows by `margin` on every side, so an obstacle thinner than a cell (a fence, a laser
// wall) still covers the centre of every cell it crosses; a margin under half a cell leaves the
// neighbours of a wall on grid lines untouched.
ObstacleOutline Outline(const std::array<Vec3, 8>& c, float margin) {
  std::vector<Vec2> pts;
  ObstacleOutline out{{}, FLT_MAX, -FLT_MAX};
  for (const Vec3& p : c) {
    for (float dx : {-margin, margin})
      for (float dz : {-margin, margin}) pts.push_back({p.x + dx, p.z + dz});
    out.ymin = std::min(out.ymin, p.y);
    out.ymax = std::max(out.ymax, p.y);
  }
  std::sort(pts.begin(), pts.end(),
            [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Monotone chain hull.
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross2(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k > 1 ? k - 1 : k);
  for (const Vec2& p : hull) out.verts.insert(out.verts.end(), {p.x, out.ymin, p.y});
  return out;
}

// Values that Recast cannot work with are brought into range so a bad setting still builds.
NavBuildSettings Sanitized(NavBuildSettings s) {
  auto pick = [](float v, float fallback, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
  };
  const NavBuildSettings d;
  s.cellSize = pick(s.cellSize, d.cellSize, 0.01f, 10.0f);
  s.cellHeight = pick(s.cellHeight, d.cellHeight, 0.01f, 10.0f);
  s.agentRadius = pick(s.agentRadius, d.agentRadius, 0.0f, 50.0f);
  s.agentHeight = pick(s.agentHeight, d.agentHeight, 3 * s.cellHeight, 100.0f);
  s.agentClimb = pick(s.agentClimb, d.agentClimb, 0.0f, 100.0f);
  s.agentSlope = pick(s.agentSlope, d.agentSlope, 0.0f, 89.0f);
  s.minIslandArea = pick(s.minIslandArea, d.minIslandArea, 0.0f, 1e6f);
  return s;
}

}  // namespace

// ---------------------------------------------------------------- build

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::Empty() const { return !impl_->query; }

std::shared_ptr<NavMesh> NavMesh::Build(const std::vector<NavBox>& boxes, const NavBuildSettings& requested,
                                        std::string_view name) {
  const auto startTime = std::chrono::steady_clock::now();
  std::shared_ptr<NavMesh> result(new NavMesh());
  const NavBuildSettings s = Sanitized(requested);
  result->settings_ = s;
  auto fail = [&](const std::string& why) {
    Log::Warning("[NavMesh] '" + std::string(name) + "': " + why + "; agents on it stay where they are");
    return result;
  };

  std::vector<SolidBox> solids;
  std::vector<ObstacleOutline> obstacles;
  Vec3 floorMin(FLT_MAX), floorMax(-FLT_MAX);
  int skipped = 0;
  for (const NavBox& box : boxes) {
    if (!IsFiniteMatrix(box.transform) || !IsFinite(box.center) || !IsFinite(box.size)) {
      ++skipped;
      continue;
    }
    const std::optional<Mat4> unit = UnitCubeToWorld(box);
    if (!unit) continue;  // no area: nothing to stand on, nothing to block
    if (box.area == NavArea::Walkable) {
      solids.emplace_back(*unit);
      floorMin = glm::min(floorMin, solids.back().min);
      floorMax = glm::max(floorMax, solids.back().max);
    } else {
      obstacles.push_back(Outline(Corners(*unit), 0.45f * s.cellSize));
    }
  }
  if (skipped > 0)
    Log::Warning("[NavMesh] '" + std::string(name) + "': " + std::to_string(skipped) +
                 " box(es) with non-finite values left out");
  if (solids.empty()) return fail("no walkable floor");

  // The grid covers the walkable boxes with one spare cell around. Its corner sits on whole cells and
  // voxels, so with the default sizes (powers of two) a level's half-unit cell edges fall exactly on
  // grid lines and floors at whole heights exactly on voxel boundaries.
  const float cs = s.cellSize, ch = s.cellHeight;
  Vec3 bmin = (glm::floor(floorMin / Vec3(cs, ch, cs)) - 1.0f) * Vec3(cs, ch, cs);
  Vec3 bmax = floorMax + Vec3(cs, 0, cs);
  bmax.y = floorMax.y + s.agentHeight + ch;
  int width = 0, height = 0;
  rcCalcGridSize(Ptr(bmin), Ptr(bmax), cs, &width, &height);
  if (static_cast<long long>(width) * height > 16'000'000LL) return fail("level too large for the cell size");

  const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
  const int walkableClimb = static_cast<int>(std::floor(s.agentClimb / ch));
  const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));

  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, width, height, Ptr(bmin), Ptr(bmax), cs, ch))
    return fail("out of memory for the height field");
  const float cosSlope = std::cos(s.agentSlope * Math::kDeg2Rad);
  const int maxVoxel = std::min(RC_SPAN_MAX_HEIGHT, static_cast<int>(std::ceil((bmax.y - bmin.y) / ch)));
  bool anyWalkable = false;
  for (const SolidBox& box : solids) {
    const int x0 = std::max(0, static_cast<int>(std::floor((box.min.x - bmin.x) / cs)));
    const int x1 = std::min(width - 1, static_cast<int>(std::floor((box.max.x - bmin.x) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((box.min.z - bmin.z) / cs)));
    const int z1 = std::min(height - 1, static_cast<int>(std::floor((box.max.z - bmin.z) / cs)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        float bottom, top;
        int face;
        if (!box.Column(bmin.x + (x + 0.5f) * cs, bmin.z + (z + 0.5f) * cs, bottom, top, face)) continue;
        int lo = static_cast<int>(std::floor((bottom - bmin.y) / ch));
        int hi = static_cast<int>(std::ceil((top - bmin.y) / ch));
        lo = std::clamp(lo, 0, maxVoxel - 1);
        hi = std::clamp(hi, lo + 1, maxVoxel);
        const bool walkable = box.exitNormal[face].y >= cosSlope;
        anyWalkable = anyWalkable || walkable;
        if (!rcAddSpan(&ctx, *hf, x, z, static_cast<unsigned short>(lo), static_cast<unsigned short>(hi),
                       walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, walkableClimb))
          return fail("out of memory for the height field");
      }
  }
  if (!anyWalkable) return fail("no walkable floor");
  // No ledge filter: the erosion below already keeps the radius from every drop a step cannot climb,
  // and the filter would take one cell more off open edges than off walls.
  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf))
    return fail("could not compact the height field");
  hf.reset();

  // Obstacles carve before the erosion, so agents keep their radius from them as from walls.
  for (const ObstacleOutline& o : obstacles)
    if (o.verts.size() >= 9)
      rcMarkConvexPolyArea(&ctx, o.verts.data(), static_cast<int>(o.verts.size() / 3), o.ymin - s.agentHeight,
                           o.ymax, RC_NULL_AREA, *chf);
  if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, std::min(walkableRadius, 254), *chf))
    return fail("could not keep the agent radius from walls");

  const int minRegion = static_cast<int>(s.minIslandArea / (cs * cs));
  const int mergeRegion = static_cast<int>(4.0f / (cs * cs));
  if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, minRegion, mergeRegion))
    return fail("could not partition the floor");

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  const int maxEdge = static_cast<int>(12.0f / cs);
  if (!cset || !rcBuildContours(&ctx, *chf, 1.3f, maxEdge, *cset))
    return fail("could not trace the floor's outline");
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, kMaxVertsPerPoly, *pmesh))
    return fail("could not make polygons of the floor");
  if (pmesh->npolys == 0) return fail("no walkable floor wide enough for the agent");
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  // No height detail: floors are flat boxes, so the polygons' own corners give every height, and
  // Detour triangulates each polygon itself. (Recast's detail pass would also lift its samples a
  // voxel above the floor.)
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("could not pack the navigation data");
  std::unique_ptr<dtNavMesh, nav_detail::NavMeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("could not load the navigation data");
  }
  std::unique_ptr<dtNavMeshQuery, nav_detail::NavQueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes)))
    return fail("could not start path queries");

  Impl& impl = *result->impl_;
  impl.mesh = std::move(mesh);
  impl.query = std::move(query);
  impl.filter.setIncludeFlags(kWalkableFlag);
  impl.filter.setExcludeFlags(0);

  NavMeshStats& stats = result->stats_;
  stats.polygons = pmesh->npolys;
  stats.vertices = pmesh->nverts;
  stats.boundsMin = ToVec3(pmesh->bmin);
  stats.boundsMax = ToVec3(pmesh->bmax);
  stats.buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
  return result;
}

// ---------------------------------------------------------------- baked meshes

namespace {

constexpr char kBakedMagic[8] = {'T', 'T', 'N', 'A', 'V', 'M', 'S', '1'};

struct BakedHeader {
  char magic[8];
  uint64_t key;
  int32_t polygons, vertices;
  float boundsMin[3], boundsMax[3];
  uint32_t dataSize;
};

struct KeyHash : Fnv1a {
  void Float(float f) {
    if (f == 0.0f) f = 0.0f;  // one zero
    Fnv1a::Float(f);
  }
};

}  // namespace

uint64_t NavMesh::InputKey(const std::vector<NavBox>& boxes, const NavBuildSettings& requested) {
  const NavBuildSettings s = Sanitized(requested);
  KeyHash k;
  for (float f :
       {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight, s.minIslandArea})
    k.Float(f);
  const uint32_t count = static_cast<uint32_t>(boxes.size());
  k.Bytes(&count, sizeof count);
  for (const NavBox& b : boxes) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) k.Float(b.transform[c][r]);
    for (int i = 0; i < 3; ++i) k.Float(b.center[i]);
    for (int i = 0; i < 3; ++i) k.Float(b.size[i]);
    const uint8_t area = b.area == NavArea::Walkable ? 0 : 1;
    k.Bytes(&area, 1);
  }
  return k.value;
}

std::vector<unsigned char> NavMesh::Save(uint64_t key) const {
  std::vector<unsigned char> out;
  if (Empty()) return out;
  const dtNavMesh& mesh = *impl_->mesh;
  const dtMeshTile* tile = mesh.getTile(0);
  if (!tile || !tile->data || tile->dataSize <= 0) return out;
  BakedHeader h{};
  std::copy(std::begin(kBakedMagic), std::end(kBakedMagic), h.magic);
  h.key = key;
  h.polygons = stats_.polygons;
  h.vertices = stats_.vertices;
  for (int i = 0; i < 3; ++i) {
    h.boundsMin[i] = stats_.boundsMin[i];
    h.boundsMax[i] = stats_.boundsMax[i];
  }
  h.dataSize = static_cast<uint32_t>(tile->dataSize);
  out.resize(sizeof h + h.dataSize);
  std::memcpy(out.data(), &h, sizeof h);
  std::memcpy(out.data() + sizeof h, tile->data, h.dataSize);
  return out;
}

size_t NavMesh::BakedSize(const unsigned char* bytes, size_t size) {
  BakedHeader h;
  if (!bytes || size < sizeof h) return 0;
  std::memcpy(&h, bytes, sizeof h);
  if (!std::equal(std::begin(kBakedMagic), std::end(kBakedMagic), h.magic) || size - sizeof h < h.dataSize)
    return 0;
  return sizeof h + h.dataSize;
}

std::shared_ptr<NavMesh> NavMesh::Load(const unsigned char* bytes, size_t size, uint64_t key,
                                       const NavBuildSettings& settings) {
  const auto startTime = std::chrono::steady_clock::now();
  BakedHeader h;
  if (!bytes || size < sizeof h) return nullptr;
  std::memcpy(&h, bytes, sizeof h);
  if (!std::equal(std::begin(kBakedMagic), std::end(kBakedMagic), h.magic) || h.key != key ||
      h.dataSize == 0 || size - sizeof h < h.dataSize)
    return nullptr;
  // Detour keeps and frees the tile's bytes itself.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(h.dataSize), DT_ALLOC_PERM));
  if (!data) return nullptr;
  std::memcpy(data, bytes + sizeof h, h.dataSize);
  std::unique_ptr<dtNavMesh, nav_detail::NavMeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(h.dataSize), DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  std::unique_ptr<dtNavMeshQuery, nav_detail::NavQueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) return nullptr;

  std::shared_ptr<NavMesh> result(new NavMesh());
  result->settings_ = Sanitized(settings);
  Impl& impl = *result->impl_;
  impl.mesh = std::move(mesh);
  impl.query = std::move(query);
  impl.filter.setIncludeFlags(kWalkableFlag);
  impl.filter.setExcludeFlags(0);
  NavMeshStats& stats = result->stats_;
  stats.polygons = h.polygons;
  stats.vertices = h.vertices;
  stats.boundsMin = ToVec3(h.boundsMin);
  stats.boundsMax = ToVec3(h.boundsMax);
  stats.baked = true;
  stats.buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
  return result;
}

// ---------------------------------------------------------------- queries

float NavPath::Length() const {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

std::optional<Vec3> NavMesh::NearestPoint(const Vec3& point, const Vec3& halfExtents) const {
  Vec3 nearest;
  if (!impl_->FindNearest(point, halfExtents, &nearest)) return std::nullopt;
  return nearest;
}

NavPath NavMesh::FindPath(const Vec3& from, const Vec3& to) const {
  NavPath out;
  if (Empty()) return out;
  Vec3 start, end;
  const dtPolyRef startRef = impl_->FindNearest(from, kSnapExtents, &start);
  const dtPolyRef endRef = impl_->FindNearest(to, kSnapExtents, &end);
  if (!startRef || !endRef) return out;

  dtNavMeshQuery& q = *impl_->query;
  std::array<dtPolyRef, kMaxPathPolys> polys{};
  int count = 0;
  const dtStatus status =
      q.findPath(startRef, endRef, Ptr(start), Ptr(end), &impl_->filter, polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return out;
  out.complete = polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  if (polys[count - 1] != endRef) q.closestPointOnPoly(polys[count - 1], Ptr(end), Ptr(end), nullptr);

  std::array<float, (kMaxPathPolys + 2) * 3> points{};
  int npoints = 0;
  q.findStraightPath(Ptr(start), Ptr(end), polys.data(), count, points.data(), nullptr, nullptr, &npoints,
                     kMaxPathPolys + 2);
  for (int i = 0; i < npoints; ++i) out.corners.push_back(ToVec3(&points[i * 3]));
  return out;
}

NavRaycastHit NavMesh::Raycast(const Vec3& from, const Vec3& to) const {
  NavRaycastHit out;
  out.position = from;
  if (Empty() || !IsFinite(to)) return out;
  Vec3 start;
  const dtPolyRef startRef = impl_->FindNearest(from, kSnapExtents, &start);
  if (!startRef) return out;
  dtNavMeshQuery& q = *impl_->query;
  float t = 0.0f;
  std::array<dtPolyRef, kMaxPathPolys> visited{};
  int nvisited = 0;
  Vec3 normal(0.0f);
  if (dtStatusFailed(q.raycast(startRef, Ptr(start), Ptr(to), &impl_->filter, &t, Ptr(normal), visited.data(),
                               &nvisited, kMaxPathPolys))) {
    out.position = start;
    return out;
  }
  out.hit = t <= 1.0f;
  const float along = out.hit ? t : 1.0f;
  out.position = start + (to - start) * along;
  if (nvisited > 0) q.getPolyHeight(visited[nvisited - 1], Ptr(out.position), &out.position.y);
  out.normal = out.hit ? normal : Vec3(0.0f);
  out.distance = glm::length(Vec2(out.position.x - start.x, out.position.z - start.z));
  return out;
}

std::vector<Vec3> NavMesh::Triangles() const {
  std::vector<Vec3> out;
  if (Empty()) return out;
  const dtNavMesh& mesh = *impl_->mesh;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& detail = tile->detailMeshes[i];
      for (int j = 0; j < detail.triCount; ++j) {
        const unsigned char* tri = &tile->detailTris[(detail.triBase + j) * 4];
        for (int k = 0; k < 3; ++k) {
          const float* v = tri[k] < poly.vertCount
                               ? &tile->verts[poly.verts[tri[k]] * 3]
                               : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
          out.push_back(ToVec3(v));
        }
      }
    }
  }
  return out;
}

}  // namespace engine
