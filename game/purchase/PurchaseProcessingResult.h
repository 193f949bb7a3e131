#pragma once

#include <cstdint>

namespace Pawmark::Purchase {

// The listener's answer to a finished purchase: Complete ends the store's handling of it; Pending
// keeps it with the store, which delivers it again later.
enum class PurchaseProcessingResult : int32_t {
    Complete = 0,
    Pending = 1,
};

}  // namespace Pawmark::Purchase
