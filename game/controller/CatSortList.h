#pragma once

#include <cstdint>

namespace Pawmark::Controller {

// The cat lists that the screens sort, each with its own comparer per sort choice.
enum class CatSortList : int32_t {
    PETSHOP_MY_CAT = 1,       // the player's pet-shop offers
    PETSHOP_USER_CAT = 2,     // the others' pet-shop offers
    CROSSBREED_MY_CAT = 3,    // the player's cats on the breeding market
    CROSSBREED_USER_CAT = 4,  // the others' breeding-market offers
    CARE_CAT = 5,             // all own cats on the care screen
    CROSSBREED_PARTNER = 6,   // own cats that may breed, when choosing a partner
};

}  // namespace Pawmark::Controller
