#pragma once

#include <cstdint>
#include <string_view>

namespace Pawmark::Purchase {

// Why a store could not be initialised.
enum class InitializationFailureReason : int32_t {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2,
};

// The reason's name, as it is logged.
std::string_view ToString(InitializationFailureReason reason);

}  // namespace Pawmark::Purchase
