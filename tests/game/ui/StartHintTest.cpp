// The start-of-level hint ("Drag anywhere to move") leaves the cat and the finish in sight on the
// level's first frame, in the levels and at the screen sizes where it used to cover one of them,
// measured on what the cat and the finish draw as the level camera shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainSceneSupport.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/TargetFinish.h"

namespace {

using engine::Vec3;

// The screen bounds of everything an object draws (its floor shadow left out).
engine::GuiRect Drawn(engine::SceneObject& object, const engine::Camera& camera, int w, int h) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (engine::MeshRenderer* r : object.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!r->GetMesh() || r->Owner().Name() == "Shadow") continue;
    const engine::Mat4 toWorld = r->GetTransform().LocalToWorld();
    for (const Vec3& v : r->GetMesh()->Vertices()) {
      const Vec3 p = camera.WorldToScreenPoint(Vec3(toWorld * engine::Vec4(v, 1.0f)), w, h);
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const engine::GuiRect& a, const engine::GuiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Case {
  const char* scene;  // a bonus level is drawn at random: "LevelBonus" takes any
  int w, h;
};

class StartHintTest : public uitest::UiTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game::RegisterAllComponents();
    RegisterUiComponents();
  }
};

TEST_P(StartHintTest, TheBubbleLeavesTheCatAndTheFinishInSightOnTheFirstFrame) {
  const Case c = GetParam();
  const std::string scene = c.scene;
  if (scene.rfind("LevelBonus", 0) == 0) {
    PlayerData::SetLevelUnlock(12);
    PlayerData::SetIsLevelBonus(true);
  } else if (scene.rfind("LevelRescue ", 0) == 0) {
    PlayerData::SetLevelUnlock(2);  // an early index takes the first rescue scene
    PlayerData::SetIsLevelRescue(true);
  } else {
    PlayerData::SetLevelUnlock(std::stoi(scene.substr(scene.rfind(' ') + 1)) - 1);
  }
  runtime = uitest::StartMainScene();
  ASSERT_TRUE(runtime);
  runtime->GetService<engine::Renderer>().SetHeadlessScreenSize(c.w, c.h);
  runtime->GetService<engine::GuiSystem>().SetScreenSize(c.w, c.h);
  hud = HUDSystem::Instance();
  // The first frame the level is drawn in: the scene loaded, the cat found and the camera placed.
  Player* cat = nullptr;
  for (int i = 0; i < 10 && !cat; ++i) {
    Frames(1);
    const auto cats = runtime->FindObjectsOfType<Player>();
    if (!cats.empty()) cat = cats.front();
  }
  ASSERT_NE(cat, nullptr);
  Frames(1);
  const std::vector<std::string> loaded = LevelScenes();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded.front().rfind(scene, 0), 0u) << loaded.front();

  engine::Transform* bubble = hud->Owner().GetTransform().Find("IngamePanel/TransUI");
  ASSERT_NE(bubble, nullptr);
  ASSERT_TRUE(bubble->Owner().ActiveInHierarchy()) << "no start hint shown";
  runtime->GetService<engine::GuiSystem>().UpdateLayout();
  const engine::GuiRect hint = bubble->Owner().GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const engine::GuiRect catRect = Drawn(cat->Owner(), *camera, c.w, c.h);
  EXPECT_FALSE(Overlap(hint, catRect)) << "the hint covers the cat in " << loaded.front();
  const auto finishes = runtime->FindObjectsOfType<TargetFinish>();
  ASSERT_FALSE(finishes.empty());
  for (TargetFinish* finish : finishes)
    EXPECT_FALSE(Overlap(hint, Drawn(finish->Owner(), *camera, c.w, c.h)))
        << "the hint covers the finish in " << loaded.front();
  // Still a hint the player reads: on the screen, between the top bar and the bottom buttons.
  EXPECT_GE(hint.y, 0.0f);
  EXPECT_LE(hint.y + hint.height, static_cast<float>(c.h));
}

INSTANTIATE_TEST_SUITE_P(Levels, StartHintTest,
                         ::testing::Values(Case{"Level 3", 540, 960}, Case{"Level 4", 540, 960},
                                           Case{"Level 1", 800, 600}, Case{"LevelRescue 1", 720, 1280},
                                           Case{"LevelBonus", 720, 1280}, Case{"Level 8", 720, 1280},
                                           Case{"Level 3", 1920, 1080}, Case{"Level 1", 540, 960}),
                         [](const auto& info) {
                           std::string name = std::string(info.param.scene) + "_" +
                                              std::to_string(info.param.w) + "x" +
                                              std::to_string(info.param.h);
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

}  // namespace
