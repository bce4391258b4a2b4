// Tiled textures: the tiling follows the object's scale, and a zero factor is refused.
#include <gtest/gtest.h>

#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/TextureResize.h"

// Builds a fresh scene for each row, gives an object a scale and a factor, and after one step
// compares the renderer's texture scale with the expected tiling.
TEST(TextureResizeTest, TilingIsTheScaleOverTheFactorAndAZeroFactorLeavesItAlone) {
  struct Case {
    engine::Vec3 scale;
    engine::Vec2 factor;
    engine::Vec2 tiling;
    bool warns;
  };
  // Tiling is x over x and y over y: scale (3, 1) with factor (1, 0.5) gives (3, 2), and the z of
  // 5 plays no part. In the last row one zero axis leaves both axes at 1.
  const Case cases[] = {
      {{4, 2, 1}, {2, 2}, {2, 1}, false},
      {{3, 1, 5}, {1, 0.5f}, {3, 2}, false},
      {{3, 1, 1}, {0, 1}, {1, 1}, true},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    engine::Runtime rt(GameplayTestScene::Options());
    GameplayTestScene level(rt);
    HazardTestScene::RegisterTypes();
    engine::SceneObject& o = rt.CreateObject("Stretched", level.LevelRoot().GetTransform());
    o.GetTransform().SetLocalScale(c.scale);
    auto* renderer = o.AddComponent<engine::MeshRenderer>();
    // The factor has to be set before the step below, in which the component starts and reads it.
    o.AddComponent<TextureResize>()->scaleFactor = c.factor;
    rt.Step();
    EXPECT_EQ(renderer->GetMaterial().MainTextureScale(), c.tiling);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Start"));
    EXPECT_EQ(
        log.Contains(engine::LogLevel::Warning, "TextureResize 'Stretched': scaleFactor has a zero axis"),
        c.warns);
  }
}
