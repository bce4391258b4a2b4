// Meshes: primitive shapes (closed, outward facing, unit sized), runtime meshes from vertex and
// triangle lists, recalculated normals and checked index lists.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Signed volume by the divergence theorem: positive only when every triangle faces outward and
// the surface is closed.
float SignedVolume(const Mesh& m) {
  const auto& v = m.Vertices();
  const auto& t = m.Triangles();
  float sum = 0;
  for (size_t i = 0; i < t.size(); i += 3) sum += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]]));
  return sum / 6.0f;
}

struct PrimitiveCase {
  const char* name;
  Vec3 min, max;
  float volume;  // 0: an open surface
};

void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }
class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

constexpr float kPi = Math::kPi;

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Mesh, PrimitiveTest,
    ::testing::Values(PrimitiveCase{"Box", Vec3(-0.5f), Vec3(0.5f), 1.0f},
                      PrimitiveCase{"Sphere", Vec3(-0.5f), Vec3(0.5f), 4.0f / 3.0f * kPi * 0.125f},
                      PrimitiveCase{"Cylinder", Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f),
                                    kPi * 0.25f * 2.0f},
                      PrimitiveCase{"Capsule", Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f),
                                    kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f},
                      PrimitiveCase{"Cone", Vec3(-0.5f), Vec3(0.5f), kPi * 0.25f / 3.0f},
                      PrimitiveCase{"Plane", Vec3(-5, 0, -5), Vec3(5, 0, 5), 0},
                      PrimitiveCase{"Quad", Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrimitiveTest, IsUnitSizedWithUnitNormalsAndOutwardFaces) {
  const PrimitiveCase& c = GetParam();
  auto mesh = Mesh::Primitive(c.name);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Name(), c.name);
  ASSERT_GT(mesh->TriangleCount(), 0);
  ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size());
  ASSERT_EQ(mesh->Uvs().size(), mesh->Vertices().size());

  const Vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(lo[i], c.min[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(hi[i], c.max[i], 1e-4f) << "axis " << i;
  }
  for (const Vec3& n : mesh->Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);

  const auto& v = mesh->Vertices();
  const auto& n = mesh->Normals();
  const auto& t = mesh->Triangles();
  const Vec3 centre = 0.5f * (lo + hi);
  for (size_t i = 0; i < t.size(); i += 3) {
    const Vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
    // The winding rule and the stored normals agree, and both point away from the centre.
    for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(face, n[t[i + k]]), 0.0f) << "triangle " << i / 3;
    const Vec3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
    if (c.volume > 0) {
      EXPECT_GT(glm::dot(face, mid - centre), 0.0f) << "triangle " << i / 3;
    }
  }
  if (c.volume > 0) {
    // Closed and outward: the tessellated volume is close to (and, for round shapes, a little
    // below) the true one.
    EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * 0.06f);
  }
}

TEST(Mesh, FlatPrimitivesFaceTheirDocumentedSide) {
  for (const Vec3& n : Mesh::Primitive("Plane")->Normals()) EXPECT_EQ(n, Vec3(0, 1, 0));
  for (const Vec3& n : Mesh::Primitive("Quad")->Normals()) EXPECT_EQ(n, Vec3(0, 0, -1));
}

TEST(Mesh, CountsOfTheSimplePrimitivesAndOfATessellatedSphere) {
  EXPECT_EQ(Mesh::Box()->VertexCount(), 24);  // four corners per face, so faces stay flat
  EXPECT_EQ(Mesh::Box()->TriangleCount(), 12);
  EXPECT_EQ(Mesh::Quad()->VertexCount(), 4);
  EXPECT_EQ(Mesh::Quad()->TriangleCount(), 2);
  EXPECT_EQ(Mesh::Plane()->VertexCount(), 121);
  EXPECT_EQ(Mesh::Plane()->TriangleCount(), 200);
  // A sphere of s segments and r rings: one triangle per segment at each pole, two elsewhere.
  auto sphere = Mesh::Sphere(8, 4);
  EXPECT_EQ(sphere->TriangleCount(), 2 * 8 + 2 * 8 * (4 - 2));
}

TEST(Mesh, PrimitivesByNameAreSharedAndUnknownNamesGiveNothing) {
  EXPECT_EQ(Mesh::Primitive("Box"), Mesh::Primitive("Box"));
  EXPECT_EQ(Mesh::Primitive("Cube"), Mesh::Primitive("Cube"));
  EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

TEST(Mesh, RecalculatedNormalsOfAFanOnTheFloorPointUp) {
  // Built the way an officer's view cone is: origin, then points left to right along an arc.
  Mesh fan("View Mesh");
  std::vector<Vec3> v{Vec3(0)};
  for (int k = 0; k <= 6; ++k) {
    const float a = (-45.0f + 15.0f * k) * Math::kDeg2Rad;
    v.emplace_back(std::sin(a) * 3, 0, std::cos(a) * 3);
  }
  std::vector<int> tris;
  for (int k = 0; k + 2 < static_cast<int>(v.size()); ++k) tris.insert(tris.end(), {0, k + 1, k + 2});
  fan.SetVertices(v);
  fan.SetTriangles(tris);
  EXPECT_TRUE(fan.Normals().empty());
  fan.RecalculateNormals();
  ASSERT_EQ(fan.Normals().size(), v.size());
  for (const Vec3& n : fan.Normals()) {
    EXPECT_NEAR(n.x, 0, 1e-5f);
    EXPECT_NEAR(n.y, 1, 1e-5f);
    EXPECT_NEAR(n.z, 0, 1e-5f);
  }
}

TEST(Mesh, RecalculatedNormalsOfSharedCornersBlendTheFaces) {
  // A cube of eight shared corners: every corner normal leans out through its own corner (the
  // exact mix depends on how each face was split into triangles).
  auto box = Mesh::Box();
  std::vector<Vec3> corners;
  std::vector<int> tris;
  auto indexOf = [&](const Vec3& p) {
    for (size_t i = 0; i < corners.size(); ++i)
      if (glm::length(corners[i] - p) < 1e-6f) return static_cast<int>(i);
    corners.push_back(p);
    return static_cast<int>(corners.size() - 1);
  };
  for (int i : box->Triangles()) tris.push_back(indexOf(box->Vertices()[i]));
  Mesh shared;
  shared.SetVertices(corners);
  shared.SetTriangles(tris);
  shared.RecalculateNormals();
  ASSERT_EQ(shared.VertexCount(), 8);
  for (int i = 0; i < 8; ++i) {
    const Vec3 n = shared.Normals()[i];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    for (int k = 0; k < 3; ++k) EXPECT_GT(n[k] * corners[i][k], 0.1f) << "corner " << i << " axis " << k;
  }
}

TEST(Mesh, BadIndexListsThrowAndLeaveTheMeshAsItWas) {
  Mesh m("Tri");
  m.SetVertices({Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 0)});
  m.SetTriangles({0, 1, 2});
  const uint64_t version = m.Version();
  EXPECT_THROW(m.SetTriangles({0, 1, 3}), std::out_of_range);
  EXPECT_THROW(m.SetTriangles({0, 1}), std::out_of_range);
  EXPECT_THROW(m.SetTriangles({-1, 0, 1}), std::out_of_range);
  EXPECT_THROW(m.SetNormals({Vec3(0, 1, 0)}), std::out_of_range);
  // Replacing everything at once checks the same, before anything changes.
  const std::vector<Vec3> quad{Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(1, 0, 0)};
  EXPECT_THROW(m.Assign(quad, {}, {0, 1, 4}), std::out_of_range);
  EXPECT_THROW(m.Assign(quad, {}, {0, 1}), std::out_of_range);
  EXPECT_THROW(m.Assign(quad, {Vec3(0, 1, 0)}, {0, 1, 2}), std::out_of_range);
  EXPECT_EQ(m.TriangleCount(), 1);
  EXPECT_EQ(m.VertexCount(), 3);
  EXPECT_EQ(m.Version(), version);
}

TEST(Mesh, AssignReplacesTheGeometryAndDropsTheUvs) {
  auto m = Mesh::Primitive("Quad");
  Mesh fan(*m);
  const uint64_t version = fan.Version();
  const std::vector<Vec3> v{Vec3(0), Vec3(-1, 0, 1), Vec3(0, 0, 1.5f), Vec3(1, 0, 1)};
  fan.Assign(v, std::vector<Vec3>(4, Vec3(0, 1, 0)), {0, 1, 2, 0, 2, 3});
  EXPECT_EQ(fan.Vertices(), v);
  EXPECT_EQ(fan.Normals().size(), 4u);
  EXPECT_TRUE(fan.Uvs().empty());
  EXPECT_EQ(fan.TriangleCount(), 2);
  EXPECT_GT(fan.Version(), version);
  fan.Assign({}, {}, {});
  EXPECT_EQ(fan.VertexCount(), 0);
  EXPECT_EQ(fan.TriangleCount(), 0);
}

TEST(Mesh, ClearAndShrinkingVerticesDropWhatNoLongerFits) {
  Mesh m;
  m.SetVertices({Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 0)});
  m.SetTriangles({0, 1, 2});
  m.RecalculateNormals();
  m.SetVertices({Vec3(0), Vec3(1)});  // the triangle's third corner is gone
  EXPECT_EQ(m.TriangleCount(), 0);
  EXPECT_TRUE(m.Normals().empty());
  m.Clear();
  EXPECT_EQ(m.VertexCount(), 0);
  EXPECT_EQ(m.BoundsMin(), Vec3(0));
}

TEST(Mesh, ACopyIsANewMeshThatCanBeEditedAlone) {
  auto box = Mesh::Primitive("Box");
  Mesh copy(*box);
  EXPECT_NE(copy.Id(), box->Id());
  copy.SetVertices({});
  EXPECT_EQ(box->VertexCount(), 24);
}
