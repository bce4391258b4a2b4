// Pushable blocks on rails: pushed by the cat, kept between the rail's markers with one unit to
// spare, back on the rail's line, and left free (with a warning) without a rail.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PushableBlock.h"
#include "game/gameplay/Rail.h"

using engine::Vec3;

namespace {

class PushableBlockTest : public GameplaySceneTest<HazardEvents> {
 protected:
  // A rail along x at z = 0 from `fromX` to `toX` (its markers one cell beyond), with a block under
  // it at `blockX`, written as a level would write it.
  PushableBlock& RailWithBlock(float fromX, float toX, float blockX) {
    nlohmann::json doc = {
        {"objects",
         {{{"template", "Prefabs/Props/Rail"},
           {"name", "Rail"},
           {"children",
            {{{"id", 1}, {"name", "RunStart"}, {"position", {fromX - 1, 0, 0}}},
             {{"id", 2}, {"name", "RunEnd"}, {"position", {toX + 1, 0, 0}}},
             {{"template", "Prefabs/Props/PushableBlock"}, {"name", "Block"}, {"position", {blockX, 0, 0}}}}},
           {"overrides",
            {{{"component", "Rail"},
              {"fields", {{"startTrans", {{"ref", 1}}}, {"endTrans", {{"ref", 2}}}}}}}}}}}};
    rt.GetResources().Register("Tests/RailRun", doc);
    engine::SceneObject& rail = level.Spawn("Tests/RailRun", {0, 0, 0});
    return *rail.GetTransform().Find("Block")->Owner().GetComponent<PushableBlock>();
  }
};

}  // namespace

TEST_F(PushableBlockTest, CatPushesTheBlockAlongItsRailUntilOneUnitShortOfTheEndMarker) {
  PushableBlock& block = RailWithBlock(-3, 3, -1);
  level.Spawn("Prefabs/Cat/Cat", {-3, 0, 0});
  rt.StepFrames(2);
  ASSERT_NE(block.GetRail(), nullptr);
  level.SetStick(1, 0);
  ASSERT_TRUE(level.StepUntil([&] { return block.ActiveMove(); }, 60));
  // Pushed on for two seconds, well past the end of the run.
  rt.StepFrames(120);
  const Vec3 local = block.GetTransform().LocalPosition();
  EXPECT_NEAR(local.x, 3.0f, 0.05f) << "the end marker is at 4";
  EXPECT_NEAR(local.z, 0.0f, 1e-4f);

  // Pushed back from the right, it stops one unit short of the start marker.
  level.SetStick(0, 1);
  rt.StepFrames(20);
  level.SetStick(1, 0);
  rt.StepFrames(30);
  level.SetStick(0, -1);
  rt.StepFrames(20);
  level.SetStick(-1, 0);
  rt.StepFrames(180);
  EXPECT_NEAR(block.GetTransform().LocalPosition().x, -3.0f, 0.05f);
}

TEST_F(PushableBlockTest, ClampKeepsTheBlockOnTheRailsLineAndGivesADefinedPlaceOnARailTooShort) {
  struct Case {
    const char* name;
    float fromX, toX;  // the run
    Vec3 placed;       // where code puts the block
    float expectedX;
  };
  const Case cases[] = {
      {"inside", -2, 2, {1, 0, 0.4f}, 1},
      {"beyond the end", -2, 2, {5, 0, 0}, 2},
      {"before the start", -2, 2, {-5, 0, -0.3f}, -2},
      {"a one-cell rail", 0, 0, {0.7f, 0, 0}, 0},
      {"markers swapped, block before both", 1, -1, {-3, 0, 0}, 1},
      {"markers swapped, block between", 1, -1, {0.5f, 0, 0}, 1},
      {"markers swapped, block beyond both", 1, -1, {3, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PushableBlock& block = RailWithBlock(c.fromX, c.toX, 0);
    rt.StepFrames(1);
    block.GetTransform().SetLocalPosition(c.placed);
    block.Clamp();
    EXPECT_NEAR(block.GetTransform().LocalPosition().x, c.expectedX, 1e-4f);
    EXPECT_EQ(block.GetTransform().LocalPosition().z, 0.0f);
    EXPECT_EQ(block.GetTransform().LocalPosition().y, c.placed.y);
    rt.DestroyImmediate(block.GetTransform().Parent()->Owner());
  }
}

TEST_F(PushableBlockTest, BlockWithoutARailWarnsAndIsLeftAlone) {
  PushableBlock& block = *level.Spawn("Prefabs/Props/PushableBlock", {2, 0, 2}).GetComponent<PushableBlock>();
  rt.StepFrames(2);
  EXPECT_EQ(block.GetRail(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "PushableBlock 'PushableBlock' has no Rail above it"));
  block.GetTransform().SetPosition({3, 0, 2.5f});
  rt.StepFrames(2);
  EXPECT_NEAR(block.GetTransform().Position().z, 2.5f, 1e-4f);
}
