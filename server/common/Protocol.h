#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/common/BasicConstants.h"
#include "game/common/MessageType.h"
#include "game/common/NetworkConstants.h"
#include "game/common/NetworkErrorCode.h"
#include "game/common/NetworkProtocolType.h"
#include "game/helper/EnumHelper.h"

namespace PawmarkServer {

// The server speaks the client's own vocabulary: operation numbers and paths, error codes, mail kinds,
// request member names, the satiety limit and the free box.
using Pawmark::Common::BasicConstants;
using Pawmark::Common::MessageType;
using Pawmark::Common::NetworkConstants;
using Pawmark::Common::NetworkErrorCode;
using Pawmark::Common::NetworkProtocolType;
// The older server name of the operation enumeration, still used by callers outside the server.
using Operation = NetworkProtocolType;

// The code of a transaction that was carried out; no member of NetworkErrorCode has it.
inline constexpr NetworkErrorCode NO_ERROR_CODE = NetworkErrorCode{0};

// The URL path of an operation; empty for a number that is not one.
inline std::string OperationPath(NetworkProtocolType operation) {
    return Pawmark::Helper::EnumHelper::GetEnumSringValue(operation).value_or(std::string());
}

// True for the operations that are decided when their block is made.
bool IsLedgerOperation(NetworkProtocolType operation);

constexpr size_t MAX_BODY_BYTES = 64 * 1024;

// The members of signed data that make it single-use: 128 random bits in base64, and the time it was
// signed at in the wire's date form.
inline constexpr std::string_view SIGNED_NONCE_KEY = "nonce";
inline constexpr std::string_view SIGNED_TIME_KEY = "time";

}  // namespace PawmarkServer
