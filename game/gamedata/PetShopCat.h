#pragma once

#include "game/gamedata/OwnedCat.h"

namespace Pawmark::GameData {

// An entry of the pet shop (the player's offers and the others').
class PetShopCat : public OwnedCat {};

}  // namespace Pawmark::GameData
