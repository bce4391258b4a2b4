// FlowTypes: the file-readable fields of the level flow, level data, sound and boot components.
#include "game/flow/FlowTypes.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/RegistryBuilder.h"
#include "game/flow/CreateLevel.h"
#include "game/flow/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/HackField.h"
#include "game/flow/LevelData.h"
#include "game/flow/LogoScene.h"
#include "game/flow/SoundManager.h"

// Ties the names used in data files to C++ types and members. Each component is registered under a
// text name, followed by a chain of field names with member pointers. The compiler checks the
// pointers but not the texts, so a renamed member breaks the build here, while a mistyped text
// compiles and simply no longer matches the files.
void RegisterFlowComponents() {
  // The texts stand for the enum values, so a new level kind needs an entry here before files can
  // use it by name.
  engine::RegisterEnum<ConditionLevel>({{"Single", ConditionLevel::Single},
                                        {"Rescue", ConditionLevel::Rescue},
                                        {"Bonus", ConditionLevel::Bonus}});

  engine::RegisterComponent<HackField>("HackField")
      .Field("text", &HackField::text)
      .Field("isOn", &HackField::isOn);

  // Field takes a pointer to the member, so every member listed here has to stay accessible from
  // this function.
  engine::RegisterComponent<GameManager>("GameManager")
      .Field("floatingJoystick", &GameManager::floatingJoystick)
      .Field("hack", &GameManager::hack)
      .Field("inputHack", &GameManager::inputHack)
      .Field("inputHackSpeed", &GameManager::inputHackSpeed)
      .Field("checkboxRescueHack", &GameManager::checkboxRescueHack)
      .Field("speedTxt", &GameManager::speedTxt)
      .Field("tutMove", &GameManager::tutMove)
      .Field("canvasMove", &GameManager::canvasMove)
      .Field("countLevels", &GameManager::countLevels)
      .Field("countBonus", &GameManager::countBonus)
      .Field("countRescue", &GameManager::countRescue)
      .Field("levelRescueConfig", &GameManager::levelRescueConfig)
      .Field("levelBonusConfig", &GameManager::levelBonusConfig);

  engine::RegisterComponent<LevelData>("LevelData")
      .Field("conditionLevel", &LevelData::conditionLevel)
      .Field("listPetRescue", &LevelData::listPetRescue);

  // Levels, bonus and rescue each have a path field and a list field, bound separately; adding
  // another group means adding both entries here as well as the members.
  engine::RegisterComponent<GameData>("GameData")
      .Field("currentLevel", &GameData::currentLevel)
      .Field("pathLevels", &GameData::pathLevels)
      .Field("pathBonus", &GameData::pathBonus)
      .Field("pathRescue", &GameData::pathRescue)
      .Field("listLevels", &GameData::listLevels)
      .Field("listLevelsBonus", &GameData::listLevelsBonus)
      .Field("listLevelsRescue", &GameData::listLevelsRescue);

  // All the authoring fields stay bound although the running game uses none of them in CreateLevel
  // itself, because scenes that name them still have to load. OnAwake empties listTiles, so tile
  // references held before that point don't survive it; listPoints and the other fields are left
  // as they are.
  engine::RegisterComponent<CreateLevel>("CreateLevel")
      .Field("levelAsset", &CreateLevel::levelAsset)
      .Field("tileTemplate", &CreateLevel::tileTemplate)
      .Field("container", &CreateLevel::container)
      .Field("inputLevel", &CreateLevel::inputLevel)
      .Field("inputSize", &CreateLevel::inputSize)
      .Field("lineRenderer", &CreateLevel::lineRenderer)
      .Field("startColor", &CreateLevel::startColor)
      .Field("endColor", &CreateLevel::endColor)
      .Field("listTiles", &CreateLevel::listTiles)
      .Field("listPoints", &CreateLevel::listPoints);

  // The texts repeat the member names exactly, including the capital in "ElectricLoop" and the
  // spelling of "meowCorious". Changing one here means changing the files that use it too.
  // "ElectricShock" and "ElectricShockClips" are two separate fields, so setting one doesn't fill
  // the other.
  engine::RegisterComponent<SoundManager>("SoundManager")
      .Field("themeSound", &SoundManager::themeSound)
      .Field("buttonSound", &SoundManager::buttonSound)
      .Field("catStepSound", &SoundManager::catStepSound)
      .Field("doorSound", &SoundManager::doorSound)
      .Field("ElectricLoop", &SoundManager::ElectricLoop)
      .Field("ElectricShock", &SoundManager::ElectricShock)
      .Field("catFood", &SoundManager::catFood)
      .Field("meowBad", &SoundManager::meowBad)
      .Field("meowCorious", &SoundManager::meowCorious)
      .Field("loseSound", &SoundManager::loseSound)
      .Field("win1Sound", &SoundManager::win1Sound)
      .Field("win2Sound", &SoundManager::win2Sound)
      .Field("teleSound", &SoundManager::teleSound)
      .Field("coinSound", &SoundManager::coinSound)
      .Field("chestSound", &SoundManager::chestSound)
      .Field("exploRocket", &SoundManager::exploRocket)
      .Field("ElectricShockClips", &SoundManager::ElectricShockClips);

  // Binding both values lets a scene file set them without a rebuild.
  engine::RegisterComponent<LogoScene>("LogoScene")
      .Field("duration", &LogoScene::duration)
      .Field("nextSceneIndex", &LogoScene::nextSceneIndex);
}
