// Baked navigation meshes: a saved mesh loads back and answers as the built one does, only under
// the key of the boxes and settings it was built from; a surface loads its scene's baked mesh when
// the key matches and builds its own when the level has changed or nothing was baked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "NavTestLevel.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"

using namespace engine;
using namespace navtest;

namespace {

void ExpectSamePaths(const NavMesh& a, const NavMesh& b) {
  for (const auto& [from, to] : {std::pair{kStart, kEnd}, std::pair{kEnd, kStart}}) {
    const NavPath pa = a.FindPath(from, to), pb = b.FindPath(from, to);
    EXPECT_EQ(pa.corners, pb.corners);
    EXPECT_EQ(pa.complete, pb.complete);
  }
  EXPECT_EQ(a.Triangles(), b.Triangles());
}

TEST(NavMeshBake, ASavedMeshLoadsBackOnlyUnderItsKey) {
  const auto built = NavMesh::Build(LBoxes());
  const uint64_t key = NavMesh::InputKey(LBoxes());
  const std::vector<unsigned char> bytes = built->Save(key);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(NavMesh::BakedSize(bytes.data(), bytes.size()), bytes.size());

  const auto loaded = NavMesh::Load(bytes.data(), bytes.size(), key);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->Stats().baked);
  EXPECT_EQ(loaded->Stats().polygons, built->Stats().polygons);
  ExpectSamePaths(*built, *loaded);

  // Another key, cut or damaged bytes: no mesh.
  EXPECT_EQ(NavMesh::Load(bytes.data(), bytes.size(), key + 1), nullptr);
  EXPECT_EQ(NavMesh::Load(bytes.data(), bytes.size() / 2, key), nullptr);
  std::vector<unsigned char> damaged = bytes;
  damaged[0] ^= 0xFF;
  EXPECT_EQ(NavMesh::Load(damaged.data(), damaged.size(), key), nullptr);
  // An empty mesh saves nothing.
  LogCapture quiet;
  EXPECT_TRUE(NavMesh::Build({})->Save(key).empty());
}

TEST(NavMeshBake, TheKeyFollowsEveryBoxAndTheSettings) {
  const std::vector<NavBox> boxes = LBoxes();
  const uint64_t key = NavMesh::InputKey(boxes);
  EXPECT_EQ(NavMesh::InputKey(LBoxes()), key);
  std::vector<NavBox> moved = boxes;
  moved.back().center.x += 0.001f;
  EXPECT_NE(NavMesh::InputKey(moved), key);
  std::vector<NavBox> fewer(boxes.begin(), boxes.end() - 1);
  EXPECT_NE(NavMesh::InputKey(fewer), key);
  NavBuildSettings wider;
  wider.agentRadius = 0.5f;
  EXPECT_NE(NavMesh::InputKey(boxes, wider), key);
}

class NavMeshSurfaceBake : public ::testing::Test {
 protected:
  // A folder of its own per test: ctest runs them side by side.
  std::filesystem::path assets =
      std::filesystem::path(::testing::TempDir()) /
      ("tiptoe_nav_bake_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override {
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets / "Scenes");
  }
  void TearDown() override { std::filesystem::remove_all(assets); }

  RuntimeOptions Options() const {
    RuntimeOptions o;
    o.assetsDir = assets.string();
    return o;
  }
  // The corridor in a scene named "Corridor", built at its first frame; moveBlock shifts its block.
  std::shared_ptr<const NavMesh> Play(uint64_t* key = nullptr, bool moveBlock = false) {
    Runtime rt(Options());
    rt.SetActiveScene(rt.CreateScene("Corridor"));
    Level level(rt);
    if (moveBlock) level.root->GetTransform().Find("Block")->Translate({0.5f, 0, 0});
    rt.Step();
    if (key) *key = level.surface->LastInputKey();
    return level.surface->Mesh();
  }
};

TEST_F(NavMeshSurfaceBake, ASceneLoadsItsBakedMeshWhileTheLevelIsUnchanged) {
  uint64_t key = 0;
  const auto built = Play(&key);
  ASSERT_NE(built, nullptr);
  EXPECT_FALSE(built->Stats().baked);  // nothing baked yet
  {
    const std::vector<unsigned char> bytes = built->Save(key);
    std::ofstream out(NavMeshSurface::BakedPath(assets.string(), "Corridor"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const auto loaded = Play();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->Stats().baked);
  ExpectSamePaths(*built, *loaded);

  // The level changed since the bake: the baked mesh is not for it, so the surface builds its own.
  const auto rebuilt = Play(nullptr, true);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_FALSE(rebuilt->Stats().baked);

  NavMeshSurface::SetBakedMeshesUsed(false);
  EXPECT_FALSE(Play()->Stats().baked);
  NavMeshSurface::SetBakedMeshesUsed(true);
}

// The build bakes its levels into its generated folder, the second assets root; a scene finds its
// mesh there as well.
TEST_F(NavMeshSurfaceBake, ABakeInTheGeneratedFolderIsFound) {
  uint64_t key = 0;
  const auto built = Play(&key);
  ASSERT_NE(built, nullptr);
  const std::filesystem::path generated = assets / "generated";
  std::filesystem::create_directories(generated / "Scenes");
  {
    const std::vector<unsigned char> bytes = built->Save(key);
    std::ofstream out(NavMeshSurface::BakedPath(generated.string(), "Corridor"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  RuntimeOptions o = Options();
  o.generatedDir = generated.string();
  Runtime rt(o);
  rt.SetActiveScene(rt.CreateScene("Corridor"));
  Level level(rt);
  rt.Step();
  ASSERT_NE(level.surface->Mesh(), nullptr);
  EXPECT_TRUE(level.surface->Mesh()->Stats().baked);
}

TEST_F(NavMeshSurfaceBake, ADamagedBakedFileIsIgnored) {
  std::ofstream(NavMeshSurface::BakedPath(assets.string(), "Corridor"), std::ios::binary) << "not a mesh";
  const auto mesh = Play();
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->Stats().baked);
  EXPECT_FALSE(mesh->Empty());
}

}  // namespace
