// NewPetPopup: the notice shown when a box reward chest gave a pet; it shows that pet; OK hides it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "game/ui/popups/NoticePanel.h"

namespace engine {
class Image;
}

class NewPetPopup : public NoticePanel {
 public:
  // Shows the pet picture (a sprite path).
  void InitNotify(const engine::AssetPath& icon);

  engine::Ref<engine::Image> iconPet;
};
