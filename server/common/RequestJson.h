#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/base/JsonValue.h"

namespace PawmarkServer {

// Outside JSON as the server reads it. No request has more than a few members per object, and the
// time to read an object grows faster than its member count, so a text with a wider object is refused
// by a linear scan before it is parsed: a 64 KiB body can never buy much of a core.
class RequestJson {
public:
    static constexpr size_t kMaxMembers = 256;

    // Whether no object of the text has more than maxMembers members (strings are skipped; a text
    // that is not JSON passes, for the parser to refuse).
    static bool WithinMemberLimit(std::string_view text, size_t maxMembers = kMaxMembers);
    // The parsed value, or nothing when the text is not JSON or an object is too wide.
    static std::optional<Engine::JsonValue> Parse(std::string_view text);
};

}  // namespace PawmarkServer
