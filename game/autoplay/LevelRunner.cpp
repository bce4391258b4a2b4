// LevelRunner: the main-scene stand-in, the additive level load, the per-frame stick and the ending.
#include "game/autoplay/LevelRunner.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/RectTransform.h"  // FloatingJoystick.h uses it inline
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "game/GameModule.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/AutomaticCannon.h"
#include "game/gameplay/CoinBonus.h"
#include "game/gameplay/Electricity.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/LaserWall.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Princes.h"
#include "game/gameplay/TreasureBonus.h"

#ifndef TIPTOE_ASSETS_DIR
#define TIPTOE_ASSETS_DIR "assets"
#endif

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

const char* LevelOutcomeName(LevelOutcome outcome) {
  switch (outcome) {
    case LevelOutcome::Won:
      return "won";
    case LevelOutcome::Lost:
      return "lost";
    default:
      return "playing";
  }
}

namespace {

void RegisterOnce() {
  static const bool done = [] {
    game::RegisterAllComponents();
    return true;
  }();
  (void)done;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

int SceneNumber(const std::string& scene) {
  const size_t space = scene.rfind(' ');
  if (space == std::string::npos) return 0;
  try {
    return std::stoi(scene.substr(space + 1));
  } catch (const std::exception&) {
    return 0;
  }
}

// The save a player would have when the level flow loads this scene: the furthest level index
// that leads to it, and the flag of a special level. Rescue scene k is due at index k × 5 (the
// level flow's rescue cadence), which also decides the pets' looks.
void PrepareSave(const std::string& scene, int rescueCadence) {
  const int n = SceneNumber(scene);
  PlayerData::SetIsLevelBonus(false);
  PlayerData::SetIsLevelRescue(false);
  if (StartsWith(scene, "LevelBonus ")) {
    PlayerData::SetIsLevelBonus(true);
    PlayerData::SetLevelUnlock(9);
  } else if (StartsWith(scene, "LevelRescue ")) {
    PlayerData::SetIsLevelRescue(true);
    PlayerData::SetLevelUnlock(n * rescueCadence);
  } else {
    PlayerData::SetLevelUnlock(n > 0 ? n - 1 : 0);
  }
}

struct Hasher : engine::Fnv1a {
  void Pose(const engine::Transform& t) {
    const engine::Vec3 p = t.Position();
    const engine::Quat q = t.Rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Float(f);
  }
};

}  // namespace

namespace {

// The joystick the game steers the cat with is the canvas's: its dead zone (and snapping) decide
// which small stick values move the cat at all. A track found here must win in the game, so the
// runner's stick reads the same settings from the same template.
void GameJoystickSettings(const std::string& assetsDir, engine::FloatingJoystick& stick) {
  const std::string path = (std::filesystem::path(assetsDir) / "UI" / "MainCanvas.json").string();
  std::ifstream in(path);
  const nlohmann::json canvas = nlohmann::json::parse(in, nullptr, false);
  if (canvas.is_discarded()) {
    engine::Log::Error("LevelRunner: cannot read the joystick's settings from " + path);
    return;
  }
  const nlohmann::json* found = nullptr;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    if (found) return;
    if (node.is_object()) {
      if (node.value("type", "") == "FloatingJoystick") {
        found = &node;
        return;
      }
      for (const auto& item : node.items()) walk(item.value());
    } else if (node.is_array()) {
      for (const auto& item : node) walk(item);
    }
  };
  walk(canvas);
  if (!found) {
    engine::Log::Error("LevelRunner: " + path + " holds no FloatingJoystick");
    return;
  }
  if (auto d = found->find("deadZone"); d != found->end() && d->is_number())
    stick.SetDeadZone(d->get<float>());
  if (auto x = found->find("snapX"); x != found->end() && x->is_boolean()) stick.SetSnapX(x->get<bool>());
  if (auto y = found->find("snapY"); y != found->end() && y->is_boolean()) stick.SetSnapY(y->get<bool>());
}

}  // namespace

LevelRunner::LevelRunner(LevelRunnerOptions options) : options_(std::move(options)) {
  RegisterOnce();
  store_ = std::make_unique<engine::MemoryStore>();
  PlayerData::SetStore(store_.get());

  engine::RuntimeOptions ro;
  ro.headless = true;
  ro.realClock = false;
  ro.assetsDir = options_.assetsDir.empty() ? TIPTOE_ASSETS_DIR : options_.assetsDir;
  ro.seed = options_.seed;
  runtime_ = std::make_unique<engine::Runtime>(ro);

  auto& events = EventDispatcher::Instance();
  events.RegisterListener<EventKey::EndGame>(
      this, [this](const EventKey::EndGame& e) { OnEnd(e.isWin ? LevelOutcome::Won : LevelOutcome::Lost); });
  events.RegisterListener<EventKey::PlayerElectrized>(this, [this] { OnEnd(LevelOutcome::Lost); });
  events.RegisterListener<EventKey::PetRescueElectrized>(this, [this] { OnEnd(LevelOutcome::Lost); });
  // The level flow hears the level's kind (the finish of a rescue level asks it).
  events.RegisterListener<EventKey::ConditionLv>(this, [this](const EventKey::ConditionLv& e) {
    if (GameManager* flow = Flow()) flow->ConditionLv(e);
  });
  listening_ = true;
}

LevelRunner::~LevelRunner() {
  // The level's objects remove their own listeners as the runtime goes; ours go after them, since
  // teardown may still raise an event.
  runtime_.reset();
  if (listening_) {
    auto& events = EventDispatcher::Instance();
    const void* token = this;
    events.RemoveListener<EventKey::EndGame>(token);
    events.RemoveListener<EventKey::PlayerElectrized>(token);
    events.RemoveListener<EventKey::PetRescueElectrized>(token);
    events.RemoveListener<EventKey::ConditionLv>(token);
  }
  PlayerData::SetStore(nullptr);
}

bool LevelRunner::Load(const std::string& scene) {
  engine::Runtime& rt = *runtime_;
  if (!scene_.empty()) {
    engine::Log::Error("LevelRunner: '" + scene_ + "' is loaded already; a runner plays one level");
    return false;
  }
  scene_ = scene;
  constexpr int kRescueCadence = 5;
  PrepareSave(scene, kRescueCadence);

  // The main scene's managers, in the order the main scene holds them.
  engine::Scene& main = rt.CreateScene("Main");
  rt.SetActiveScene(main);
  rt.CreateObject("ResourcesData", &main).AddComponent<ResourcesData>();
  rt.CreateObject("SoundManager", &main).AddComponent<SoundManager>();
  engine::SceneObject& stick = rt.CreateObject("FloatingJoystick", &main);
  GameJoystickSettings(rt.Options().assetsDir, *stick.AddComponent<engine::FloatingJoystick>());
  engine::SceneObject& flowObject = rt.CreateObject("GameManager", &main);
  GameManager* flow = flowObject.AddComponent<GameManager>();
  // Disabled before its start: it holds its single-instance slot and the joystick, and loads no
  // level of its own.
  flow->SetEnabled(false);
  flow->floatingJoystick = &stick;
  flow->SetLevelRescueConfig(kRescueCadence);
  flow_ = flow;
  coinsAtLoad_ = PlayerData::Coin();

  // The level comes to life on a frame at the start of the fixed-step pattern.
  while ((rt.FrameCount() + 1) % kLevelFrameCadence != 0) rt.Step();
  rt.LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
  rt.Step();
  if (!rt.GetSceneByName(scene)) {
    engine::Log::Error("LevelRunner: scene '" + scene + "' did not load");
    return false;
  }
  if (!Cat()) {
    engine::Log::Error("LevelRunner: scene '" + scene + "' has no cat");
    return false;
  }
  frame_ = 0;
  return true;
}

void LevelRunner::Step(float horizontal, float vertical) {
  // The joystick reads the gamepad stick while no finger holds it; the stick is applied at the
  // next frame start, before the cat reads it.
  runtime_->GetService<engine::Input>().InjectGamepadStick({horizontal, vertical});
  runtime_->Step();
  ++frame_;
}

void LevelRunner::OnEnd(LevelOutcome outcome) {
  if (outcome_ != LevelOutcome::Playing) return;
  outcome_ = outcome;
  endFrame_ = frame_ + 1;  // raised inside the frame being stepped
  if (Player* cat = Cat()) petsAtEnd_ = cat->GetCountRescue();
}

int LevelRunner::PetsFollowing() const {
  if (outcome_ != LevelOutcome::Playing) return petsAtEnd_;
  Player* cat = Cat();
  return cat ? cat->GetCountRescue() : 0;
}

int LevelRunner::CoinsGained() const {
  return PlayerData::SaturatingAdd(PlayerData::Coin(), -int64_t{coinsAtLoad_});
}

Player* LevelRunner::Cat() const { return runtime_->FindObjectOfType<Player>(); }
std::vector<EnemyBase*> LevelRunner::Officers() const { return runtime_->FindObjectsOfType<EnemyBase>(); }
std::vector<Princes*> LevelRunner::Pets() const { return runtime_->FindObjectsOfType<Princes>(); }
GameManager* LevelRunner::Flow() const { return flow_.Get(); }

LevelCensus LevelRunner::Census() const {
  LevelCensus c;
  c.officers = static_cast<int>(Officers().size());
  c.pets = static_cast<int>(Pets().size());
  c.hazards = static_cast<int>(runtime_->FindObjectsOfType<Electricity>().size() +
                               runtime_->FindObjectsOfType<LaserWall>().size() +
                               runtime_->FindObjectsOfType<AutomaticCannon>().size());
  c.coins = static_cast<int>(runtime_->FindObjectsOfType<CoinBonus>().size() +
                             runtime_->FindObjectsOfType<TreasureBonus>().size());
  return c;
}

uint64_t LevelRunner::StateHash() const {
  Hasher h;
  if (Player* cat = Cat()) h.Pose(cat->GetTransform());
  for (Princes* pet : Pets()) h.Pose(pet->GetTransform());
  for (EnemyBase* officer : Officers()) h.Pose(officer->GetTransform());
  const int32_t tail[] = {static_cast<int32_t>(outcome_), endFrame_, PetsFollowing()};
  h.Bytes(tail, sizeof tail);
  return h.value;
}

bool LevelReplay::Passed(const LevelTrack& track) const {
  if (!error.empty()) return false;
  if (track.result == LevelResult::Win) return outcome == LevelOutcome::Won && pets >= track.pets;
  return outcome == LevelOutcome::Lost;
}

LevelReplay ReplayTrack(const LevelTrack& track, const LevelRunnerOptions& options) {
  LevelReplay result;
  LevelRunner runner(options);
  if (!runner.Load(track.scene)) {
    result.error = "scene '" + track.scene + "' does not load";
    return result;
  }
  result.census = runner.Census();
  for (const auto& seg : track.segments) {
    for (int i = 0; i < seg.frames && runner.Outcome() == LevelOutcome::Playing; ++i)
      runner.Step(seg.horizontal, seg.vertical);
    if (runner.Outcome() != LevelOutcome::Playing) break;
  }
  result.outcome = runner.Outcome();
  result.frames = runner.EndFrame() >= 0 ? runner.EndFrame() : runner.Frame();
  result.pets = runner.PetsFollowing();
  result.coins = runner.CoinsGained();
  result.hash = runner.StateHash();
  return result;
}
