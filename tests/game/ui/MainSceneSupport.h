// MainSceneSupport: the main scene file with its canvas as the screens need it: the "UI/MainCanvas"
// template (panel manager, joystick, move hint, developer panel) and the level flow's references
// into it. Applied to the file as it stands, so the tests follow the real main scene.
#pragma once

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "UiFixture.h"
#include "engine/core/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/GameModule.h"

namespace uitest {

inline nlohmann::json MainSceneWithScreens(const std::string& assetsDir) {
  std::ifstream in(assetsDir + "/Scenes/Main.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  int64_t canvasId = -1;
  for (auto& object : doc["objects"]) {
    if (object.value("name", "") != "Canvas") continue;
    canvasId = object["id"].get<int64_t>();
    object = {{"id", canvasId}, {"name", "Canvas"}, {"template", "UI/MainCanvas"}};
  }
  if (canvasId < 0) {
    canvasId = 1000;
    doc["objects"].push_back({{"id", canvasId}, {"name", "Canvas"}, {"template", "UI/MainCanvas"}});
  }
  auto at = [canvasId](const char* path) { return nlohmann::json{{"ref", canvasId}, {"path", path}}; };
  for (auto& object : doc["objects"]) {
    if (!object.contains("components")) continue;
    for (auto& component : object["components"]) {
      if (component.value("type", "") != "GameManager") continue;
      component["floatingJoystick"] = at("CanvasMove/FloatingJoystick");
      component["canvasMove"] = at("CanvasMove");
      component["tutMove"] = at("TutMove");
      component["hack"] = at("DevPanel");
      component["inputHack"] = at("DevPanel/Window/InputLevel");
      component["inputHackSpeed"] = at("DevPanel/Window/InputSpeed");
      component["checkboxRescueHack"] = at("DevPanel/Window/RescueToggle");
      component["speedTxt"] = at("DevPanel/Window/SpeedText");
    }
  }
  return doc;
}

// The main scene as the game boots it, in a new runtime: headless, or drawing in a window of the given
// size that steps 20 frames a second (the screenshot tests only let the screens settle). nullptr, with
// a test failure, when the build list, the window or the scene cannot be had.
inline std::unique_ptr<engine::Runtime> StartMainScene(int windowWidth = 0, int windowHeight = 0) {
  engine::RuntimeOptions options;
  options.assetsDir = TIPTOE_ASSETS_DIR;
  const bool window = windowWidth > 0 && windowHeight > 0;
  if (window) {
    options.headless = false;
    options.frameLength = 1.0 / 20.0;
  }
  auto runtime = std::make_unique<engine::Runtime>(options);
  if (window && !runtime->GetService<engine::Renderer>().OpenWindow(windowWidth, windowHeight, "Tiptoe")) {
    ADD_FAILURE() << "no window of " << windowWidth << "x" << windowHeight;
    return nullptr;
  }
  if (!runtime->LoadBuildList(std::string(TIPTOE_ASSETS_DIR) + "/Scenes/BuildList.json")) {
    ADD_FAILURE() << "no build list";
    return nullptr;
  }
  engine::Scene& main = runtime->CreateScene("Main");
  runtime->SetActiveScene(main);
  if (!engine::SceneFile::LoadScene(*runtime, main, MainSceneWithScreens(TIPTOE_ASSETS_DIR), "Main")) {
    ADD_FAILURE() << "the main scene did not load";
    return nullptr;
  }
  return runtime;
}

// The game's main scene loaded from its file with the screens, booted into the furthest level.
class MainSceneUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game::RegisterAllComponents();
    RegisterUiComponents();
    BootMain();
  }
  // Loads the main scene afresh (the player record stays as it is) and plays three frames.
  void BootMain() {
    runtime.reset();
    log.Clear();
    runtime = StartMainScene();
    for (const auto& e : log.Entries())
      if (e.level != engine::LogLevel::Info) ADD_FAILURE() << e.text;
    ASSERT_TRUE(runtime);
    hud = HUDSystem::Instance();
    Frames(3);
  }
  void Key(engine::KeyCode key) {
    auto& input = runtime->GetService<engine::Input>();
    input.InjectKey(key, true);
    Frames(1);
    input.InjectKey(key, false);
    Frames(1);
  }
};

}  // namespace uitest
