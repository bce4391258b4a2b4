// ServicesFixture: the main scene's managers built in code over scripted services: the remote
// configuration and analytics manager, the advertising manager, sound and the level flow on
// stand-in level scenes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/store/MemoryStore.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlaceholderLevels.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/platform/DeviceTime.h"
#include "game/platform/Reachability.h"
#include "game/services/AdManager.h"
#include "game/services/AdSettings.h"
#include "game/services/FirebaseManager.h"
#include "tests/game/services/ScriptedServices.h"

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerData::SetStore(&store);
    AdMediation::Install(&ads);
    Attribution::Install(&attribution);
    RemoteConfig::Install(&config);
    AnalyticsSink::Install(&events);
    DeviceTime::SetFixedUnixTime(1'800'000'000);
  }
  void TearDown() override {
    runtime.reset();
    PlayerData::SetStore(nullptr);
    AdMediation::Install(nullptr);
    Attribution::Install(nullptr);
    RemoteConfig::Install(nullptr);
    AnalyticsSink::Install(nullptr);
    Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    DeviceTime::ClearFixed();
  }

  // The managers in the main scene's order; with `withFlow` the level flow opens its first level.
  void Boot(bool withFlow = true) {
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
    RegisterPlaceholderLevels(*runtime, PlaceholderScope::EveryLevel);
    runtime->CreateObject("ResourcesData").AddComponent<ResourcesData>();
    firebase = runtime->CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    adManager = runtime->CreateObject("AdManager").AddComponent<AdManager>();
    runtime->CreateObject("SoundManager").AddComponent<SoundManager>();
    if (withFlow) game = runtime->CreateObject("GameManager").AddComponent<GameManager>();
    Frames(2);
  }

  // Ends the dependency check as available and the fetch with the given values.
  void FetchValues(std::map<std::string, std::string> values, TaskStatus status = TaskStatus::Completed) {
    ASSERT_TRUE(config.dependencyDone) << "no dependency check was started";
    config.dependencyDone(DependencyStatus::Available);
    config.EndFetch(status, std::move(values));
  }

  // The ad network reports itself initialized.
  void InitializeAds() {
    ASSERT_TRUE(ads.initialized) << "the advertising manager registered no initialized callback";
    ads.initialized();
  }

  void Frames(int n = 1) { runtime->StepFrames(n); }
  void Seconds(double s) { runtime->StepSeconds(s); }

  // True when no log line holds the SDK key, an ad unit id or the app token.
  static bool LogHoldsNoSecret(const engine::LogCapture& log) {
    for (const engine::LogEntry& e : log.Entries())
      for (std::string_view secret :
           {AdSettings::AdSdkKey(), AdSettings::InterstitialAdUnitId(), AdSettings::RewardedAdUnitId(),
            AdSettings::BannerAdUnitId(), AdSettings::AttributionAppToken()})
        if (e.text.find(secret) != std::string::npos) return false;
    return true;
  }

  int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.events.begin(), events.events.end(), event));
  }

  engine::LogCapture log;
  engine::MemoryStore store;
  ScriptedAdNetwork ads;
  RecordingAttribution attribution;
  ScriptedRemoteConfig config;
  RecordingEvents events;
  std::unique_ptr<engine::Runtime> runtime;
  FirebaseManager* firebase = nullptr;
  AdManager* adManager = nullptr;
  GameManager* game = nullptr;
};
