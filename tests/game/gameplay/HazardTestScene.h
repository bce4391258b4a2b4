// HazardTestScene: what the hazard, cannon and prop tests share on top of GameplayTestScene: the
// component registration, a walled room, a cat that carries the cannon, and a record of the
// hazard events (declare it before the runtime, whose teardown still runs destruction hooks).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine
class GameplayTestScene;

namespace HazardTestScene {
// Registers every gameplay type the templates name, hazards included (once per process).
void RegisterTypes();
// A floor from (-half, -half) to (half, half) with walls around it, and its navigation mesh.
void Room(GameplayTestScene& level, int half = 6);
// The path of a cat template whose "Cannon" child is the carried cannon, wired to the cat.
const std::string& CannonCatPath(GameplayTestScene& level);
// A source with a clip in the main scene, put into one of the sound manager's slots, so a test can
// tell whether that sound played.
engine::AudioSource& SoundSource(GameplayTestScene& level, engine::Ref<engine::AudioSource>& slot,
                                 const char* clip = "Sounds/door.wav");
}  // namespace HazardTestScene

class HazardEvents {
 public:
  HazardEvents() {
    auto& d = Vantrel::EventDispatcher::Instance();
    d.RegisterListener<Vantrel::EventKey::ActiveElectric>(this, &HazardEvents::OnElectric);
    d.RegisterListener<Vantrel::EventKey::ActiveLaser>(this, &HazardEvents::OnLaser);
    d.RegisterListener<Vantrel::EventKey::PlayerElectrized>(this, &HazardEvents::OnPlayerShock);
    d.RegisterListener<Vantrel::EventKey::PetRescueElectrized>(this, &HazardEvents::OnPetShock);
    d.RegisterListener<Vantrel::EventKey::Teleport>(this, &HazardEvents::OnTeleport);
    d.RegisterListener<Vantrel::EventKey::CollectCannon>(this, &HazardEvents::OnCollect);
    d.RegisterListener<Vantrel::EventKey::EatFood>(this, &HazardEvents::OnEatFood);
    d.RegisterListener<Vantrel::EventKey::EndGame>(this, &HazardEvents::OnEndGame);
  }
  ~HazardEvents() {
    auto& d = Vantrel::EventDispatcher::Instance();
    d.RemoveListener<Vantrel::EventKey::ActiveElectric>(this, &HazardEvents::OnElectric);
    d.RemoveListener<Vantrel::EventKey::ActiveLaser>(this, &HazardEvents::OnLaser);
    d.RemoveListener<Vantrel::EventKey::PlayerElectrized>(this, &HazardEvents::OnPlayerShock);
    d.RemoveListener<Vantrel::EventKey::PetRescueElectrized>(this, &HazardEvents::OnPetShock);
    d.RemoveListener<Vantrel::EventKey::Teleport>(this, &HazardEvents::OnTeleport);
    d.RemoveListener<Vantrel::EventKey::CollectCannon>(this, &HazardEvents::OnCollect);
    d.RemoveListener<Vantrel::EventKey::EatFood>(this, &HazardEvents::OnEatFood);
    d.RemoveListener<Vantrel::EventKey::EndGame>(this, &HazardEvents::OnEndGame);
  }
  HazardEvents(const HazardEvents&) = delete;
  HazardEvents& operator=(const HazardEvents&) = delete;

  std::vector<bool> electric;  // every ActiveElectric state raised, in order
  std::vector<bool> laser;
  int playerShocks = 0;
  int petShocks = 0;
  std::vector<engine::Ref<engine::Transform>> teleports;
  int collects = 0;
  int eatFoods = 0;
  int endGames = 0;

 private:
  void OnElectric(const Vantrel::EventKey::ActiveElectric& e) { electric.push_back(e.isActive); }
  void OnLaser(const Vantrel::EventKey::ActiveLaser& e) { laser.push_back(e.isActive); }
  void OnPlayerShock() { ++playerShocks; }
  void OnPetShock() { ++petShocks; }
  void OnTeleport(const Vantrel::EventKey::Teleport& e) { teleports.push_back(e.tele_Exit); }
  void OnCollect() { ++collects; }
  void OnEatFood() { ++eatFoods; }
  void OnEndGame() { ++endGames; }
};
