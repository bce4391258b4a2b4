// ShopPanel: stands in for the shop until its own code lands: the frame with its title and a close
// button, and the two set-up calls the panel manager makes.
#pragma once

#include "game/ui/standin/StandInPanel.h"

class ShopPanel : public StandInPanel {
 public:
  // Called on every ordinary show.
  void Setup() {}
  // Called when the gift-pet popup sends the player to wear the new pet; remembers which one.
  void InitShopTut(int idPet) { tutorialPet = idPet; }

  int tutorialPet = -1;
};
