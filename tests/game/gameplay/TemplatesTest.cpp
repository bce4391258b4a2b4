// The level templates: each loads, and carries what the level objects rely on (names, tags, layers,
// one model per skin or pet look, one trail per trail id, the cone as the officer's first child).
#include <gtest/gtest.h>

#include <string>

#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Princes.h"

namespace {

// Spawns the level templates and checks what other code finds by name, tag, layer or child order,
// so that an edit to a template fails here rather than as odd behaviour in a level. One test loads
// a list of templates and watches the log; the other two look inside the cat, the pet, the officer
// and the safe area.
class TemplatesTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the log exists before the runtime
  // starts and outlives it, and `level` needs `rt` to be built first.
  engine::LogCapture log;
  engine::Runtime rt{GameplayTestScene::Options()};
  GameplayTestScene level{rt};
};

TEST_F(TemplatesTest, EveryGameplayTemplateLoadsWithoutAWarning) {
  for (const char* path :
       {"Prefabs/Cat/Cat", "Prefabs/Pet/Pet", "Prefabs/Police/Police", "Prefabs/Level/Floor",
        "Prefabs/Level/Wall", "Prefabs/Pickups/TriggerWallBox", "Prefabs/Pickups/SafeArea",
        "Prefabs/Pickups/TargetFinish", "Prefabs/Pickups/BlockDoor", "Prefabs/Pickups/CatFood",
        "Prefabs/Pickups/HiddingBox", "Prefabs/Pickups/CoinBonus", "Prefabs/Pickups/TreasureBonus"}) {
    // Emptied for each template, so a message is blamed on the path that caused it.
    log.Clear();
    EXPECT_NO_THROW(level.Spawn(path, {0, 0, 0})) << path;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << path;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << path;
  }
}

TEST_F(TemplatesTest, CatCarriesTheNamesAndSlotsTheLevelObjectsRelyOn) {
  engine::SceneObject& cat = level.Spawn("Prefabs/Cat/Cat", {0, 0, 0});
  const Player& player = *cat.GetComponent<Player>();
  // Pets compare collider names when touched, so renaming the root would stop it from freeing
  // them.
  EXPECT_EQ(cat.Name(), "Pet");
  EXPECT_EQ(cat.Tag(), "Player");
  EXPECT_EQ(cat.Layer(), 12);
  EXPECT_TRUE(player.rb);
  for (const char* child : {"Target", "CoinCollect"}) {
    engine::Transform* t = cat.GetTransform().Find(child);
    ASSERT_NE(t, nullptr) << child;
    EXPECT_EQ(t->Owner().Tag(), "Player");
    EXPECT_TRUE(t->Owner().GetComponent<engine::Collider>()->isTrigger);
    // The child triggers must belong to the root's body, not to bodies of their own.
    EXPECT_EQ(t->Owner().GetComponent<engine::Collider>()->AttachedRigidbody(), player.rb.Get());
  }
  EXPECT_EQ(player.Target()->Layer(), 10);
  EXPECT_EQ(player.Trails().size(), 8u);
  EXPECT_FALSE(player.PlantModel()->ActiveSelf());
  EXPECT_FALSE(player.CannonModel()->ActiveSelf());
  int skins = 0;
  // Direct children of "Models" are counted as skins, so adding one means raising the total below.
  for (engine::Transform* t : cat.GetTransform().Find("Models")->Children()) {
    EXPECT_NE(t->Owner().GetComponent<engine::Animator>(), nullptr);
    ++skins;
  }
  EXPECT_EQ(skins, 28);
}

TEST_F(TemplatesTest, PetAndOfficerCarryTheirMarkersAndCone) {
  engine::SceneObject& pet = level.Spawn("Prefabs/Pet/Pet", {0, 0, 0});
  const Princes& princes = *pet.GetComponent<Princes>();
  EXPECT_EQ(pet.Tag(), "PetRescue");
  EXPECT_EQ(pet.Layer(), 0);
  EXPECT_EQ(princes.Marker()->Tag(), "PetRescue");
  EXPECT_EQ(princes.Marker()->Layer(), 10);
  EXPECT_TRUE(princes.Cage()->ActiveSelf());
  // It must be solid: a trigger would not produce the collision callback through which a bump
  // frees the pet.
  EXPECT_FALSE(pet.GetComponent<engine::Collider>()->isTrigger);

  engine::SceneObject& officer = level.Spawn("Prefabs/Police/Police", {2, 0, 0});
  EXPECT_EQ(officer.Tag(), "Police");
  // The cone is reached by index, so its place among the children matters.
  EXPECT_NE(officer.GetTransform().GetChild(0).Owner().GetComponent<FieldOfView>(), nullptr);
  EXPECT_TRUE(officer.GetComponent<EnemyBase>()->Anim());
  EXPECT_TRUE(officer.GetComponent<EnemyBase>()->Agent());

  engine::SceneObject& safe = level.Spawn("Prefabs/Pickups/SafeArea", {4, 0, 0});
  EXPECT_EQ(safe.Name(), "SafeArea");
  EXPECT_EQ(safe.Layer(), 31);
}

}  // namespace
