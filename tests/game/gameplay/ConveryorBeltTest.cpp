// Conveyor belts: the push along each world axis, which colliders the belt takes from the cat (its
// body alone), a pet and an officer, leaving, and the scrolling, tiled surface.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/ConveryorBelt.h"
#include "game/gameplay/Player.h"

using engine::Vec3;

namespace {

struct Level : GameplayLevel<HazardEvents> {
  // A belt of `length` cells along z pushing `direction`.
  ConveryorBelt& Belt(const Vec3& at, const char* direction, float length = 1.0f) {
    const std::string path = std::string("Tests/Belt") + direction + std::to_string(static_cast<int>(length));
    level.RegisterVariant("Prefabs/Props/ConveryorBelt", path, [&](nlohmann::json& root) {
      root["scale"] = {1, 1, length};
      for (auto& c : root["components"])
        if (c["type"] == "ConveryorBelt") c["direction"] = direction;
    });
    return *level.Spawn(path, at).GetComponent<ConveryorBelt>();
  }
};

}  // namespace

TEST(ConveryorBeltTest, BeltCarriesTheStandingCatAlongItsWorldAxis) {
  struct Case {
    const char* direction;
    Vec3 axis;
  };
  const Case cases[] = {{"Up", {0, 0, 1}}, {"Down", {0, 0, -1}}, {"Left", {-1, 0, 0}}, {"Right", {1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    Level l;
    ConveryorBelt& belt = l.Belt({0, 0, 0}, c.direction);
    EXPECT_EQ(belt.VectorDir(), c.axis);
    Player& cat = *l.level.Spawn("Prefabs/Cat/Cat", {0, 0, 0}).GetComponent<Player>();
    l.rt.StepFrames(12);
    const Vec3 moved = cat.GetTransform().Position();
    EXPECT_GT(glm::dot(moved, c.axis), 0.5f);
    EXPECT_NEAR(glm::length(moved - c.axis * glm::dot(moved, c.axis)), 0.0f, 0.05f);
  }
}

TEST(ConveryorBeltTest, CatIsTakenThroughItsBodyAloneAndPushedAsHardAsAnyBody) {
  Level l;
  ConveryorBelt& belt = l.Belt({0, 0, 0}, "Up", 5.0f);
  Player& cat = *l.level.Spawn("Prefabs/Cat/Cat", {0, 0, -1.5f}).GetComponent<Player>();
  ASSERT_TRUE(l.level.StepUntil([&] { return !belt.Targets().empty(); }, 10));
  l.rt.StepFrames(2);
  // Its coin reach and its sight marker touch no belt: one entry, the body's.
  ASSERT_EQ(belt.Targets().size(), 1u);
  EXPECT_EQ(belt.Targets().front().Get(), cat.rb.Get());
  // Five fixed steps of 0.02 s at 3 units per second (the cat's own velocity is reset to 0 by the
  // released stick every frame).
  const float z0 = cat.GetTransform().Position().z;
  l.rt.StepFrames(6);
  EXPECT_NEAR(cat.GetTransform().Position().z - z0, 5 * 3 * 0.02f, 0.03f);

  // Walking off takes the entry away.
  l.level.SetStick(1, 0);
  ASSERT_TRUE(l.level.StepUntil([&] { return cat.GetTransform().Position().x > 1.5f; }, 60));
  EXPECT_TRUE(belt.Targets().empty());
}

TEST(ConveryorBeltTest, PetIsTakenOnlyThroughItsLayerZeroBodyAndAnOfficerThroughItsCollider) {
  Level l;
  ConveryorBelt& petBelt = l.Belt({-3, 0, 0}, "Up");
  ConveryorBelt& officerBelt = l.Belt({3, 0, 0}, "Up");
  l.level.Spawn("Prefabs/Pet/Pet", {-3, 0, 0});
  l.level.Spawn("Prefabs/Police/Police", {3, 0, 0});
  l.rt.StepFrames(3);
  EXPECT_EQ(petBelt.Targets().size(), 1u);
  EXPECT_EQ(officerBelt.Targets().size(), 1u);
  EXPECT_TRUE(l.log.Contains("va cham"));
  EXPECT_TRUE(l.log.Contains("other Pet"));
}

TEST(ConveryorBeltTest, SurfaceIsTiledToTheBeltsLengthAndScrollsEachPhysicsStep) {
  Level l;
  ConveryorBelt& belt = l.Belt({0, 0, 0}, "Up", 3.0f);
  engine::MeshRenderer& surface =
      *belt.GetTransform().Find("Surface")->Owner().GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(surface.GetMaterial().MainTextureScale(), engine::Vec2(1.0f, 3.0f));
  l.rt.StepFrames(6);  // five fixed steps
  EXPECT_NEAR(surface.GetMaterial().MainTextureOffset().y, -5 * 1.2f * 0.02f, 1e-4f);
  EXPECT_EQ(surface.GetMaterial().MainTextureOffset().x, 0.0f);
}
