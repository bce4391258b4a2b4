// The win run on its own: the runner's route on the ground, its facing at each way point, the end
// of the run, the hand-over, and the waiting dog's follow step.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/store/MemoryStore.h"
#include "game/GameModule.h"
#include "game/connect/DogSource.h"
#include "game/connect/DogTarget.h"
#include "game/data/PlayerData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

namespace {

using Vantrel::EventKey;

// Runs prefab dogs in a bare runtime without a scene. Level progress goes to an in-memory store,
// and a listener counts the ShowResultDC events that a finished run raises.
class DogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterAllComponents();
    PlayerData::SetStore(&store);
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
    Vantrel::EventDispatcher::Instance().RegisterListener<EventKey::ShowResultDC>(this,
                                                                                  [this] { ++resultsDC; });
  }
  // The dispatcher is shared by all tests and the callback captures this, so the listener has to
  // go before the fixture dies. The store is detached last, so it is still in place while the
  // runtime's objects are destroyed.
  void TearDown() override {
    Vantrel::EventDispatcher::Instance().RemoveListener<EventKey::ShowResultDC>(this);
    runtime.reset();
    PlayerData::SetStore(nullptr);
  }
  // Places a new prefab instance at a world position and returns its component. The prefab must
  // carry a C on the instantiated object itself.
  template <class C>
  C& Make(const char* path, const engine::Vec3& at) {
    engine::SceneObject* o = runtime->GetResources().Instantiate(path);
    EXPECT_NE(o, nullptr) << path;
    o->GetTransform().SetPosition(at);
    return *o->GetComponent<C>();
  }
  static float Speed(engine::Animator& a) { return a.GetFloat("MoveSpeed"); }

  engine::LogCapture log;
  engine::MemoryStore store;
  std::unique_ptr<engine::Runtime> runtime;
  int resultsDC = 0;
};

TEST_F(DogsTest, TheRunnerRunsTheRouteOnTheGroundAtTwoUnitsASecondAndEndsTheLevel) {
  DogSource& runner = Make<DogSource>("Prefabs/DogConnect/DogSource", {0, 0, 0});
  // One frame lets the runner start up before the event that it has to hear.
  runtime->StepFrames(1);
  // Only x and y of each point count, as the ground's x and z.
  Vantrel::EventDispatcher::Instance().Dispatch(EventKey::WinDC({{0, 2, 9}, {4, 2, 7}}));
  EXPECT_EQ(runner.posMoves, (std::vector<engine::Vec3>{{0, 0, 2}, {4, 0, 2}}));
  // No frame has run since the dispatch, so the run animation starts at once even though the dog
  // stands still for another 0.3 s.
  EXPECT_EQ(Speed(*runner.anim), 2.0f);
  runtime->StepSeconds(0.25);
  EXPECT_EQ(runner.GetTransform().Position(), engine::Vec3(0.0f)) << "the run waits 0.3 s";
  // Then 6 units at 2 a second: 3 s. On the first point it already faces the second.
  runtime->StepSeconds(0.05 + 1.2);
  // 1.5 s have passed, 0.3 of them waiting. The other 1.2 s at 2 units a second make 2.4 units: 2
  // to the first point and 0.4 towards the second, hence x = 0.4 and z = 2.
  const engine::Vec3 mid = runner.GetTransform().Position();
  EXPECT_NEAR(mid.x, 0.4f, 0.1f);
  EXPECT_NEAR(mid.z, 2.0f, 0.01f);
  EXPECT_NEAR(runner.GetTransform().Forward().x, 1.0f, 1e-3f) << "faces the next point";
  EXPECT_EQ(resultsDC, 0);
  // This brings the total to 3.4 s, just past the 3.3 s that the wait and the run take together.
  runtime->StepSeconds(1.9);
  const engine::Vec3 end = runner.GetTransform().Position();
  EXPECT_NEAR(end.x, 4.0f, 1e-3f);
  EXPECT_NEAR(end.y, 0.0f, 1e-3f);
  EXPECT_NEAR(end.z, 2.0f, 1e-3f);
  EXPECT_EQ(resultsDC, 1) << "the run's end counts the level and shows the win";
  EXPECT_EQ(PlayerData::LevelDCUnlock(), 1);
}

TEST_F(DogsTest, TheWaitingDogFollowsOnceTheRunnerReachesItAndStandsWhenClose) {
  DogSource& runner = Make<DogSource>("Prefabs/DogConnect/DogSource", {0, 0, 0});
  DogTarget& waiting = Make<DogTarget>("Prefabs/DogConnect/DogTarget", {3, 0, 0});
  runtime->StepFrames(2);
  EXPECT_FALSE(waiting.isFollow);
  // The runner walks up to it; the hand-over comes from the runner's trigger.
  runner.GetTransform().SetPosition({2.8f, 0, 0});
  runtime->StepFrames(3);
  ASSERT_TRUE(waiting.isFollow);
  EXPECT_EQ(waiting.target.Get(), &runner.GetTransform());

  struct Case {
    engine::Vec3 gap;
    bool walks;
  };
  // The cases fit a limit of 0.5 on each ground axis, not on the distance: (0.6, 0) walks at
  // length 0.6, while (-0.5, -0.5) stands at about 0.71. Exactly 0.5 still counts as close.
  for (const Case& c : {Case{{0.4f, 0, 0.6f}, true}, Case{{0.6f, 0, 0.0f}, true},
                        Case{{0.4f, 0, 0.5f}, false}, Case{{-0.5f, 0, -0.5f}, false}}) {
    SCOPED_TRACE(std::to_string(c.gap.x) + ", " + std::to_string(c.gap.z));
    runner.GetTransform().SetPosition({0, 0, 0});
    // The 0.3 of height shows both outcomes: a walking dog is put down to y = 0, a standing one
    // keeps even its height.
    waiting.GetTransform().SetPosition(c.gap + engine::Vec3(0, 0.3f, 0));
    const engine::Vec3 before = waiting.GetTransform().Position();
    // Called directly so that exactly one step is measured, with the runner not moving in between.
    waiting.FixedUpdate();
    const engine::Vec3 after = waiting.GetTransform().Position();
    EXPECT_EQ(Speed(*waiting.anim), c.walks ? 1.0f : 0.0f);
    if (c.walks) {
      EXPECT_LT(glm::length(engine::Vec3(after.x, 0, after.z)),
                glm::length(engine::Vec3(before.x, 0, before.z)));
      // One step is 2 units a second for 0.02 s, which is 0.04 units along the ground.
      EXPECT_NEAR(glm::length(engine::Vec3(after.x - before.x, 0, after.z - before.z)), 2.0f * 0.02f, 1e-4f);
      EXPECT_EQ(after.y, 0.0f) << "walks on the ground";
      // The runner stands at the origin, so the direction to it is the dog's old position negated,
      // with the height left out.
      const engine::Vec3 toRunner = glm::normalize(engine::Vec3(-before.x, 0, -before.z));
      EXPECT_NEAR(waiting.GetTransform().Forward().x, toRunner.x, 1e-3f) << "faces the runner";
      EXPECT_NEAR(waiting.GetTransform().Forward().z, toRunner.z, 1e-3f);
    } else {
      EXPECT_EQ(after, before) << "stays put";
    }
  }
}

TEST_F(DogsTest, OnlyAPetRescueBodyIsHandedOver) {
  DogSource& runner = Make<DogSource>("Prefabs/DogConnect/DogSource", {0, 0, 0});
  DogTarget& waiting = Make<DogTarget>("Prefabs/DogConnect/DogTarget", {0.2f, 0, 0});
  // The tag changes before the first frame, so no trigger contact can happen under the old one. At
  // 0.2 units the dogs are as close as in the test above, where the hand-over works.
  waiting.Owner().SetTag("Untagged");
  runtime->StepFrames(3);
  EXPECT_FALSE(waiting.isFollow);
  EXPECT_EQ(Speed(*waiting.anim), 0.0f) << "a dog that does not follow leaves its animator alone";
  (void)runner;
}

}  // namespace
