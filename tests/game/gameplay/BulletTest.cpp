// Shots: what each contact does (officer, cat, portal, anything else), the explosion and its end,
// passing a box-wall trigger, and shot portals with and without an exit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/Player.h"

using engine::Vec3;

namespace {

// The two templates differ in whether the shot can hit the cat: this one does, the cat's own
// passes it by.
constexpr const char* kTurretShot = "Prefabs/Cannon/Bullet";
constexpr const char* kCatShot = "Prefabs/Cannon/CatBullet";

// Bundles the scene, its event counts and its log, so that a test can build a fresh one for every
// row of a table.
struct Level : GameplayLevel<HazardEvents> {
  Level() : GameplayLevel(8) {}
  // A shot flying level along +x from x = 0 (gravity off, so it meets things at chest height).
  Bullet& Fire(const char* path, float speed = 8.0f) {
    engine::SceneObject* shot = Bullet::Spawn(level.LevelRoot().GetTransform(), engine::AssetPath{path},
                                              {0, 0.45f, 0}, engine::Quat(1, 0, 0, 0), {speed, 0, 0});
    EXPECT_NE(shot, nullptr);
    // Switched off before the first physics step, so the shot keeps its height of 0.45 all the way
    // to the target.
    shot->GetComponent<engine::Rigidbody>()->useGravity = false;
    return *shot->GetComponent<Bullet>();
  }
  // A static box tagged as given standing at x.
  engine::SceneObject& Block(float x, const std::string& tag, bool trigger = false) {
    engine::SceneObject& o = rt.CreateObject("Block " + tag, level.LevelRoot().GetTransform());
    o.SetTag(tag);
    o.GetTransform().SetPosition({x, 0, 0});
    auto* box = o.AddComponent<engine::BoxCollider>();
    // Raised by half a unit, so a shot at height 0.45 meets the box near its middle.
    box->center = {0, 0.5f, 0};
    // A trigger reports the shot without stopping it; a solid box gives a real collision.
    box->isTrigger = trigger;
    return o;
  }
};

}  // namespace

TEST(BulletTest, ContactRulesByWhatTheShotMeets) {
  struct Case {
    const char* name;
    const char* shot;
    const char* target;  // "cat", "officer" or the tag of a plain box
    // Exploding and vanishing are separate ends, and at most one is set per row. With neither, the
    // shot simply flies on.
    bool explodes;
    bool vanishes;
    int playerShocks;
  };
  const Case cases[] = {
      {"cat's own shot on the cat", kCatShot, "cat", false, false, 0},
      {"turret shot on the cat", kTurretShot, "cat", true, false, 1},
      {"shot on an officer", kCatShot, "officer", true, false, 0},
      {"shot on a wall", kTurretShot, "Untagged", true, false, 0},
      {"shot on a portal's back", kTurretShot, "BulletPortal", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new level per row keeps shots, targets and event counts from carrying over.
    Level l;
    EnemyBase* officer = nullptr;
    Player* cat = nullptr;
    // Held as a string so that the comparisons below look at the text and not at pointers.
    const std::string target = c.target;
    if (target == "cat") {
      cat = l.level.Spawn("Prefabs/Cat/Cat", {2, 0, 0}).GetComponent<Player>();
    } else if (target == "officer") {
      // Turned by 90 degrees to face +x, so the shot comes from behind.
      officer = l.level.Spawn("Prefabs/Police/Police", {2, 0, 0}, 90).GetComponent<EnemyBase>();
    } else {
      l.Block(2, target);
    }
    l.rt.StepFrames(2);
    engine::Ref<Bullet> shot(&l.Fire(c.shot));
    // Looked up while the shot is certain to exist. The wait that follows may run out: 30 frames
    // at 8 units a second are 4 units, which takes a shot that hits nothing well past x = 2.
    engine::Ref<engine::SceneObject> explosion(&shot->GetTransform().Find("Explosion")->Owner());
    // Past the target, or ended on it.
    l.level.StepUntil([&] { return !shot || shot->Exploded(); }, 30);
    EXPECT_EQ(l.events.playerShocks, c.playerShocks);
    if (cat) {
      // One shock and a finished cat go together; the cat's own shot must cause neither.
      EXPECT_EQ(cat->IsFinish(), c.playerShocks > 0);
    }
    if (officer) {
      EXPECT_TRUE(officer->IsDeathPlayer());
    }
    if (c.vanishes) {
      EXPECT_FALSE(shot) << "the portal's back ends the shot within the frame";
      // The shot is gone, so the checks below, which read it, have to be skipped.
      continue;
    }
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Exploded(), c.explodes);
    EXPECT_EQ(explosion->ActiveSelf(), c.explodes);
  }
}

TEST(BulletTest, ExplosionHidesTheShotShowsTheEffectAndEndsItAFifthOfASecondLater) {
  Level l;
  l.Block(2, "Untagged");
  l.rt.StepFrames(2);
  Bullet& shot = l.Fire(kTurretShot, 10.0f);
  engine::Ref<Bullet> ref(&shot);
  // At 10 units a second the box at x = 2 is reached in about 12 frames, well inside the limit of
  // 30.
  ASSERT_TRUE(l.level.StepUntil([&] { return shot.Exploded(); }, 30));
  engine::SceneObject& o = shot.Owner();
  // Only the renderer of the body is switched off, whereas the band's whole object is deactivated.
  // The shot's root stays active, or the explosion beneath it could not be seen.
  EXPECT_FALSE(o.GetTransform().Find("Body")->Owner().GetComponent<engine::MeshRenderer>()->Enabled());
  EXPECT_FALSE(o.GetTransform().Find("Band")->Owner().ActiveSelf());
  EXPECT_TRUE(o.GetTransform().Find("Explosion")->Owner().ActiveSelf());
  // It stays where it burst and takes no further part.
  EXPECT_EQ(glm::length(shot.GetComponent<engine::Rigidbody>()->Velocity()), 0.0f);
  // Without a collider the burst shot cannot start another contact while its effect is still
  // showing.
  EXPECT_FALSE(shot.GetComponent<engine::Collider>()->Enabled());
  const Vec3 at = o.GetTransform().Position();
  // A fifth of a second is 12 frames, so the shot must still be there after 9 and be gone after 9
  // + 5 = 14.
  l.rt.StepFrames(9);
  ASSERT_TRUE(ref);
  EXPECT_NEAR(glm::length(o.GetTransform().Position() - at), 0.0f, 1e-4f);
  l.rt.StepFrames(5);
  EXPECT_FALSE(ref);
}

TEST(BulletTest, ShotPassingABoxWallTriggerOpensTheWallsAndFliesOn) {
  Level l;
  l.Block(2, "BulletCanPass", /*trigger=*/true);
  l.rt.StepFrames(2);
  Bullet& shot = l.Fire(kTurretShot, 10.0f);
  // Reaching x = 3 means the shot has crossed the volume at x = 2; 30 frames allow it 5 units of
  // flight.
  ASSERT_TRUE(l.level.StepUntil([&] { return shot.GetTransform().Position().x > 3.0f; }, 30));
  // The opening of the walls is seen as one eatFoods event, raised once for the whole passage.
  EXPECT_EQ(l.events.eatFoods, 1);
  EXPECT_FALSE(shot.Exploded());
}

TEST(BulletTest, PortalRelaysAShotOutOfItsExitAndWarnsOnceWithoutOne) {
  for (const bool withExit : {true, false}) {
    SCOPED_TRACE(withExit ? "with an exit" : "without an exit");
    Level l;
    // A trigger volume at x = 2 in front of a swallowing back at x = 3; the exit at (-4, 0.45, 4),
    // turned to face -z.
    nlohmann::json portal = {
        {"name", "Portal"},
        {"components",
         {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 0.5, 0}}},
          {{"type", "BulletTeleport"},
           {"bullet", kCatShot},
           {"TeleportExit", withExit ? nlohmann::json{{"ref", 2}} : nlohmann::json(nullptr)}}}},
        {"children",
         {{{"id", 2}, {"name", "Exit"}, {"position", {-6, 0.45, 4}}, {"rotation", {0, 180, 0}}}}}};
    // TeleportExit refers to the child by its id, 2. The child's position is relative to the
    // portal, so with the portal spawned at x = 2 the exit's -6 comes out at -4.
    l.rt.GetResources().Register("Tests/Portal", {{"objects", {portal}}});
    engine::SceneObject& p = l.level.Spawn("Tests/Portal", {2, 0, 0});
    l.Block(3, "BulletPortal");
    l.rt.StepFrames(2);
    engine::Ref<Bullet> entering(&l.Fire(kTurretShot));
    // Twenty frames at 8 units a second are about 2.7 units, enough to cross the trigger and then
    // run into the box behind it.
    l.rt.StepFrames(20);
    EXPECT_FALSE(entering) << "the entering shot ends at the portal's back";
    engine::Transform* exit = p.GetTransform().Find("Exit");
    Bullet* relayed = nullptr;
    // The entering shot no longer exists, so any shot found here was made by the portal.
    for (Bullet* b : l.rt.FindObjectsOfType<Bullet>()) relayed = b;
    if (withExit) {
      ASSERT_NE(relayed, nullptr);
      EXPECT_EQ(relayed->GetTransform().Parent(), exit);
      // The portal makes its shot from its own bullet template, here the cat's. A turret shot that
      // went in therefore comes out harmless to the cat.
      EXPECT_FALSE(relayed->CanHitPlayer());
      // Made one unit along +x from the exit, flying along the exit's forward (-z).
      EXPECT_GT(relayed->GetTransform().Position().x, -3.5f);
      // The exit stands at (-4, 0.45, 4), so the new shot starts near x = -3, above the bound of
      // -3.5, and its z falls from 4 as it flies.
      EXPECT_LT(relayed->GetTransform().Position().z, 4.0f);
      EXPECT_EQ(l.log.Count(engine::LogLevel::Warning), 0);
    } else {
      EXPECT_EQ(relayed, nullptr);
      // One passing shot gives one warning; the shot is still swallowed, but nothing comes out.
      EXPECT_EQ(l.log.Count(engine::LogLevel::Warning), 1);
      EXPECT_TRUE(l.log.Contains(engine::LogLevel::Warning, "BulletTeleport 'Portal' has no TeleportExit"));
    }
  }
}

TEST(BulletTest, MissingShotTemplateIsWarnedAboutAndNothingIsFired) {
  Level l;
  // A missing template is an ordinary outcome for Spawn: it returns null, and callers must check
  // for that before using the shot.
  EXPECT_EQ(Bullet::Spawn(l.level.LevelRoot().GetTransform(), engine::AssetPath{"Prefabs/Cannon/Nothing"},
                          {0, 0, 0}, engine::Quat(1, 0, 0, 0), {1, 0, 0}),
            nullptr);
  EXPECT_TRUE(l.log.Contains(engine::LogLevel::Warning, "has no shot template 'Prefabs/Cannon/Nothing'"));
}
