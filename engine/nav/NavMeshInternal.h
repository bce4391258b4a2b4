// NavMeshInternal: the Detour objects behind a NavMesh, shared by the navigation module's sources only.
#pragma once

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <memory>

#include "engine/nav/NavMesh.h"

namespace engine {

namespace nav_detail {
struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct NavQueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

inline const float* Ptr(const Vec3& v) { return &v.x; }
inline float* Ptr(Vec3& v) { return &v.x; }
inline Vec3 ToVec3(const float* p) { return {p[0], p[1], p[2]}; }
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace nav_detail

struct NavMesh::Impl {
  std::unique_ptr<dtNavMesh, nav_detail::NavMeshDeleter> mesh;
  // One query object per mesh: queries run on the main thread one after another.
  std::unique_ptr<dtNavMeshQuery, nav_detail::NavQueryDeleter> query;
  dtQueryFilter filter;

  // The polygon nearest `point` within the half extents (0 when none), and the nearest point on it.
  dtPolyRef FindNearest(const Vec3& point, const Vec3& halfExtents, Vec3* nearest) const {
    if (!query || !nav_detail::IsFinite(point)) return 0;
    dtPolyRef ref = 0;
    Vec3 found = point;
    if (dtStatusFailed(query->findNearestPoly(nav_detail::Ptr(point), nav_detail::Ptr(halfExtents), &filter,
                                              &ref, nav_detail::Ptr(found))))
      return 0;
    if (!ref) return 0;
    // Detour picks among the polygons whose bounds touch the box; the point itself must lie in it.
    const Vec3 d = glm::abs(found - point);
    if (d.x > halfExtents.x || d.y > halfExtents.y || d.z > halfExtents.z) return 0;
    if (nearest) *nearest = found;
    return ref;
  }
};

}  // namespace engine
