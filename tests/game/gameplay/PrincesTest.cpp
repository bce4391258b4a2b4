// Rescued pets: freed by the cat's touch (by collider name), counted, following on the ground,
// teleports, electric shocks and the end of the level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameplayEvents.h"
#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Princes.h"

using engine::Vec3;
using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

// Puts a cat and pets into a scene and drives them in three ways: by calling their physics
// callbacks directly, by sending events through EventDispatcher, or by holding the stick and
// stepping frames. Most tests begin with a touch, since OnCollisionEnter with one of the cat's
// colliders is what turns a caged pet into a follower and gives it its target. Results are read
// from the pet's own state, from the cat's rescue count and from the counts gathered in `events`.
// Tests of faulty setup also read `log`.
class PrincesTest : public GameplaySceneTest<GameplayEvents> {
 protected:
  PrincesTest() : GameplaySceneTest(0) {}

  // The first two walls run the full -7 to 7 and so take in the corners; the side walls stop at -6
  // and 6 so that no corner is walled twice.
  void Room() {
    level.AddFloor(-6, -6, 6, 6);
    level.AddWall(-7, -7, 7, -7);
    level.AddWall(-7, 7, 7, 7);
    level.AddWall(-7, -6, -7, 6);
    level.AddWall(7, -6, 7, 6);
  }
  Player& Cat(const Vec3& at = {0, 0, 0}) {
    return *level.Spawn("Prefabs/Cat/Cat", at).GetComponent<Player>();
  }
  // Sets the look straight after spawning, before any frame runs. The reference points into the
  // scene, so it is dead once the pet's owner is destroyed.
  Princes& Pet(const Vec3& at, int id = 1) {
    Princes& pet = *level.Spawn("Prefabs/Pet/Pet", at).GetComponent<Princes>();
    pet.SetupPet(id);
    return pet;
  }
  // "Pet" is the name of the cat's root object, so that collider is taken from the cat itself.
  // Other names are looked up below the root and dereferenced at once, so the child must exist
  // before this is called.
  static engine::Collider& CatCollider(Player& cat, const std::string& name) {
    if (name == "Pet") return *cat.GetComponent<engine::Collider>();
    return *cat.GetTransform().Find(name)->Owner().GetComponent<engine::Collider>();
  }
};

TEST_F(PrincesTest, SetupPetShowsTheLookOfItsId) {
  Princes& pet = Pet({3, 0, 0}, 4);
  EXPECT_EQ(pet.idpet, 4);
  ASSERT_TRUE(pet.DogModel());
  EXPECT_TRUE(pet.DogModel()->ActiveSelf());
  EXPECT_EQ(pet.DogModel()->Name(), "Look 4");
  EXPECT_TRUE(pet.Anim());
  // An id with no look is a scene fault: a warning, and the pet keeps what it showed.
  pet.SetupPet(99);
  EXPECT_EQ(pet.DogModel()->Name(), "Look 4");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no model for pet 99"));
}

TEST_F(PrincesTest, OnlyTheCatsRootTargetAndCoinCollidersFreeAPet) {
  struct Case {
    std::string collider;
    bool frees;
  };
  // Each case gets a fresh cat and pet, because freeing changes both of them.
  for (const Case& c :
       {Case{"Pet", true}, Case{"Target", true}, Case{"CoinCollect", true}, Case{"Whisker", false}}) {
    Player& cat = Cat({-4, 0, -4});
    // The whisker is tagged and set as a trigger just like the cat's real child colliders, so its
    // name is the only thing that can make the pet refuse it.
    engine::SceneObject& whisker = rt.CreateObject("Whisker", cat.GetTransform());
    whisker.SetTag("Player");
    whisker.AddComponent<engine::SphereCollider>()->isTrigger = true;
    Princes& pet = Pet({3, 0, 3});
    // The callback is called by hand, so it does not matter that cat and pet stand far apart.
    pet.OnCollisionEnter(CatCollider(cat, c.collider));
    EXPECT_EQ(pet.IsFollow(), c.frees) << c.collider;
    EXPECT_EQ(pet.Cage()->ActiveSelf(), !c.frees) << c.collider;
    EXPECT_EQ(pet.HelpSign()->ActiveSelf(), !c.frees) << c.collider;
    EXPECT_EQ(cat.Rescue, c.frees) << c.collider;
    EXPECT_EQ(cat.GetCountRescue(), c.frees ? 1 : 0) << c.collider;
    if (c.frees) {
      EXPECT_EQ(pet.FollowTarget().Get(), &cat.GetTransform());
    }
    // Without this the next case would find the old cat and pet still in the scene.
    rt.DestroyImmediate(cat.Owner());
    rt.DestroyImmediate(pet.Owner());
  }
  // Three of the four cases free a pet, each with a new cat whose count starts at 0, so each
  // reports 1. The whisker reports nothing.
  EXPECT_EQ(events.petCounts, (std::vector<int>{1, 1, 1}));
}

TEST_F(PrincesTest, ABumpingCatFreesThePetOnceAndItFollowsToWithinHalfAUnit) {
  Room();
  Player& cat = Cat({-2, 0, 0});
  Princes& pet = Pet({1, 0, 0});
  // The cat at x = -2 walks along +x into the pet at x = 1; the 180 frames below are an upper
  // limit, not a fixed wait.
  level.SetStick(1, 0);
  ASSERT_TRUE(level.StepUntil([&] { return pet.IsFollow(); }, 180));
  EXPECT_EQ(events.petCounts, (std::vector<int>{1}));

  // The cat walks off; the pet walks after it on the ground and settles near it.
  level.SetStick(0, -1);
  // Checked while the cat is still walking, so the pet has to be in motion too.
  rt.StepFrames(40);
  EXPECT_EQ(pet.Anim()->GetFloat("MoveSpeed"), 1.0f);
  level.SetStick(-1, 0);
  rt.StepFrames(40);
  level.SetStick(0, 0);
  rt.StepFrames(120);
  const Vec3 c = cat.GetTransform().Position();
  const Vec3 p = pet.GetTransform().Position();
  // The limit holds for each axis on its own, so a settled pet can be about 0.7 away on the
  // diagonal. The small extra allows for float rounding.
  EXPECT_LE(std::abs(c.x - p.x), 0.5f + 1e-4f);
  EXPECT_LE(std::abs(c.z - p.z), 0.5f + 1e-4f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_EQ(pet.Anim()->GetFloat("MoveSpeed"), 0.0f);
  // Touching it again adds nothing.
  pet.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
  EXPECT_EQ(cat.GetCountRescue(), 1);
  EXPECT_EQ(events.petCounts.size(), 1u);
}

TEST_F(PrincesTest, APetHalfAUnitAwayOnBothAxesStaysAndOneSlightlyFurtherMoves) {
  Player& cat = Cat({0, 0, 0});
  Princes& still = Pet({5, 0, 5});
  Princes& moving = Pet({-5, 0, 5});
  still.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
  moving.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
  // The pets are placed relative to the position read back from the cat, so the offsets are exact.
  const Vec3 at = cat.GetTransform().Position();
  still.GetTransform().SetPosition({at.x + 0.5f, 0, at.z + 0.5f});
  // On x it is within the limit, but 0.52 on z exceeds 0.5, and one axis over the limit is enough
  // to make it walk.
  moving.GetTransform().SetPosition({at.x - 0.5f, 0, at.z + 0.52f});
  // Calling FixedUpdate directly advances just these two pets by one step; the cat does not move
  // meanwhile and the offsets stay as set.
  still.FixedUpdate();
  moving.FixedUpdate();
  EXPECT_EQ(still.GetTransform().Position(), Vec3(at.x + 0.5f, 0, at.z + 0.5f));
  EXPECT_LT(moving.GetTransform().Position().z, at.z + 0.52f);
  // Turned about the vertical only, toward the cat.
  const Vec3 e = moving.GetTransform().EulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

TEST_F(PrincesTest, OnlyFollowingPetsGoThroughATeleport) {
  Player& cat = Cat({0, 0, 0});
  Princes& follower = Pet({2, 0, 0});
  Princes& caged = Pet({-2, 0, 0});
  follower.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
  engine::SceneObject& exit = rt.CreateObject("Exit", level.LevelRoot().GetTransform());
  exit.GetTransform().SetPosition({4, 0, 4});
  // No frame is stepped before the checks, so the pets must react inside Dispatch itself.
  EventDispatcher::Instance().Dispatch(
      EventKey::Teleport(engine::Ref<engine::Transform>(&exit.GetTransform())));
  EXPECT_EQ(follower.GetTransform().Position(), Vec3(4, 0, 4));
  EXPECT_EQ(caged.GetTransform().Position(), Vec3(-2, 0, 0));
}

TEST_F(PrincesTest, EndOfTheLevelStopsEveryPetAndALossMakesThemUnfreeable) {
  struct Case {
    bool isWin;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    Player& cat = Cat({0, 0, 0});
    Princes& follower = Pet({2, 0, 0});
    Princes& caged = Pet({-2, 0, 0});
    follower.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
    // Turned away from zero first, so the check on the y angle below proves that the end of the
    // level resets it.
    follower.GetTransform().SetRotation(engine::Math::Euler(0, 45, 0));
    EventDispatcher::Instance().Dispatch(EventKey::EndGame(c.isWin, false));
    // The caged pet is checked as well: a loss marks it dead and sets "isCatch" although it never
    // followed.
    for (Princes* pet : {&follower, &caged}) {
      EXPECT_FALSE(pet->IsFollow());
      EXPECT_EQ(pet->IsDead(), !c.isWin);
      EXPECT_EQ(pet->Anim()->GetBool("isCatch"), !c.isWin);
      EXPECT_EQ(pet->Anim()->GetFloat("MoveSpeed"), 0.0f);
    }
    EXPECT_NEAR(follower.GetTransform().EulerAngles().y, 0.0f, 1e-3f);
    caged.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
    EXPECT_EQ(caged.IsFollow(), c.isWin);  // a won level's caged pet can still be touched free
    rt.DestroyImmediate(cat.Owner());
    rt.DestroyImmediate(follower.Owner());
    rt.DestroyImmediate(caged.Owner());
  }
}

TEST_F(PrincesTest, ShockedPetStopsFollowingAndLeavingASafeAreaShowsItsMarker) {
  Player& cat = Cat({0, 0, 0});
  Princes& pet = Pet({2, 0, 0});
  pet.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
  pet.OnElectrix();
  EXPECT_FALSE(pet.IsFollow());
  EXPECT_TRUE(pet.Anim()->GetBool("Electrized"));

  // Hidden by hand first, otherwise a marker that was already showing would pass the check.
  pet.Marker()->SetActive(false);
  engine::SceneObject& area = level.Spawn("Prefabs/Pickups/SafeArea", {6, 0, 6});
  // The area stands away from the pet; the direct call stands in for walking out of it.
  pet.OnTriggerExit(*area.GetComponent<engine::Collider>());
  EXPECT_TRUE(pet.Marker()->ActiveSelf());
}

TEST_F(PrincesTest, APetSetToFollowWithoutACatWaitsWithAWarning) {
  Princes& pet = Pet({2, 0, 0});
  // Setting the flag directly skips the touch that would have supplied a follow target.
  pet.isFollow = true;
  rt.StepFrames(5);
  EXPECT_TRUE(pet.IsFollow());
  EXPECT_EQ(pet.GetTransform().Position(), Vec3(2, 0, 0));
  // Five frames pass without a target but the warning may appear once only, so entries are counted
  // by their text instead of merely searched for.
  int warnings = 0;
  for (const auto& e : log.Entries())
    warnings += e.text.find("no cat to walk after") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
