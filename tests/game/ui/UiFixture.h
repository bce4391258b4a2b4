// UiFixture: a headless runtime with the main scene's managers and canvas built in code, the real
// screen templates, stand-in level scenes, and taps delivered to widgets through the event system.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/GuiModule.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/MemoryStore.h"
#include "game/connect/ConnectTypes.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlaceholderLevels.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/islands/IslandsTypes.h"
#include "game/platform/AdMediation.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/DeviceTime.h"
#include "game/services/AdManager.h"
#include "game/services/FirebaseManager.h"
#include "game/ui/UiTypes.h"
#include "game/ui/ingame/HUDSystem.h"
#include "tests/support/FakeServices.h"

namespace uitest {

// The screens' tests start with nothing loaded: rewards are granted at once, as without ads.
class RecordingAds final : public FakeAds {
 public:
  RecordingAds() : FakeAds(false) {}
};
using RecordingAnalytics = FakeAnalytics;

inline void RegisterEverything() {
  engine::RegisterGuiComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  RegisterFlowComponents();
  RegisterUiComponents();
  RegisterIslandsComponents();
  RegisterConnectComponents();
}

// Members that record hooks come before the runtime: its teardown still runs destruction hooks.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEverything();
    PlayerData::SetStore(&store);
    AdMediation::Install(&ads);
    AnalyticsSink::Install(&analytics);
    DeviceTime::SetFixedDayOfYear(100);
  }

  void TearDown() override {
    runtime.reset();
    PlayerData::SetStore(nullptr);
    AdMediation::Install(nullptr);
    AnalyticsSink::Install(nullptr);
    FlowScreens::Install(nullptr);
    DeviceTime::ClearFixed();
  }

  // The main scene's managers and canvas in the order the main scene places them. With `play`, the
  // level flow starts on the first frame and the first level is in place after the second.
  void Boot(bool play = true, int width = 1080, int height = 1920) {
    runtime.reset();
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
    runtime->GetService<engine::GuiSystem>().SetScreenSize(width, height);
    RegisterPlaceholderLevels(*runtime, PlaceholderScope::EveryLevel);
    runtime->CreateObject("ResourcesData").AddComponent<ResourcesData>();
    firebase = runtime->CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    firebase->SetInitialized(true);
    adManager = runtime->CreateObject("AdManager").AddComponent<AdManager>();
    engine::SceneObject& soundObject = runtime->CreateObject("SoundManager");
    sound = soundObject.AddComponent<SoundManager>();
    sound->buttonSound = Source(soundObject, "Button");
    sound->win1Sound = Source(soundObject, "Win1");
    sound->loseSound = Source(soundObject, "Lose");
    sound->themeSound = Source(soundObject, "Theme");
    engine::SceneObject& canvasObject = runtime->CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto* scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler->SetMatchMode(engine::CanvasScaler::MatchMode::Expand);
    hud = canvasObject.AddComponent<HUDSystem>();
    if (play) {
      game = runtime->CreateObject("GameManager").AddComponent<GameManager>();
      Frames(2);
    } else {
      Frames(1);
    }
  }

  engine::AudioSource* Source(engine::SceneObject& parent, const std::string& name) {
    auto* source = runtime->CreateObject(name, parent.GetTransform()).AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::Silence(name, 5.0));
    return source;
  }

  void Frames(int n = 1) { runtime->StepFrames(n); }
  void Seconds(double s) { runtime->StepSeconds(s); }

  engine::EventSystem& Events() { return runtime->GetService<engine::EventSystem>(); }

  // The centre of a widget on the screen, as laid out now.
  engine::Vec2 CentreOf(engine::SceneObject& widget) {
    runtime->GetService<engine::GuiSystem>().UpdateLayout();
    auto* rt = widget.GetComponent<engine::RectTransform>();
    EXPECT_NE(rt, nullptr) << widget.Name() << " is not a widget";
    if (!rt) return {0, 0};
    const engine::GuiRect r = rt->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // A press and a release at the widget's centre: it reaches whatever is on top there.
  void Tap(engine::SceneObject& widget) {
    const engine::Vec2 p = CentreOf(widget);
    Events().InjectPointer(engine::EventSystem::PointerAction::Down, p);
    Events().InjectPointer(engine::EventSystem::PointerAction::Up, p);
  }
  template <class C>
  void Tap(const engine::Ref<C>& ref) {
    ASSERT_TRUE(ref) << "no such widget";
    Tap(ref->Owner());
  }

  // The panel of a class made so far (nullptr when none).
  template <class P>
  P* PanelOf() {
    for (Panel* p : hud->Panels())
      if (auto* q = dynamic_cast<P*>(p)) return q;
    return nullptr;
  }
  template <class P>
  bool Shown() {
    P* p = PanelOf<P>();
    return p && p->Owner().ActiveInHierarchy();
  }

  static bool Visible(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }
  template <class C>
  static bool Visible(const engine::Ref<C>& ref) {
    if constexpr (std::is_same_v<C, engine::SceneObject>)
      return Visible(ref.Get());
    else
      return ref && ref->Owner().ActiveInHierarchy();
  }
  static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->GetText() : "<none>"; }

  void Raise(const auto& record) { Vantrel::EventDispatcher::Instance().Dispatch(record); }
  void Win(bool rescue = false) { Raise(Vantrel::EventKey::EndGame(true, rescue)); }
  void Lose() { Raise(Vantrel::EventKey::EndGame(false, false)); }

  std::vector<std::string> LevelScenes() const {
    std::vector<std::string> names;
    for (engine::Scene* s : runtime->LoadedScenes())
      if (s->Name().rfind("Level", 0) == 0) names.push_back(s->Name());
    return names;
  }

  engine::LogCapture log;
  engine::MemoryStore store;
  RecordingAds ads;
  RecordingAnalytics analytics;
  std::unique_ptr<engine::Runtime> runtime;
  HUDSystem* hud = nullptr;
  GameManager* game = nullptr;
  SoundManager* sound = nullptr;
  AdManager* adManager = nullptr;
  FirebaseManager* firebase = nullptr;
};

}  // namespace uitest
