// IslandsTypes: the file names of the islands' components and of their fields.
#include "game/islands/IslandsTypes.h"

#include "engine/core/RegistryBuilder.h"
#include "engine/core/Transform.h"
#include "engine/gui/Image.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/render/Animator.h"
#include "game/islands/AreaCamera.h"
#include "game/islands/AreaManager.h"
#include "game/islands/AreaPanel.h"
#include "game/islands/AreasContainer.h"
#include "game/islands/IsLandManager.h"
#include "game/islands/ItemArea.h"
#include "game/islands/PetAreaPatrol.h"

// Ties the islands components to the scene and template files: each call names a component type,
// and its Field chain pairs a text name with the member it stands for. The files hold the text, so
// a member can be renamed in C++ as long as its string stays the same.
void RegisterIslandsComponents() {
  // The first two members belong to the base class Panel; listing them here lets a file set them
  // on an AreaPanel too.
  engine::RegisterComponent<AreaPanel>("AreaPanel")
      .Field("tapToHide", &Panel::tapToHide)
      .Field("physicBackEnable", &Panel::physicBackEnable)
      .Field("buttonHome", &AreaPanel::buttonHome)
      .Field("buttonBack", &AreaPanel::buttonBack)
      .Field("VisitContent", &AreaPanel::VisitContent)
      .Field("AreasContent", &AreaPanel::AreasContent)
      .Field("remainingText", &AreaPanel::remainingText)
      .Field("coinsText", &AreaPanel::coinsText)
      .Field("remainingSlider", &AreaPanel::remainingSlider)
      .Field("buttonClaim", &AreaPanel::buttonClaim)
      .Field("popupTut", &AreaPanel::popupTut)
      .Field("handTut1", &AreaPanel::handTut1)
      .Field("handTut2", &AreaPanel::handTut2)
      .Field("handTut3", &AreaPanel::handTut3)
      .Field("effectTut", &AreaPanel::effectTut)
      .Field("buttonTutOk", &AreaPanel::buttonTutOk);

  // listItems and areasData stay out: the rows are made from itemTemplate at run time, and Awake
  // takes the area data.
  engine::RegisterComponent<AreasContainer>("AreasContainer")
      .Field("itemTemplate", &AreasContainer::itemTemplate)
      .Field("content", &AreasContainer::content);

  // Only the row's widgets are listed. What it knows of its island (areaData, costArea,
  // isUnlocked, callback) is written by InitArea at each refresh.
  engine::RegisterComponent<ItemArea>("ItemArea")
      .Field("contentArea", &ItemArea::contentArea)
      .Field("petRequire", &ItemArea::petRequire)
      .Field("needs", &ItemArea::needs)
      .Field("groupBuy", &ItemArea::groupBuy)
      .Field("groupVisit", &ItemArea::groupVisit)
      .Field("groupUnlock", &ItemArea::groupUnlock)
      .Field("buttonBuy", &ItemArea::buttonBuy)
      .Field("buttonUnlock", &ItemArea::buttonUnlock)
      .Field("buttonVisit", &ItemArea::buttonVisit)
      .Field("costTxt", &ItemArea::costTxt)
      .Field("hand", &ItemArea::hand);

  engine::RegisterComponent<AreaManager>("AreaManager")
      .Field("listIsland", &AreaManager::listIsland)
      .Field("camera", &AreaManager::camera);

  // The order of listPet matters: entry j belongs to the j-th pet of the island's petRequirement,
  // so the two have to be reordered together.
  engine::RegisterComponent<IsLandManager>("IsLandManager").Field("listPet", &IsLandManager::listPet);

  engine::RegisterComponent<AreaCamera>("AreaCamera")
      .Field("PlayerTransform", &AreaCamera::PlayerTransform)
      .Field("SmoothFactor", &AreaCamera::SmoothFactor)
      .Field("LookAtPlayer", &AreaCamera::LookAtPlayer)
      .Field("RotateAroundPlayer", &AreaCamera::RotateAroundPlayer)
      .Field("RotationsSpeed", &AreaCamera::RotationsSpeed)
      .Field("lockRotate", &AreaCamera::lockRotate);

  // startWaitTime is the setting; waitTime, the countdown copied from it, is left out, as are
  // randomSpot and isRandomAnim, which the patrol sets itself.
  engine::RegisterComponent<PetAreaPatrol>("PetAreaPatrol")
      .Field("speedMove", &PetAreaPatrol::speedMove)
      .Field("anim", &PetAreaPatrol::anim)
      .Field("startWaitTime", &PetAreaPatrol::startWaitTime)
      .Field("moveSpots", &PetAreaPatrol::moveSpots);
}
