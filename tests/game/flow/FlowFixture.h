// FlowFixture: a headless runtime with a main scene built in code (holder, services, sound, level
// flow), stand-in level scenes, and recorders for ads, analytics, screens and events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/store/MemoryStore.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlaceholderLevels.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/platform/AdMediation.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/DeviceTime.h"
#include "game/services/AdManager.h"
#include "game/services/FirebaseManager.h"
#include "tests/support/FakeServices.h"

// Gives the level flow tests a small main scene and replaces everything outside it with recorders.
// SetUp installs the in-memory save, the fakes and the event listeners; a test then writes its
// save values and calls Boot, which builds the managers and steps until the first level is in
// place. Win and Lose raise the ending events, and the vectors collect what the flow sends back.
// TearDown destroys the runtime before it takes the fakes away.
class FakeScreens final : public FlowScreens {
 public:
  void ShowDailyLogin() override { opened.push_back("DailyLoginPanel"); }
  void ShowRateUI() override { opened.push_back("RateUI"); }
  void PlayConnectMode() override { opened.push_back("DogConnect"); }
  std::vector<std::string> opened;
};

class FlowTest : public ::testing::Test {
 protected:
  // Everything is installed before any runtime exists, so the managers find the fakes from their
  // first frame.
  void SetUp() override {
    PlayerData::SetStore(&store);
    AdMediation::Install(&ads);
    AnalyticsSink::Install(&analytics);
    FlowScreens::Install(&screens);
    // Pins today to day 100, so a test can store 99 for a reward claimed yesterday and 100 for one
    // claimed today.
    DeviceTime::SetFixedDayOfYear(100);
    auto& events = Vantrel::EventDispatcher::Instance();
    events.RegisterListener<Vantrel::EventKey::StartNewLevel>(
        this, [this](const Vantrel::EventKey::StartNewLevel& e) { starts.push_back(e); });
    events.RegisterListener<Vantrel::EventKey::ShowResult>(
        this, [this](const Vantrel::EventKey::ShowResult& e) { results.push_back(e); });
    events.RegisterListener<Vantrel::EventKey::ChangeSpeed>(
        this, [this](const Vantrel::EventKey::ChangeSpeed& e) { speeds.push_back(e.speed); });
  }

  void TearDown() override {
    // Components may still use the store, ads or screens while they are destroyed, so the runtime
    // has to go before those are uninstalled.
    runtime.reset();
    auto& events = Vantrel::EventDispatcher::Instance();
    events.RemoveListener<Vantrel::EventKey::StartNewLevel>(static_cast<const void*>(this));
    events.RemoveListener<Vantrel::EventKey::ShowResult>(static_cast<const void*>(this));
    events.RemoveListener<Vantrel::EventKey::ChangeSpeed>(static_cast<const void*>(this));
    // The fakes are members of this fixture; clearing the global pointers keeps them from dangling
    // into the next test.
    PlayerData::SetStore(nullptr);
    AdMediation::Install(nullptr);
    AnalyticsSink::Install(nullptr);
    FlowScreens::Install(nullptr);
    DeviceTime::ClearFixed();
  }

  // The main scene's managers, in the order the main scene places them; the level flow starts on
  // the first frame and its first level scene is in place after the second.
  void Boot(int rescueConfig = 5, int bonusConfig = 9) {
    // Destroys the previous managers before new ones are created, so a test may call Boot
    // repeatedly. The save is left alone; a test that wants a fresh one clears the store itself.
    runtime.reset();
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
    RegisterPlaceholderLevels(*runtime, PlaceholderScope::EveryLevel);
    runtime->CreateObject("ResourcesData").AddComponent<ResourcesData>();
    firebase = runtime->CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    firebase->SetInitialized(true);
    adManager = runtime->CreateObject("AdManager").AddComponent<AdManager>();
    runtime->CreateObject("SoundManager").AddComponent<SoundManager>();
    engine::SceneObject& flow = runtime->CreateObject("GameManager");
    game = flow.AddComponent<GameManager>();
    // Both cadences are set before the first frame, because the choice of the first level depends
    // on them.
    game->SetLevelRescueConfig(rescueConfig);
    game->SetLevelBonusConfig(bonusConfig);
    Frames(2);
  }

  void Frames(int n = 1) { runtime->StepFrames(n); }

  // Loaded level scenes (every scene but the keep-alive one and the one the managers sit in).
  std::vector<std::string> LevelScenes() const {
    std::vector<std::string> names;
    // The test is on the prefix "Level", so "LevelBonus 3" and "LevelRescue 1" are listed along
    // with "Level 1".
    for (engine::Scene* s : runtime->LoadedScenes())
      if (s->Name().rfind("Level", 0) == 0) names.push_back(s->Name());
    return names;
  }

  std::vector<int> RescuePetIds() const {
    std::vector<int> ids;
    for (PlaceholderPet* pet : runtime->FindObjectsOfType<PlaceholderPet>()) ids.push_back(pet->petId);
    return ids;
  }

  // The second argument marks a rescue ending and is false here; a test that needs it true
  // dispatches EndGame itself.
  void Win() { Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::EndGame(true, false)); }
  void Lose() { Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::EndGame(false, false)); }

  engine::LogCapture log;
  engine::MemoryStore store;
  FakeAds ads;
  FakeAnalytics analytics;
  FakeScreens screens;
  std::vector<Vantrel::EventKey::StartNewLevel> starts;
  std::vector<Vantrel::EventKey::ShowResult> results;
  std::vector<float> speeds;
  std::unique_ptr<engine::Runtime> runtime;
  // These three point at components owned by the runtime: Boot fills them in, and they must not be
  // used after runtime.reset().
  GameManager* game = nullptr;
  AdManager* adManager = nullptr;
  FirebaseManager* firebase = nullptr;
};
