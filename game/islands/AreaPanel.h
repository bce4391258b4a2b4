// AreaPanel: the islands screen: the list of islands, and the visit view of one island with its
// coin claim every 30 minutes on the device clock, its count-down and the first island's lesson.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/framework/EventKey.h"
#include "game/ui/Panel.h"
#include "game/ui/widgets/ButtonBase.h"

class AreasHardData;

namespace engine {
class SceneObject;
class Slider;
class Text;
}  // namespace engine

class AreaPanel : public Panel {
 public:
  // Seconds between two claims of the same island.
  static constexpr int64_t kClaimInterval = 1800;
  static constexpr float kPopupTutDelay = 0.5f;

  // The first time: binds the buttons, listens for visits and takes the area data. Every time:
  // the list view, with the teaching hands hidden.
  void OnEnable() override;
  void OnDestroy() override;
  // The count-down while an island is shown, and the device's back key.
  void Update() override;

  // The visit view steps back to the list; the list goes home.
  void Back() override;

  void OnVisitArea(const Vantrel::EventKey::VisitArea& record);
  void CheckRemaining(int id);
  void StartCountDown();
  void StopCountDown();
  void DisplayTime(float timeToDisplay);
  void OnClaimEarning();
  void OnBack();
  void OnGoHome();

  // The count-down's text for `t` seconds left ("{0:00}:{1:00}" of the minutes and seconds of
  // t + 1) and the slider's value for it (not clamped; the slider clamps).
  static std::string RemainingText(float t);
  static float RemainingFill(float t);

  engine::Ref<ButtonBase> buttonHome;
  engine::Ref<ButtonBase> buttonBack;
  engine::Ref<engine::SceneObject> VisitContent;
  engine::Ref<engine::SceneObject> AreasContent;
  engine::Ref<engine::Text> remainingText;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Slider> remainingSlider;
  engine::Ref<ButtonBase> buttonClaim;
  engine::Ref<engine::SceneObject> popupTut;
  engine::Ref<engine::SceneObject> handTut1;
  engine::Ref<engine::SceneObject> handTut2;
  engine::Ref<engine::SceneObject> handTut3;
  engine::Ref<engine::SceneObject> effectTut;
  // The lesson popup's own close button (layout addition: the popup needs a way off the screen).
  engine::Ref<ButtonBase> buttonTutOk;
  bool hasVisitArea = false;
  int idArea = 0;
  int64_t lastTimeClaim = 0;
  float timeRemain = 0.0f;
  bool isRemaining = false;
  const AreasHardData* areaData = nullptr;
  int valueEarn = 0;

 private:
  // Island 0 that has never paid out: the lesson of the visit view applies.
  bool FirstIslandLesson() const;
  // The visited island has a claim slot (ids 0 to 5).
  bool HasClaimSlot(int id) const;

  bool bound_ = false;
};
