/*
 * Numbers the kinds of mail and lists their names for the enum helpers.
 */
#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// Kinds of mail.
enum class MessageType : int32_t {
    // Numbering starts at 1, so 0 matches no kind and has no row below.
    PRESENT = 1,
    AUCTION_DONE = 2,
    BREED_AUCTION_DONE = 3,
};

template <>
struct EnumTraits<MessageType> {
    static constexpr auto entries = std::to_array<EnumEntry<MessageType>>({
        {MessageType::PRESENT, "PRESENT", ""},
        {MessageType::AUCTION_DONE, "AUCTION_DONE", ""},
        {MessageType::BREED_AUCTION_DONE, "BREED_AUCTION_DONE", ""},
    });
};

}  // namespace Pawmark::Common
