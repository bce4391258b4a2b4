// What the player sees, measured on frames drawn in a real window (under xvfb-run when there is no
// display; skipped with a message when xvfb-run is missing): the view cone's rim, an alerted cone's
// stripes and the cat's outline stand out at least 3 : 1 in brightness from every chapter's floor,
// and on a wide level the finish and every officer are drawn inside the view, clear of the top bar
// and the bottom controls, portrait and landscape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/FollowCamera.h"
#include "game/gameplay/TargetFinish.h"
#include "tests/support/WindowShots.h"
#include "tests/support/Xvfb.h"

using engine::Vec3;

namespace {

// Runs the calling test here when a display is open; otherwise runs this program again under
// xvfb-run for just that test (and says whether it passed there). False: the caller returns.
bool HaveDisplay(bool& relaunchPassed) {
  relaunchPassed = true;
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
    relaunchPassed = false;
    return false;
  }
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  const std::string cmd = "SDL_AUDIODRIVER=dummy " + testsupport::XvfbRun("2000x2000x24") + " '" + self +
                          "' --gtest_filter=" + std::string(info->test_suite_name()) + "." + info->name();
  relaunchPassed = std::system(cmd.c_str()) == 0;
  return false;
}

#define RUN_IN_A_WINDOW()                                                                 \
  do {                                                                                    \
    bool passed = false;                                                                  \
    if (!HaveDisplay(passed)) {                                                           \
      if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)                       \
        GTEST_SKIP() << "no display and xvfb-run is not installed: no window to draw in"; \
      EXPECT_TRUE(passed) << "the test failed in its window (see its output above)";      \
      return;                                                                             \
    }                                                                                     \
  } while (false)

engine::RuntimeOptions WindowOptions() {
  engine::RuntimeOptions o = GameplayTestScene::Options();
  o.headless = false;
  return o;
}

// Relative luminance of an sRGB pixel, and the contrast ratio of two luminances.
float Luminance(const uint8_t* p) {
  auto lin = [](uint8_t v) {
    const float c = v / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(p[0]) + 0.7152f * lin(p[1]) + 0.0722f * lin(p[2]);
}
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

struct Frame {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  const uint8_t* At(int x, int y) const {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return &rgba[(static_cast<size_t>(y) * w + x) * 4];
  }
  // The darkest and brightest luminance in a square of half-size r about a pixel.
  std::pair<float, float> Range(float cx, float cy, int r) const {
    float lo = 1.0f, hi = 0.0f;
    for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y)
      for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
        const float l = Luminance(At(x, y));
        lo = std::min(lo, l);
        hi = std::max(hi, l);
      }
    return {lo, hi};
  }
};

// With TIPTOE_LOOK_SHOTS set to a folder, every measured frame is kept there as a PNG as well.
Frame Capture(engine::Runtime& rt, const std::string& name) {
  Frame f;
  engine::Renderer& renderer = rt.GetService<engine::Renderer>();
  EXPECT_TRUE(renderer.CaptureFrame(f.rgba, f.w, f.h));
  if (const char* dir = std::getenv("TIPTOE_LOOK_SHOTS"); dir && *dir)
    renderer.SaveScreenshot(std::string(dir) + "/" + name + ".png");
  return f;
}

// The floor colour of every compiled level, as its floors are overridden.
std::set<std::string> ChapterFloors() {
  std::set<std::string> colours;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(TIPTOE_GENERATED_ASSETS_DIR) + "/Scenes")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Level", 0) != 0 || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded()) continue;
    for (const auto& child : scene["objects"][0]["children"]) {
      if (child.value("name", "") != "Floor" || !child.contains("overrides")) continue;
      for (const auto& o : child["overrides"])
        if (o.value("path", "") == "Tile") colours.insert(o["fields"]["color"].get<std::string>());
      break;
    }
  }
  return colours;
}

engine::Color ParseColour(const std::string& hex) {
  auto byte = [&](int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
  return {byte(0), byte(1), byte(2), 1.0f};
}

engine::SceneObject& AddCamera(engine::Runtime& rt, GameplayTestScene& level) {
  engine::SceneObject& camera = rt.CreateObject("Camera", level.LevelRoot().GetTransform());
  camera.AddComponent<engine::Camera>();
  camera.AddComponent<FollowCamera>()->distance = 24.0f;  // as the main scene sets it
  return camera;
}

}  // namespace

TEST(LookRenderTest, ConeRimAlertedStripesAndTheCatsOutlineStandOutFromEveryFloor) {
  RUN_IN_A_WINDOW();
  engine::LogCapture log;
  engine::Runtime rt(WindowOptions());
  ASSERT_TRUE(rt.GetService<engine::Renderer>().OpenWindow(1080, 1920, "look"));
  GameplayTestScene level(rt);
  HazardTestScene::RegisterTypes();
  HazardTestScene::Room(level, 4);
  level.RegisterVariant("Prefabs/Police/Police", "Test/StandingPolice", [](nlohmann::json& root) {
    for (auto& c : root["components"])
      if (c["type"] == "EnemyBase") c["staticRotate"] = true;
  });
  // A watches an empty floor; B sees the cat, 3 in front of it, and its cone turns to the alert.
  EnemyBase& watcher = *level.Spawn("Test/StandingPolice", {-2, 0, -3}, 0).GetComponent<EnemyBase>();
  EnemyBase& catcher = *level.Spawn("Test/StandingPolice", {2.5f, 0, -3}, 0).GetComponent<EnemyBase>();
  level.Spawn("Prefabs/Cat/Cat", {2.5f, 0, 0});
  engine::SceneObject& cameraObject = AddCamera(rt, level);
  rt.StepFrames(30);
  ASSERT_FALSE(watcher.Cone()->IsAlerted());
  ASSERT_TRUE(catcher.Cone()->IsAlerted());
  const engine::Camera& camera = *cameraObject.GetComponent<engine::Camera>();

  const std::set<std::string> floors = ChapterFloors();
  ASSERT_GE(floors.size(), 2u) << "no chapter floors in the compiled levels";
  for (const std::string& colour : floors) {
    SCOPED_TRACE("floor " + colour);
    for (engine::MeshRenderer* r : level.LevelRoot().GetComponentsInChildren<engine::MeshRenderer>())
      if (r->Owner().Name() == "Tile") r->GetMaterial().SetColor(ParseColour(colour));
    const Frame f = Capture(rt, "cones on " + colour.substr(1));
    auto pixel = [&](const Vec3& world) { return camera.WorldToScreenPoint(world, f.w, f.h); };
    // The floor in the middle of a cell with nothing on it.
    const Vec3 bare = pixel({0, 0, 2});
    const float floorL = f.Range(bare.x, bare.y, 2).second;

    // The idle cone's rim along its left side (45 degrees left of straight ahead).
    for (float t : {2.0f, 2.5f, 3.0f}) {
      const Vec3 p = pixel(Vec3(-2, 0.15f, -3) + Vec3(-0.7071f, 0, 0.7071f) * t);
      EXPECT_GE(Contrast(f.Range(p.x, p.y, 4).first, floorL), 3.0f) << "rim at " << t;
    }
    // The alerted cone between the officer and the cat: dark stripes over a lighter fill.
    const Vec3 mid = pixel({2.5f, 0.15f, -1.6f});
    const auto [stripe, fill] = f.Range(mid.x, mid.y, 30);
    EXPECT_GE(Contrast(stripe, floorL), 3.0f);
    EXPECT_GE(Contrast(stripe, fill), 1.5f) << "no stripes to tell the alert without colour";
    // The cat's outline.
    const Vec3 cat = pixel({2.5f, 0.3f, 0});
    EXPECT_GE(Contrast(f.Range(cat.x, cat.y, 40).first, floorL), 3.0f);
  }
}

TEST(LookRenderTest, TheFinishAndEveryOfficerOfAWideLevelAreDrawnBetweenTheControls) {
  struct Screen {
    int w, h;
  };
  const std::pair<int, int> kShapes[] = {{540, 960}, {1080, 1920}, {1920, 1080}};
  // One window a process, as the game has: a later window opened in the same process after the
  // first was closed came up at the wrong size now and then in a busy parallel run.
  if (!testsupport::HaveDisplay()) {
    if (!testsupport::HaveXvfbRun())
      GTEST_SKIP() << "no display and xvfb-run is not installed: no window to draw in";
    const std::string failed = testsupport::RerunEachSizeUnderXvfb(
        "LookRenderTest.TheFinishAndEveryOfficerOfAWideLevelAreDrawnBetweenTheControls", kShapes,
        TIPTOE_BINARY_DIR, "look_wide");
    EXPECT_EQ(failed, "") << "the run under xvfb-run failed; see look_wide_" << failed << ".log";
    return;
  }
  for (const auto& [w, h] : kShapes) {
    if (!testsupport::ShotSizeWanted(w, h)) continue;
    const Screen s{w, h};
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    engine::LogCapture log;
    engine::Runtime rt(WindowOptions());
    ASSERT_TRUE(rt.GetService<engine::Renderer>().OpenWindow(s.w, s.h, "look"));
    GameplayTestScene level(rt);
    ASSERT_TRUE(rt.LoadBuildList(std::string(TIPTOE_ASSETS_DIR) + "/Scenes/BuildList.json"));
    // Level 64: 20 cells wide, 26 deep, five officers. (The deepest levels, 30 rows, are seen whole
    // only in portrait; in landscape the camera follows the cat along them.)
    rt.LoadSceneAsync("Level 64", engine::LoadSceneMode::Additive);
    rt.Step();
    engine::SceneObject& cameraObject = AddCamera(rt, level);
    rt.StepFrames(3);
    const engine::Camera& camera = *cameraObject.GetComponent<engine::Camera>();
    const FollowCamera& follow = *cameraObject.GetComponent<FollowCamera>();
    const Frame f = Capture(rt, "Level 64 at " + std::to_string(s.w) + "x" + std::to_string(s.h));
    ASSERT_EQ(f.w, s.w);
    ASSERT_EQ(f.h, s.h);
    const engine::Vec2 insets = follow.InsetPixels(f.w, f.h);
    auto inView = [&](const Vec3& p) {
      return p.z > 0 && p.x >= 0 && p.x <= f.w && p.y >= insets.x && p.y <= f.h - insets.y;
    };
    const std::vector<EnemyBase*> officers = rt.FindObjectsOfType<EnemyBase>();
    ASSERT_GE(officers.size(), 2u);
    for (EnemyBase* officer : officers) {
      const Vec3 p =
          camera.WorldToScreenPoint(officer->GetTransform().Position() + Vec3(0, 0.6f, 0), f.w, f.h);
      EXPECT_TRUE(inView(p)) << officer->Name() << " at " << p.x << ", " << p.y;
      // Drawn there: the navy uniform, far darker than any floor.
      EXPECT_LT(f.Range(p.x, p.y, 2).first, 0.1f) << officer->Name();
    }
    const std::vector<TargetFinish*> finishes = rt.FindObjectsOfType<TargetFinish>();
    ASSERT_FALSE(finishes.empty());
    for (TargetFinish* finish : finishes) {
      const Vec3 p = camera.WorldToScreenPoint(finish->GetTransform().Position(), f.w, f.h);
      EXPECT_TRUE(inView(p)) << "finish at " << p.x << ", " << p.y;
      const uint8_t* px = f.At(static_cast<int>(p.x), static_cast<int>(p.y));
      EXPECT_GT(px[1], px[0] + 40) << "the green pad is not drawn at the finish";
    }
  }
}
