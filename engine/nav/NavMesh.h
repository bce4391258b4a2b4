// NavMesh: a walkable surface built from boxes (floors to walk on, obstacles that carve), with the
// queries agents and game code ask of it: nearest point, path, ray along the surface.
//
// Built with Recast and queried with Detour; neither library shows through this header. The input is
// a plain list of boxes, so the level compiler and tests can build a mesh without any scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavArea {
  Walkable,  // its upward faces are floor; its sides and underside are solid
  Obstacle,  // carves the floor it stands on (and anything below within an agent's height)
};

// One box of the level: its corners are transform * (center ± size / 2).
struct NavBox {
  Mat4 transform{1.0f};  // the box's local-to-world matrix (its object's world matrix)
  Vec3 center{0.0f};     // in the box's local space
  Vec3 size{1.0f};       // full edge lengths in the box's local space
  NavArea area = NavArea::Walkable;
};

// The agent the mesh is built for and the resolution of the build.
struct NavBuildSettings {
  float agentRadius = 0.3f;  // clearance kept from walls and edges (rounded up to whole cells)
  float agentHeight = 2.0f;  // floor under a ceiling lower than this is not walkable
  float agentClimb = 0.3f;   // largest step between floors that still connects them
  float agentSlope = 45.0f;  // steepest walkable face, degrees
  // Resolution of the voxel grid, across and up. Powers of two keep a level's half-unit cell edges on
  // grid lines and floors at whole heights exact in float arithmetic, so agents stand exactly on a
  // floor at y = 0. An eighth of a unit is fine enough for one-unit corridors; a build costs with the
  // square of the resolution (bench/nav.cpp measures a 30 x 30 level).
  float cellSize = 1.0f / 8.0f;
  float cellHeight = 1.0f / 16.0f;
  float minIslandArea = 0.25f;  // walkable islands smaller than this (square units) are dropped
};

// A walk from start to end as its straight-line corners.
struct NavPath {
  std::vector<Vec3> corners;  // start first; empty when there is no path at all
  // False when the end cannot be reached: the corners then lead to the reachable point nearest it.
  bool complete = false;
  float Length() const;
};

struct NavRaycastHit {
  bool hit = false;       // an edge of the mesh stopped the ray before its end
  Vec3 position{0.0f};    // where the ray stopped (its end when nothing was hit)
  Vec3 normal{0.0f};      // the edge's normal at the hit, zero without a hit
  float distance = 0.0f;  // horizontal distance walked from the start
};

struct NavMeshStats {
  int polygons = 0;
  int vertices = 0;
  double buildMilliseconds = 0.0;  // building, or loading a baked mesh
  bool baked = false;              // loaded from baked data rather than built
  Vec3 boundsMin{0.0f};
  Vec3 boundsMax{0.0f};
};

class NavMesh {
 public:
  // How far (half extents) a point may be from the mesh and still be taken to it.
  static constexpr Vec3 kSnapExtents{2.0f, 2.0f, 2.0f};

  // Builds a mesh. Never null: when nothing is walkable the mesh is empty (every query finds
  // nothing) and one warning names `name`.
  static std::shared_ptr<NavMesh> Build(const std::vector<NavBox>& boxes,
                                        const NavBuildSettings& settings = {},
                                        std::string_view name = "navigation mesh");

  // What a build is made from, as one number: a baked mesh stands for a build only when its key
  // equals the key of the boxes and settings the build would be given.
  static uint64_t InputKey(const std::vector<NavBox>& boxes, const NavBuildSettings& settings = {});
  // The built mesh as bytes, under its input key, for a file of baked meshes (empty for an empty
  // mesh); Load reads it back, or gives null when the bytes are not a mesh under that key.
  std::vector<unsigned char> Save(uint64_t key) const;
  static std::shared_ptr<NavMesh> Load(const unsigned char* bytes, size_t size, uint64_t key,
                                       const NavBuildSettings& settings = {});
  // The length of the saved mesh at the start of `bytes` (0 when they do not start with one).
  static size_t BakedSize(const unsigned char* bytes, size_t size);

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  bool Empty() const;
  const NavBuildSettings& Settings() const { return settings_; }
  const NavMeshStats& Stats() const { return stats_; }

  // The point of the mesh nearest `point` within the half extents; none when no polygon is that near.
  std::optional<Vec3> NearestPoint(const Vec3& point, const Vec3& halfExtents = kSnapExtents) const;
  // A path between the mesh points nearest `from` and `to` (empty when either has none near).
  NavPath FindPath(const Vec3& from, const Vec3& to) const;
  // Walks a straight line over the surface from the mesh point nearest `from` toward `to`.
  NavRaycastHit Raycast(const Vec3& from, const Vec3& to) const;
  // The triangles of the walkable surface, three corners each (for drawing and checks).
  std::vector<Vec3> Triangles() const;

  // The Detour objects behind the mesh (engine/nav internals only: see NavMeshInternal.h).
  struct Impl;
  Impl& Internal() const { return *impl_; }

 private:
  NavMesh();
  std::unique_ptr<Impl> impl_;
  NavBuildSettings settings_;
  NavMeshStats stats_;
};

}  // namespace engine
