/*
 * Turns an initialisation failure into its log text; a value outside the enum, such as 3, falls
 * through the switch and gives "Unknown".
 */
#include "game/purchase/InitializationFailureReason.h"

namespace Pawmark::Purchase {

std::string_view ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

}  // namespace Pawmark::Purchase
