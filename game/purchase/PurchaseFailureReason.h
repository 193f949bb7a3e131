#pragma once

#include <cstdint>
#include <string_view>

namespace Pawmark::Purchase {

// Why a purchase did not go through.
enum class PurchaseFailureReason : int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

// The reason's name, as it is logged.
std::string_view ToString(PurchaseFailureReason reason);

}  // namespace Pawmark::Purchase
