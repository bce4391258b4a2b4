// Mesh: vertex and triangle lists, normals, bounds and the procedural primitives.
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

namespace engine {

// The atomic counter gives each caller a different number even when meshes are built on several
// threads. It starts at 1, and id_ takes its value through its default initialiser in the header.
uint64_t Mesh::NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

// id_ and version_ are not in the list, so their default initialisers run: the copy gets a fresh
// id and starts at version 1. A field added to the class later has to be added here and in the
// assignment by hand.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uvs_(other.uvs_),
      triangles_(other.triangles_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    name_ = other.name_;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uvs_ = other.uvs_;
    triangles_ = other.triangles_;
    // Assignment keeps this mesh's own id, so the version has to rise for the holder of a copy
    // keyed by that id to notice the new content.
    Touch();
  }
  return *this;
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  // Matching is by count alone: a list of the same length keeps the old normals and uvs, so a
  // caller that moves vertices has to set or recalculate the normals itself.
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (uvs_.size() != vertices_.size()) uvs_.clear();
  // Triangles that now point past the end would be a fault at draw time; drop them.
  for (int i : triangles_)
    if (i < 0 || static_cast<size_t>(i) >= vertices_.size()) {
      triangles_.clear();
      break;
    }
  Touch();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
  // Checked against the current vertices, so those must be set first; an empty list is accepted
  // and removes the normals.
  if (!normals.empty() && normals.size() != vertices_.size())
    throw std::out_of_range("mesh '" + name_ + "': " + std::to_string(normals.size()) + " normals for " +
                            std::to_string(vertices_.size()) + " vertices");
  normals_ = std::move(normals);
  Touch();
}

void Mesh::SetUvs(std::vector<Vec2> uvs) {
  if (!uvs.empty() && uvs.size() != vertices_.size())
    throw std::out_of_range("mesh '" + name_ + "': " + std::to_string(uvs.size()) + " uvs for " +
                            std::to_string(vertices_.size()) + " vertices");
  uvs_ = std::move(uvs);
  Touch();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
  // Both checks run before the move, so a throw leaves the old triangles and version in place.
  // Seven indices fail here; with four vertices, index 4 fails below.
  if (triangles.size() % 3 != 0)
    throw std::out_of_range("mesh '" + name_ + "': triangle list of " + std::to_string(triangles.size()) +
                            " indices is not whole triples");
  for (int i : triangles)
    if (i < 0 || static_cast<size_t>(i) >= vertices_.size())
      throw std::out_of_range("mesh '" + name_ + "': triangle index " + std::to_string(i) + " outside " +
                              std::to_string(vertices_.size()) + " vertices");
  triangles_ = std::move(triangles);
  Touch();
}

void Mesh::Assign(const std::vector<Vec3>& vertices, const std::vector<Vec3>& normals,
                  const std::vector<int>& triangles) {
  // The incoming lists are checked against each other, not against vertices_, which still holds
  // the old geometry at this point.
  if (!normals.empty() && normals.size() != vertices.size())
    throw std::out_of_range("mesh '" + name_ + "': " + std::to_string(normals.size()) + " normals for " +
                            std::to_string(vertices.size()) + " vertices");
  if (triangles.size() % 3 != 0)
    throw std::out_of_range("mesh '" + name_ + "': triangle list of " + std::to_string(triangles.size()) +
                            " indices is not whole triples");
  for (int i : triangles)
    if (i < 0 || static_cast<size_t>(i) >= vertices.size())
      throw std::out_of_range("mesh '" + name_ + "': triangle index " + std::to_string(i) + " outside " +
                              std::to_string(vertices.size()) + " vertices");
  vertices_.assign(vertices.begin(), vertices.end());
  normals_.assign(normals.begin(), normals.end());
  uvs_.clear();
  triangles_.assign(triangles.begin(), triangles.end());
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uvs_.clear();
  triangles_.clear();
  Touch();
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> sums(vertices_.size(), Vec3(0.0f));
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // Unnormalised cross product: its length is twice the area, which weights the sum.
    const Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sums[a] += n;
    sums[b] += n;
    sums[c] += n;
  }
  for (Vec3& n : sums) {
    const float len = glm::length(n);
    // A sum near zero has no direction to normalise, for example at a vertex that no triangle
    // uses; it gets the up vector instead of a division by zero.
    n = len > 1e-12f ? n / len : Math::kUp;
  }
  normals_ = std::move(sums);
  Touch();
}

Vec3 Mesh::BoundsMin() const {
  if (vertices_.empty()) return Vec3(0.0f);
  Vec3 m = vertices_[0];
  for (const Vec3& v : vertices_) m = glm::min(m, v);
  return m;
}

Vec3 Mesh::BoundsMax() const {
  if (vertices_.empty()) return Vec3(0.0f);
  Vec3 m = vertices_[0];
  for (const Vec3& v : vertices_) m = glm::max(m, v);
  return m;
}

// ---------------------------------------------------------------- primitives

namespace {

// Collects vertices with their normals and orients each triangle to agree with the normals of
// its corners, so every primitive comes out with the same front-face rule whatever order the
// loops below happen to visit corners in.
struct Builder {
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<int> tri;

  // Returns the new vertex's index, which the shape code uses to build triangles. The normal may
  // have any length except zero, since it is normalised here.
  int Add(const Vec3& p, const Vec3& normal, const Vec2& t) {
    v.push_back(p);
    n.push_back(glm::normalize(normal));
    uv.push_back(t);
    return static_cast<int>(v.size()) - 1;
  }
  void Tri(int a, int b, int c) {
    const Vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (glm::length(face) < 1e-10f) return;  // degenerate (a pole): nothing to draw
    // A negative dot product means the corner order faces against the normals, and swapping two
    // corners reverses it. Quad shows this: its corners as listed give a face along +z while its
    // normals are -z, so 0, 1, 2 is stored as 0, 2, 1.
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    tri.insert(tri.end(), {a, b, c});
  }
  // The corners must follow the outline in order, in either direction, because the split runs
  // along the diagonal from a to c.
  void QuadTris(int a, int b, int c, int d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Vertices go in first because the other setters check their counts and indices against them.
  // The lists are moved out, so a builder makes one mesh.
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto m = std::make_shared<Mesh>(name);
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUvs(std::move(uv));
    m->SetTriangles(std::move(tri));
    return m;
  }
};

Vec3 Radial(float angle) { return Vec3(std::sin(angle), 0.0f, std::cos(angle)); }

constexpr float kTau = 2.0f * Math::kPi;

// A ring-by-ring surface of revolution: each row is (radius, height, normal in the radial/up
// plane). Used for spheres and capsules.
void Revolve(Builder& b, const std::vector<Vec3>& rows, int segments) {
  const int first = static_cast<int>(b.v.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    // sin(pi) is not quite 0 in floats: snap the poles so their slivers are dropped as degenerate.
    const float radius = std::abs(rows[r].x) < 1e-5f ? 0.0f : rows[r].x, y = rows[r].y;
    // Each row has one vertex more than segments: the last sits where the first does but has u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 dir = Radial(a);
      const float ny = rows[r].z;
      // The row gives only the upward part of a unit normal; the radial part follows from
      // Pythagoras, so 0.6 up gives 0.8 outward. The max keeps rounding from putting a tiny
      // negative under the root.
      const float nr = std::sqrt(std::max(0.0f, 1.0f - ny * ny));
      Vec3 normal = dir * nr + Vec3(0, ny, 0);
      b.Add(dir * radius + Vec3(0, y, 0), normal,
            Vec2(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / (rows.size() - 1)));
    }
  }
  const int stride = segments + 1;
  for (size_t r = 0; r + 1 < rows.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      const int a = first + static_cast<int>(r) * stride + s;
      // At a pole two corners coincide, so Tri drops one of the quad's triangles. The default
      // sphere keeps 16 * (2 * 10 - 2) = 288 triangles.
      b.QuadTris(a, a + 1, a + 1 + stride, a + stride);
    }
}

void Disc(Builder& b, float y, float radius, int segments, bool up) {
  const Vec3 normal(0, up ? 1.0f : -1.0f, 0);
  // The disc has its own vertices, even where it meets a side wall, so its flat normal stays
  // separate and the rim reads as a hard edge.
  const int centre = b.Add(Vec3(0, y, 0), normal, Vec2(0.5f));
  const int first = static_cast<int>(b.v.size());
  for (int s = 0; s <= segments; ++s) {
    const Vec3 d = Radial(kTau * static_cast<float>(s) / segments);
    b.Add(d * radius + Vec3(0, y, 0), normal, Vec2(0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f));
  }
  for (int s = 0; s < segments; ++s) b.Tri(centre, first + s, first + s + 1);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box() {
  Builder b;
  // Each face: outward normal n and two half-axes u, v with cross(u, v) = n.
  const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const Vec3 faces[6][3] = {{x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x}};
  for (const auto& f : faces) {
    const Vec3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
    const int a = b.Add(c - u - v, f[0], Vec2(0, 0));
    b.Add(c + u - v, f[0], Vec2(1, 0));
    b.Add(c + u + v, f[0], Vec2(1, 1));
    b.Add(c - u + v, f[0], Vec2(0, 1));
    b.QuadTris(a, a + 1, a + 2, a + 3);
  }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  std::vector<Vec3> rows;
  for (int r = 0; r <= rings; ++r) {
    const float theta = Math::kPi * static_cast<float>(r) / rings;
    rows.emplace_back(0.5f * std::sin(theta), 0.5f * std::cos(theta), std::cos(theta));
  }
  Builder b;
  Revolve(b, rows, segments);
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments, int capRings) {
  segments = std::max(3, segments);
  capRings = std::max(1, capRings);
  std::vector<Vec3> rows;
  for (int r = 0; r <= capRings; ++r) {  // top cap, pole to equator, raised by 0.5
    const float theta = 0.5f * Math::kPi * static_cast<float>(r) / capRings;
    rows.emplace_back(0.5f * std::sin(theta), 0.5f + 0.5f * std::cos(theta), std::cos(theta));
  }
  // The equator is repeated at y = -0.5 after the row at 0.5; the quads Revolve puts between these
  // two rows form the straight wall.
  for (int r = 0; r <= capRings; ++r) {  // bottom cap, equator to pole, lowered by 0.5
    const float theta = 0.5f * Math::kPi * (1.0f + static_cast<float>(r) / capRings);
    rows.emplace_back(0.5f * std::sin(theta), -0.5f + 0.5f * std::cos(theta), std::cos(theta));
  }
  Builder b;
  Revolve(b, rows, segments);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
  segments = std::max(3, segments);
  Builder b;
  const int first = static_cast<int>(b.v.size());
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / segments;
    const Vec3 d = Radial(kTau * u);
    b.Add(d * 0.5f + Vec3(0, 1, 0), d, Vec2(u, 1));
    b.Add(d * 0.5f + Vec3(0, -1, 0), d, Vec2(u, 0));
  }
  for (int s = 0; s < segments; ++s) {
    const int a = first + 2 * s;
    b.QuadTris(a, a + 2, a + 3, a + 1);
  }
  Disc(b, 1.0f, 0.5f, segments, true);
  Disc(b, -1.0f, 0.5f, segments, false);
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Cone(int segments) {
  segments = std::max(3, segments);
  Builder b;
  // Side normals lean up by the slope: the side rises 1 over a radius of 0.5.
  const float radius = 0.5f, height = 1.0f;
  for (int s = 0; s < segments; ++s) {
    const float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
    const float um = 0.5f * (u0 + u1);
    const Vec3 d0 = Radial(kTau * u0), d1 = Radial(kTau * u1), dm = Radial(kTau * um);
    // The side runs 0.5 inward for 1 up, so the normal is 1 outward and 0.5 up: their dot product
    // is -0.5 + 0.5 = 0.
    const Vec3 up(0, radius, 0);
    const int a = b.Add(d0 * radius + Vec3(0, -0.5f, 0), d0 * height + up, Vec2(u0, 0));
    const int c = b.Add(d1 * radius + Vec3(0, -0.5f, 0), d1 * height + up, Vec2(u1, 0));
    // Each segment has its own apex vertex, with the normal of the segment's middle, because one
    // shared tip could hold only one normal.
    const int apex = b.Add(Vec3(0, 0.5f, 0), dm * height + up, Vec2(um, 1));
    b.Tri(a, c, apex);
  }
  Disc(b, -0.5f, radius, segments, false);
  return b.Finish("Cone");
}

std::shared_ptr<Mesh> Mesh::Plane() {
  Builder b;
  constexpr int kCells = 10;
  for (int i = 0; i <= kCells; ++i)
    for (int j = 0; j <= kCells; ++j) {
      const float u = static_cast<float>(j) / kCells, v = static_cast<float>(i) / kCells;
      b.Add(Vec3(5.0f - 10.0f * u, 0, 5.0f - 10.0f * v), Math::kUp, Vec2(u, v));
    }
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) {
      // Each row has 11 vertices, so a + 11 is the same column in the next row.
      const int a = i * (kCells + 1) + j;
      b.QuadTris(a, a + 1, a + kCells + 2, a + kCells + 1);
    }
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> Mesh::Quad() {
  Builder b;
  const Vec3 n(0, 0, -1);
  const int a = b.Add(Vec3(-0.5f, -0.5f, 0), n, Vec2(0, 0));
  b.Add(Vec3(0.5f, -0.5f, 0), n, Vec2(1, 0));
  b.Add(Vec3(0.5f, 0.5f, 0), n, Vec2(1, 1));
  b.Add(Vec3(-0.5f, 0.5f, 0), n, Vec2(0, 1));
  b.QuadTris(a, a + 1, a + 2, a + 3);
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
  // The lock is held through the build, so two threads asking for the same name get one mesh.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "Box" || name == "Cube")
    m = Box();
  else if (name == "Sphere")
    m = Sphere();
  else if (name == "Cylinder")
    m = Cylinder();
  else if (name == "Capsule")
    m = Capsule();
  else if (name == "Cone")
    m = Cone();
  else if (name == "Plane")
    m = Plane();
  else if (name == "Quad")
    m = Quad();
  // Stored under the name asked for, so Box and Cube become two separate entries; an unknown name
  // is not stored.
  if (m) cache.emplace(std::string(name), m);
  return m;
}

}  // namespace engine
