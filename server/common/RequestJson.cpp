/*
 * Puts a cheap pass over the raw text in front of the JSON parser. WithinMemberLimit follows
 * strings and brackets without building values, and Parse goes on only when it returns true.
 */
#include "server/common/RequestJson.h"

#include <vector>

namespace PawmarkServer {

bool RequestJson::WithinMemberLimit(std::string_view text, size_t maxMembers) {
    // One counter per open bracket: members for an object, unused for an array.
    std::vector<size_t> members;
    std::vector<bool> isObject;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            if (ch == '\\') {
                // Skips the escaped character, so \" does not end the string.
                ++i;
            } else if (ch == '"') {
                inString = false;
            }
            continue;
        }
        switch (ch) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                isObject.push_back(ch == '{');
                // Starts at 1 because commas separate members: two members have one comma. An
                // empty object also counts as 1.
                members.push_back(1);
                break;
            case '}':
            case ']':
                // A closing bracket with no open one is ignored, since popping an empty vector is
                // undefined.
                if (!isObject.empty()) {
                    isObject.pop_back();
                    members.pop_back();
                }
                break;
            case ',':
                if (!isObject.empty() && isObject.back() && ++members.back() > maxMembers) return false;
                break;
            default:
                break;
        }
    }
    return true;
}

std::optional<Engine::JsonValue> RequestJson::Parse(std::string_view text) {
    if (!WithinMemberLimit(text)) return std::nullopt;
    return Engine::JsonValue::Parse(text);
}

}  // namespace PawmarkServer
