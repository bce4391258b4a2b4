// NewPetPopup: the picture it shows.
#include "game/ui/rewards/NewPetPopup.h"

#include "engine/gui/Image.h"

void NewPetPopup::InitNotify(const engine::AssetPath& icon) {
  if (engine::Image* image = iconPet.Get()) image->SetSprite(icon.path);
}
