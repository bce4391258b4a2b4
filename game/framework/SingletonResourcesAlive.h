// SingletonResourcesAlive: a SingletonResources whose scene object survives the loading of other scenes.
#pragma once

#include "game/framework/SingletonResources.h"

template <class T>
class SingletonResourcesAlive : public SingletonResources<T> {
 public:
  // Marks the object to survive scene loads, then runs the creation step.
  void Awake() override {
    this->KeepOwnerAlive();
    this->CreationStep();
  }
};
