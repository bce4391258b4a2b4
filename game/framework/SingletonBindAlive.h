// SingletonBindAlive: a SingletonBind whose scene object survives the loading of other scenes.
#pragma once

#include "game/framework/SingletonBind.h"

template <class T>
class SingletonBindAlive : public SingletonBind<T> {
 public:
  // Marks the object to survive scene loads, then runs the creation step.
  void Awake() override {
    this->KeepOwnerAlive();
    this->CreationStep();
  }
};
