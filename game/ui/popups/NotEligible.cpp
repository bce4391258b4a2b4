// NotEligible: the picture it shows.
#include "game/ui/popups/NotEligible.h"

#include "engine/gui/Image.h"

void NotEligible::InitNotify(const engine::AssetPath& icon) {
  if (engine::Image* image = iconPet.Get()) image->SetSprite(icon.path);
}
