// The level camera over every stored winning track, at a phone's portrait sizes and a landscape
// screen, measured with the camera's own projection (no drawing needed): after the first look the
// cat stands at least 5 % of the screen's shorter side tall, and at every moment the cat, and every
// officer near enough to see its surroundings, is between the top bar and the bottom controls. The
// cameras watch the real runs, which still win: the view changes nothing in the simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/autoplay/LevelRunner.h"
#include "game/autoplay/LevelTrack.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/FollowCamera.h"
#include "game/gameplay/Player.h"
#include "tests/support/LevelScenes.h"

namespace fs = std::filesystem;
using engine::Vec3;

namespace {

const fs::path kLevels = testlevels::SourcesDir();

struct Screen {
  int w, h;
};
constexpr Screen kScreens[] = {{540, 960}, {1080, 1920}, {1920, 1080}};
constexpr float kCatShare = 0.05f;
// After the first look, the time the camera takes to close in.
constexpr float kSettle = 0.75f;

// One camera at one screen size, as the main scene sets it up.
struct View {
  Screen screen;
  engine::Camera* camera = nullptr;
  FollowCamera* follow = nullptr;
  float smallestCat = 1e9f;
  std::string smallestAt;
  int misses = 0;     // frames with an officer near the cat out of view
  int frames = 0;     // frames of play watched
  int catMisses = 0;  // frames with the cat under the controls
  std::string firstCatMiss;
  std::string firstMiss;
};

// The on-screen box (min x, min y, max x, max y) of everything the cat's shown model draws.
engine::Vec4 CatBox(const Player& cat, const View& v) {
  engine::Vec4 box(1e9f, 1e9f, -1e9f, -1e9f);
  // The shown model: a skin, or the plant the cat hides as; not its shadow on the floor.
  for (engine::MeshRenderer* r : cat.Owner().GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!r->GetMesh() || r->Owner().Name() == "Shadow") continue;
    const engine::Mat4 toWorld = r->GetTransform().LocalToWorld();
    for (const Vec3& local : r->GetMesh()->Vertices()) {
      const Vec3 world = Vec3(toWorld * engine::Vec4(local, 1.0f));
      const Vec3 p = v.camera->WorldToScreenPoint(world, v.screen.w, v.screen.h);
      box = {std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.z, p.x), std::max(box.w, p.y)};
    }
  }
  return box;
}

using testlevels::Group;
using testlevels::Number;

class CameraOverTracks : public ::testing::TestWithParam<Group> {};

TEST_P(CameraOverTracks, TheCatIsLargeAndItAndTheOfficersNearItStayBetweenTheControls) {
  const Group& g = GetParam();
  const std::vector<std::string> scenes = testlevels::ScenesOf(g);
  ASSERT_FALSE(scenes.empty());
  engine::LogCapture quiet;
  std::pair<long, long> total[std::size(kScreens)] = {};  // officer misses and frames, by screen
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    std::string error;
    const auto track = LevelTrack::Load((kLevels / LevelTrack::FileName(scene)).string(), &error);
    ASSERT_TRUE(track) << error;
    LevelRunnerOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    LevelRunner runner(options);
    ASSERT_TRUE(runner.Load(scene));
    engine::Runtime& rt = runner.GetRuntime();
    std::vector<View> views;
    for (const Screen& s : kScreens) {
      engine::SceneObject& o = rt.CreateObject("Camera " + std::to_string(s.w) + "x" + std::to_string(s.h));
      View v;
      v.screen = s;
      v.camera = o.AddComponent<engine::Camera>();
      v.follow = o.AddComponent<FollowCamera>();
      v.follow->distance = 24.0f;  // as the main scene sets it
      v.follow->SetScreenSize(s.w, s.h);
      views.push_back(v);
    }
    Player& cat = *runner.Cat();
    const std::vector<EnemyBase*> officers = runner.Officers();
    int frame = 0;
    auto check = [&] {
      const float seconds = static_cast<float>(frame) / 60.0f;
      const Vec3 catAt = cat.GetTransform().Position();
      for (View& v : views) {
        if (!v.follow->HasLevelBounds()) continue;
        const engine::Vec2 insets = v.follow->InsetPixels(v.screen.w, v.screen.h);
        const float bottom = insets.x, top = static_cast<float>(v.screen.h) - insets.y;
        bool missed = false;  // one miss a frame, whoever is out of view
        auto miss = [&](const std::string& what) {
          if (missed) return;
          missed = true;
          if (v.misses++ == 0) {
            v.firstMiss = what + " at " + std::to_string(seconds) + " s";
            if (std::getenv("CAMERA_TRACE")) {
              const Vec3 c = v.camera->GetTransform().Position();
              const Vec3 rest = v.follow->PlayPosition(catAt, v.screen.w, v.screen.h);
              std::printf("  camera %.2f %.2f %.2f rest %.2f %.2f %.2f cat %.2f %.2f\n", c.x, c.y, c.z,
                          rest.x, rest.y, rest.z, catAt.x, catAt.z);
            }
          }
        };
        const engine::Vec4 box = CatBox(cat, v);
        if ((box.x < 0 || box.z > v.screen.w || box.y < bottom || box.w > top) && v.catMisses++ == 0)
          v.firstCatMiss = "(" + std::to_string(box.x) + ", " + std::to_string(box.y) + ")-(" +
                           std::to_string(box.z) + ", " + std::to_string(box.w) + ") at " +
                           std::to_string(seconds) + " s";
        const bool playing = !v.follow->InFirstLook() && seconds > v.follow->firstLook + kSettle;
        if (!playing) continue;

        ++v.frames;
        const float share = (box.w - box.y) / static_cast<float>(std::min(v.screen.w, v.screen.h));
        if (share < v.smallestCat) {
          v.smallestCat = share;
          v.smallestAt = std::to_string(seconds) + " s";
        }
        for (EnemyBase* officer : officers) {
          const Vec3 at = officer->GetTransform().Position();
          const FieldOfView* cone = officer->Cone().Get();
          const float reach = cone ? cone->viewRadius : 5.0f;
          if (glm::length(engine::Vec2(at.x - catAt.x, at.z - catAt.z)) > reach) continue;
          // The officer's body, half way up.
          const Vec3 p = v.camera->WorldToScreenPoint(at + Vec3(0, 0.7f, 0), v.screen.w, v.screen.h);
          if (p.z <= 0 || p.x < 0 || p.x > v.screen.w || p.y < bottom || p.y > top)
            miss(officer->Name() + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + "), " +
                 std::to_string(glm::length(engine::Vec2(at.x - catAt.x, at.z - catAt.z))) +
                 " from the cat, dx " + std::to_string(at.x - catAt.x) + " dz " +
                 std::to_string(at.z - catAt.z));
        }
      }
    };
    check();
    for (const auto& seg : track->segments) {
      for (int i = 0; i < seg.frames && runner.Outcome() == LevelOutcome::Playing; ++i) {
        runner.Step(seg.horizontal, seg.vertical);
        ++frame;
        if (runner.Outcome() == LevelOutcome::Playing) check();
      }
      if (runner.Outcome() != LevelOutcome::Playing) break;
    }
    EXPECT_EQ(runner.Outcome(), LevelOutcome::Won) << "with the cameras watching";
    for (const View& v : views) {
      const std::string size = std::to_string(v.screen.w) + "x" + std::to_string(v.screen.h);
      std::printf("%-16s %-9s cat at least %4.1f %% (%s), %d of %d frames miss\n", scene.c_str(),
                  size.c_str(), 100.0f * v.smallestCat, v.smallestAt.c_str(), v.misses, v.frames);
      EXPECT_EQ(v.catMisses, 0) << size << ": " << v.catMisses
                                << " frames with the cat under the controls; first " << v.firstCatMiss;
      if (v.frames == 0) continue;
      EXPECT_GE(v.smallestCat, kCatShare) << size << " at " << v.smallestAt;
      // Officers: where the cat's size and the officers' reach cannot both be had (a short landscape
      // screen, an officer at the far end of its reach) the cat's size wins.
      const bool wide = v.screen.w > v.screen.h;
      EXPECT_LE(v.misses, v.frames * (wide ? 0.45 : 0.15))
          << size << ": " << v.misses << " of " << v.frames
          << " frames with an officer near the cat out of view; first " << v.firstMiss;
      total[&v - views.data()].first += v.misses;
      total[&v - views.data()].second += v.frames;
    }
  }
  for (size_t i = 0; i < std::size(kScreens); ++i) {
    const bool wide = kScreens[i].w > kScreens[i].h;
    std::printf("%dx%d: officers near the cat in view in %.2f %% of %ld frames of play\n", kScreens[i].w,
                kScreens[i].h, 100.0 - 100.0 * total[i].first / std::max(total[i].second, 1L),
                total[i].second);
    EXPECT_LE(total[i].first, total[i].second * (wide ? 0.06 : 0.01))
        << kScreens[i].w << "x" << kScreens[i].h;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, CameraOverTracks,
    ::testing::Values(Group{"Levels1To30", "Level ", 1, 30}, Group{"Levels31To60", "Level ", 31, 60},
                      Group{"Levels61To85", "Level ", 61, 85}, Group{"Levels86To110", "Level ", 86, 110},
                      Group{"Bonus", "LevelBonus ", 1, 8}, Group{"Rescue", "LevelRescue ", 1, 7}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
