// SceneWriter: turns a checked level source into the scene file the game loads.
#pragma once

#include <nlohmann/json.hpp>

#include "LevelSource.h"

namespace levelc {

// Template paths of the level objects the writer places.
struct Templates {
  std::string floor = "Prefabs/Level/Floor";
  std::string wall = "Prefabs/Level/Wall";
  std::string cat = "Prefabs/Cat/Cat";
  std::string finish = "Prefabs/Pickups/TargetFinish";
  std::string officer = "Prefabs/Police/Police";
  std::string pet = "Prefabs/Pet/Pet";
  std::string rescueDoor = "Prefabs/Pickups/BlockDoor";
  std::string coin = "Prefabs/Pickups/CoinBonus";
  std::string chest = "Prefabs/Pickups/TreasureBonus";
  std::string food = "Prefabs/Pickups/CatFood";
  std::string boxWall = "Prefabs/Pickups/TriggerWallBox";
  std::string hiding = "Prefabs/Pickups/HiddingBox";
  std::string safeArea = "Prefabs/Pickups/SafeArea";
  std::string electric = "Prefabs/Hazards/Electricity";
  std::string electricButton = "Prefabs/Hazards/ElectrictControl";
  std::string laser = "Prefabs/Hazards/LaserWall";
  std::string laserButton = "Prefabs/Hazards/LaserControl";
  std::string cannon = "Prefabs/Cannon/CanonShooter";
  std::string turret = "Prefabs/Cannon/AutomaticCannon";
  std::string belt = "Prefabs/Props/ConveryorBelt";
  std::string teleport = "Prefabs/Props/Teleport";
  std::string teleportExit = "Prefabs/Props/TeleportExit";
  std::string door = "Prefabs/Props/Door";
  std::string cabinet = "Prefabs/Props/CabinetTrigger";
  std::string hiddenRoom = "Prefabs/Props/HiddenRoom";
  std::string block = "Prefabs/Props/PushableBlock";
  std::string rail = "Prefabs/Props/Rail";
};

// World position of a map cell: one unit a cell, x to the right, the map's top row furthest (+z).
struct Placement {
  float x, z;
};
Placement CellCentre(const LevelSource& src, Cell cell);

// The floor, wall and wall-top colours and the decor of a level: one palette for each chapter of 15
// levels (a rescue level takes the chapter of the slot it is played in, every fifth level), its own
// for bonus levels.
struct Palette {
  const char* floor;
  const char* wall;
  const char* wallTop;
  const char* decor;      // the template standing on the outer walls
  const char* decorBody;  // its two colours
  const char* decorAccent;
};
Palette ChapterPalette(const std::string& scene);

nlohmann::json WriteScene(const LevelSource& src, const Templates& templates = {});

}  // namespace levelc
