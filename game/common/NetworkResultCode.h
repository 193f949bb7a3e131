#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// The outcome of a reply as the transport reads it: TIME_OUT when no status was found in the reply.
enum class NetworkResultCode : int32_t {
    TIME_OUT = -1,
    SUCCESS = 200,
};

template <>
struct EnumTraits<NetworkResultCode> {
    static constexpr auto entries = std::to_array<EnumEntry<NetworkResultCode>>({
        {NetworkResultCode::TIME_OUT, "TIME_OUT", ""},
        {NetworkResultCode::SUCCESS, "SUCCESS", ""},
    });
};

}  // namespace Pawmark::Common
