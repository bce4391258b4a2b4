// NotEligible: the notice shown when an island needs a pet the player does not own; it shows the required
// pet; OK hides it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "game/ui/popups/NoticePanel.h"

namespace engine {
class Image;
}

class NotEligible : public NoticePanel {
 public:
  // Shows the pet picture (a sprite path).
  void InitNotify(const engine::AssetPath& icon);

  engine::Ref<engine::Image> iconPet;
};
