#pragma once

#include "game/gamedata/OwnedCat.h"

namespace Pawmark::GameData {

// An entry of the breeding market.
class CrossBreedCat : public OwnedCat {};

}  // namespace Pawmark::GameData
