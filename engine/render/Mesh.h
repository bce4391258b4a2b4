// Mesh: triangle geometry kept on the CPU (so headless runs and tests can read it), with the
// procedural primitives the game's low-poly look is built from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangles are index triples whose front face is clockwise seen from outside, so that
// normalize(cross(b - a, c - a)) points out of the surface (the left-handed convention the
// game's own meshes use, e.g. the view-cone fan).
class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}
  // A copy is a new mesh (its own id), so it can be edited without touching the original.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  const std::vector<Vec2>& Uvs() const { return uvs_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Setting the vertices drops normals and uvs whose count no longer matches.
  void SetVertices(std::vector<Vec3> vertices);
  void SetNormals(std::vector<Vec3> normals);
  void SetUvs(std::vector<Vec2> uvs);
  // Indices must be whole triples within the vertex list; a bad list throws std::out_of_range
  // and leaves the mesh unchanged.
  void SetTriangles(std::vector<int> triangles);
  void Clear();
  // Replaces vertices, normals (empty or one per vertex) and triangles at once, copying into the
  // mesh's own storage: a mesh rebuilt every frame (a view cone) allocates nothing once it has
  // grown. Bad normals or indices throw std::out_of_range and leave the mesh unchanged; uvs go.
  void Assign(const std::vector<Vec3>& vertices, const std::vector<Vec3>& normals,
              const std::vector<int>& triangles);
  // Vertex normals as the normalised sum of the area-weighted normals of the triangles sharing
  // the vertex (shared vertices read smooth, split vertices flat).
  void RecalculateNormals();

  // Axis-aligned bounds of the vertices (both zero for an empty mesh).
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;

  // Bumped on every change, so a GPU copy knows when to upload again.
  uint64_t Version() const { return version_; }
  // Unique for the life of the process; lets the renderer key its GPU copies.
  uint64_t Id() const { return id_; }

  // --- Primitives, unit sized and centred on the origin ---
  // Cube of side 1.
  static std::shared_ptr<Mesh> Box();
  // Diameter 1.
  static std::shared_ptr<Mesh> Sphere(int segments = 16, int rings = 10);
  // Diameter 1, height 2 (y from -1 to 1).
  static std::shared_ptr<Mesh> Cylinder(int segments = 16);
  // Diameter 1, height 2 including the hemispherical caps.
  static std::shared_ptr<Mesh> Capsule(int segments = 16, int capRings = 4);
  // Base diameter 1 at y = -0.5, apex at y = 0.5.
  static std::shared_ptr<Mesh> Cone(int segments = 16);
  // 10 x 10 on the XZ plane, facing +y.
  static std::shared_ptr<Mesh> Plane();
  // 1 x 1 on the XY plane, facing -z (toward a camera that looks along +z).
  static std::shared_ptr<Mesh> Quad();
  // A primitive by its file name ("Box", "Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Plane",
  // "Quad"), shared between every user: copy it before editing. nullptr for an unknown name.
  static std::shared_ptr<Mesh> Primitive(std::string_view name);

 private:
  void Touch() { ++version_; }
  std::string name_;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<int> triangles_;
  uint64_t version_ = 1;
  uint64_t id_ = NextId();
  static uint64_t NextId();
};

}  // namespace engine
