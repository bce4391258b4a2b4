// SingletonFreeAlive: a SingletonFree whose scene object survives the loading of other scenes.
#pragma once

#include "game/framework/SingletonFree.h"

template <class T>
class SingletonFreeAlive : public SingletonFree<T> {
 public:
  // Marks the object to survive scene loads, then runs the creation step.
  void Awake() override {
    this->KeepOwnerAlive();
    this->CreationStep();
  }
};
