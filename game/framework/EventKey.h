// EventKey: the event catalogue, the records through which the game's subsystems signal each other.
//
// Each record is a small value copied on every raise; fields are in declaration order. A record
// without fields is raised as EventKey::Name{}.
#pragma once

#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "game/data/AreasHardData.h"
#include "game/flow/ConditionLevel.h"
#include "game/framework/IEventParams.h"

namespace engine {
class Transform;
}

namespace Vantrel {

struct EventKey : IEventParams {
  // A freed pet joined the cat's followers; the new number of followers.
  struct PetRescueCountParam : IEventParams {
    int petCount = 0;
    PetRescueCountParam() = default;
    explicit PetRescueCountParam(int petCount) : petCount(petCount) {}
  };

  // A rescue level was won with a pet the player does not own yet.
  struct PetRescueRewardParam : IEventParams {
    int idPet = 0;
    PetRescueRewardParam() = default;
    explicit PetRescueRewardParam(int idPet) : idPet(idPet) {}
  };

  // The level scene started; its kind.
  struct ConditionLv : IEventParams {
    ConditionLevel condition = ConditionLevel::Single;
    ConditionLv() = default;
    explicit ConditionLv(ConditionLevel condition) : condition(condition) {}
  };

  // The level ended: at the finish (won) or by a catch (lost).
  struct EndGame : IEventParams {
    bool isWin = false;
    bool rescue = false;
    EndGame() = default;
    EndGame(bool isWin, bool rescue) : isWin(isWin), rescue(rescue) {}
  };

  // A press began on the on-screen joystick.
  struct TapControl : IEventParams {};

  // The result screen is due.
  struct ShowResult : IEventParams {
    bool isWin = false;
    bool rescue = false;
    ShowResult() = default;
    ShowResult(bool isWin, bool rescue) : isWin(isWin), rescue(rescue) {}
  };

  struct EatFood : IEventParams {};
  struct EatHidding : IEventParams {};
  struct CollectCannon : IEventParams {};

  // An electric floor control's state, at its start and on every toggle.
  struct ActiveElectric : IEventParams {
    bool isActive = false;
    ActiveElectric() = default;
    explicit ActiveElectric(bool isActive) : isActive(isActive) {}
  };

  // A laser control's state, at its start and on every toggle.
  struct ActiveLaser : IEventParams {
    bool isActive = false;
    ActiveLaser() = default;
    explicit ActiveLaser(bool isActive) : isActive(isActive) {}
  };

  struct PlayerElectrized : IEventParams {};
  struct PetRescueElectrized : IEventParams {};

  // The cat entered a teleport pad; the exit point.
  struct Teleport : IEventParams {
    engine::Ref<engine::Transform> tele_Exit;
    Teleport() = default;
    explicit Teleport(engine::Ref<engine::Transform> tele_Exit) : tele_Exit(std::move(tele_Exit)) {}
  };

  // A level scene started loading.
  struct StartNewLevel : IEventParams {
    int level = 0;
    bool isBonus = false;
    bool isRescue = false;
    StartNewLevel() = default;
    StartNewLevel(int level, bool isBonus, bool isRescue)
        : level(level), isBonus(isBonus), isRescue(isRescue) {}
  };

  struct ComingSoon : IEventParams {};

  // The coin balance was stored; the new balance, not the difference.
  struct CoinChange : IEventParams {
    int numberChange = 0;
    CoinChange() = default;
    explicit CoinChange(int numberChange) : numberChange(numberChange) {}
  };

  // The developer panel changed the cat's speed.
  struct ChangeSpeed : IEventParams {
    float speed = 0.0f;
    ChangeSpeed() = default;
    explicit ChangeSpeed(float speed) : speed(speed) {}
  };

  struct NotEnoughGold : IEventParams {};
  struct AdNotReady : IEventParams {};

  // An island is visited.
  struct VisitArea : IEventParams {
    int idArea = 0;
    AreasHardData::AreaData areaData;
    VisitArea() = default;
    VisitArea(int idArea, AreasHardData::AreaData areaData) : idArea(idArea), areaData(std::move(areaData)) {}
  };

  struct StopVisitArea : IEventParams {};

  // The coins suffice but no required pet is owned; the required pet's icon.
  struct NotEligibleArea : IEventParams {
    engine::AssetPath icon;
    NotEligibleArea() = default;
    explicit NotEligibleArea(engine::AssetPath icon) : icon(std::move(icon)) {}
  };

  // A box gave a pet; its icon.
  struct NewPetPopup : IEventParams {
    engine::AssetPath icon;
    NewPetPopup() = default;
    explicit NewPetPopup(engine::AssetPath icon) : icon(std::move(icon)) {}
  };

  // An unopened reward box was tapped.
  struct OpenBox : IEventParams {
    int idBox = 0;
    OpenBox() = default;
    explicit OpenBox(int idBox) : idBox(idBox) {}
  };

  struct CloseGiftPet : IEventParams {};
  struct HasMove : IEventParams {};

  struct ChangeSkin : IEventParams {
    int idSkin = 0;
    ChangeSkin() = default;
    explicit ChangeSkin(int idSkin) : idSkin(idSkin) {}
  };

  struct ChangeTrail : IEventParams {
    int idTrail = 0;
    ChangeTrail() = default;
    explicit ChangeTrail(int idTrail) : idTrail(idTrail) {}
  };

  struct DoneTutSkin : IEventParams {};
  struct TutArea : IEventParams {};
  struct CheckWinDC : IEventParams {};

  // A puzzle was solved; the dog's route (glm::vec3 is engine::Vec3).
  struct WinDC : IEventParams {
    std::vector<glm::vec3> listPos;
    WinDC() = default;
    explicit WinDC(std::vector<glm::vec3> listPos) : listPos(std::move(listPos)) {}
  };

  struct ShowResultDC : IEventParams {};
  struct ComingSoonDogConnect : IEventParams {};

  // The next puzzle level is still locked.
  struct UnlockXDogConnect : IEventParams {
    int n = 0;
    UnlockXDogConnect() = default;
    explicit UnlockXDogConnect(int n) : n(n) {}
  };

  struct StopPlayMode : IEventParams {};
};

}  // namespace Vantrel
