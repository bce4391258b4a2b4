// GameplayEvents: records the level events a gameplay test checks (declare it before the runtime,
// whose teardown still runs the level objects' destruction hooks).
#pragma once

#include <vector>

#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

// Hooks one handler per event key into the single dispatcher on construction and unhooks the same
// handlers on destruction. In between, a raised event lands in a public vector or counter that the
// test reads directly. Events with a payload keep their values in arrival order, the others only a
// count. The end-game and reward handlers also share one list, which records how those two kinds
// interleave.
class GameplayEvents {
 public:
  GameplayEvents() {
    auto& events = Vantrel::EventDispatcher::Instance();
    events.RegisterListener<Vantrel::EventKey::EndGame>(this, &GameplayEvents::OnEndGame);
    events.RegisterListener<Vantrel::EventKey::PetRescueCountParam>(this, &GameplayEvents::OnPetCount);
    events.RegisterListener<Vantrel::EventKey::PetRescueRewardParam>(this, &GameplayEvents::OnReward);
    events.RegisterListener<Vantrel::EventKey::HasMove>(this, &GameplayEvents::OnHasMove);
    events.RegisterListener<Vantrel::EventKey::EatFood>(this, &GameplayEvents::OnEatFood);
    events.RegisterListener<Vantrel::EventKey::EatHidding>(this, &GameplayEvents::OnEatHidding);
    events.RegisterListener<Vantrel::EventKey::TapControl>(this, &GameplayEvents::OnTap);
  }
  // Mirrors the constructor: each key is removed with the same object and method it was registered
  // with. A key added above needs its partner here, or the dispatcher would keep the address of a
  // destroyed recorder.
  ~GameplayEvents() {
    auto& events = Vantrel::EventDispatcher::Instance();
    events.RemoveListener<Vantrel::EventKey::EndGame>(this, &GameplayEvents::OnEndGame);
    events.RemoveListener<Vantrel::EventKey::PetRescueCountParam>(this, &GameplayEvents::OnPetCount);
    events.RemoveListener<Vantrel::EventKey::PetRescueRewardParam>(this, &GameplayEvents::OnReward);
    events.RemoveListener<Vantrel::EventKey::HasMove>(this, &GameplayEvents::OnHasMove);
    events.RemoveListener<Vantrel::EventKey::EatFood>(this, &GameplayEvents::OnEatFood);
    events.RemoveListener<Vantrel::EventKey::EatHidding>(this, &GameplayEvents::OnEatHidding);
    events.RemoveListener<Vantrel::EventKey::TapControl>(this, &GameplayEvents::OnTap);
  }
  // Listeners are tied to this object's address, so a copy would receive no events, yet its
  // destructor would still try to remove itself.
  GameplayEvents(const GameplayEvents&) = delete;
  GameplayEvents& operator=(const GameplayEvents&) = delete;

  std::vector<Vantrel::EventKey::EndGame> endGames;
  std::vector<int> petCounts;
  std::vector<int> rewards;
  int hasMoves = 0;
  int eatFoods = 0;
  int eatHiddings = 0;
  int taps = 0;
  // Raise order of EndGame (e) and PetRescueRewardParam (r), to check which comes first.
  std::vector<char> order;

 private:
  void OnEndGame(const Vantrel::EventKey::EndGame& e) {
    endGames.push_back(e);
    order.push_back('e');
  }
  void OnPetCount(const Vantrel::EventKey::PetRescueCountParam& e) { petCounts.push_back(e.petCount); }
  void OnReward(const Vantrel::EventKey::PetRescueRewardParam& e) {
    // Keeps the pet's id; the size of the vector gives the number of rewards.
    rewards.push_back(e.idPet);
    order.push_back('r');
  }
  void OnHasMove() { ++hasMoves; }
  void OnEatFood() { ++eatFoods; }
  void OnEatHidding() { ++eatHiddings; }
  void OnTap() { ++taps; }
};
