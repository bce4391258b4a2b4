// HiddingBox: the potted plant that lets the cat disguise itself whenever it stands still.
#pragma once

#include "engine/core/Component.h"

// A trigger volume; destroyed once taken.
class HiddingBox : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
