#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/JsonType.h"
#include "engine/base/JsonValue.h"
#include "engine/base/JsonWriter.h"

namespace Pawmark::Helper {

// Safe typed access to parsed JSON values, and the merging of two JSON objects.
//
// A missing value is a null pointer (or an empty std::optional); overloads taking a reference treat
// the value as present. A present value of kind None (an empty value) is not missing: the value
// getters log a type error for it, while the member getters treat a member holding null like an
// absent member and return the default silently.
//
// The getters never fail: a missing value, an absent or null member gives the caller's default; a
// value of a kind the getter does not accept gives the default and writes one line to the debug log:
// "JSON Type Error As Int" for a value, "JSON Type Error for <name> As Int" for a member (Bool, Long,
// ULong, Float, String alike).
class JsonHelper {
public:
    using JsonValue = Engine::JsonValue;
    using JsonType = Engine::JsonType;
    using JsonWriter = Engine::JsonWriter;

    // Parses a JSON text; an empty or malformed text yields nothing (malformed text is logged).
    static std::optional<JsonValue> ToObject(std::string_view text);
    // Parses the text accumulated in a writer; a missing writer yields nothing.
    static std::optional<JsonValue> ToObject(const JsonWriter* writer);
    static std::optional<JsonValue> ToObject(const JsonWriter& writer) { return ToObject(&writer); }

    // True when the value exists, is an object and has at least one member.
    static bool HasData(const JsonValue* value);
    static bool HasData(const JsonValue& value) { return HasData(&value); }
    static bool HasData(const std::optional<JsonValue>& value) { return HasData(Ptr(value)); }

    // True when the value exists, is an object and has a member of that name (whose value may be null).
    static bool HasMember(const JsonValue* value, std::string_view name);
    static bool HasMember(const JsonValue& value, std::string_view name) { return HasMember(&value, name); }
    static bool HasMember(const std::optional<JsonValue>& value, std::string_view name) {
        return HasMember(Ptr(value), name);
    }

    // Kind of the named member; None when the value is missing, not an object, lacks it or it is null.
    static JsonType GetMemberType(const JsonValue* value, std::string_view name);
    static JsonType GetMemberType(const JsonValue& value, std::string_view name) {
        return GetMemberType(&value, name);
    }
    static JsonType GetMemberType(const std::optional<JsonValue>& value, std::string_view name) {
        return GetMemberType(Ptr(value), name);
    }

    // Value getters. Accepted kinds: Bool boolean; Int int; Long int or long (a long above the signed
    // 64-bit range is refused); ULong int or long that is not negative; Float int or double (narrowed);
    // String string.
    static bool GetBool(const JsonValue* value, bool defaultValue);
    static int32_t GetInt(const JsonValue* value, int32_t defaultValue);
    static int64_t GetLong(const JsonValue* value, int64_t defaultValue);
    static uint64_t GetULong(const JsonValue* value, uint64_t defaultValue);
    static float GetFloat(const JsonValue* value, float defaultValue);
    static std::string GetString(const JsonValue* value, const std::string& defaultValue);

    static bool GetBool(const JsonValue& value, bool defaultValue) { return GetBool(&value, defaultValue); }
    // A member name without a default would otherwise turn into the bool default.
    static bool GetBool(const JsonValue* value, const char* name) = delete;
    static bool GetBool(const JsonValue& value, const char* name) = delete;
    static int32_t GetInt(const JsonValue& value, int32_t defaultValue) {
        return GetInt(&value, defaultValue);
    }
    static int64_t GetLong(const JsonValue& value, int64_t defaultValue) {
        return GetLong(&value, defaultValue);
    }
    static uint64_t GetULong(const JsonValue& value, uint64_t defaultValue) {
        return GetULong(&value, defaultValue);
    }
    static float GetFloat(const JsonValue& value, float defaultValue) {
        return GetFloat(&value, defaultValue);
    }
    static std::string GetString(const JsonValue& value, const std::string& defaultValue) {
        return GetString(&value, defaultValue);
    }

    // Member getters: the same kinds; a missing value, a non-object, an absent or null member give the
    // default silently.
    static bool GetBool(const JsonValue* value, std::string_view name, bool defaultValue);
    static int32_t GetInt(const JsonValue* value, std::string_view name, int32_t defaultValue);
    static int64_t GetLong(const JsonValue* value, std::string_view name, int64_t defaultValue);
    static uint64_t GetULong(const JsonValue* value, std::string_view name, uint64_t defaultValue);
    static float GetFloat(const JsonValue* value, std::string_view name, float defaultValue);
    static std::string GetString(const JsonValue* value, std::string_view name,
                                 const std::string& defaultValue);

    static bool GetBool(const JsonValue& value, std::string_view name, bool defaultValue) {
        return GetBool(&value, name, defaultValue);
    }
    static int32_t GetInt(const JsonValue& value, std::string_view name, int32_t defaultValue) {
        return GetInt(&value, name, defaultValue);
    }
    static int64_t GetLong(const JsonValue& value, std::string_view name, int64_t defaultValue) {
        return GetLong(&value, name, defaultValue);
    }
    static uint64_t GetULong(const JsonValue& value, std::string_view name, uint64_t defaultValue) {
        return GetULong(&value, name, defaultValue);
    }
    static float GetFloat(const JsonValue& value, std::string_view name, float defaultValue) {
        return GetFloat(&value, name, defaultValue);
    }
    static std::string GetString(const JsonValue& value, std::string_view name,
                                 const std::string& defaultValue) {
        return GetString(&value, name, defaultValue);
    }

    static bool GetBool(const std::optional<JsonValue>& value, std::string_view name, bool defaultValue) {
        return GetBool(Ptr(value), name, defaultValue);
    }
    static int32_t GetInt(const std::optional<JsonValue>& value, std::string_view name,
                          int32_t defaultValue) {
        return GetInt(Ptr(value), name, defaultValue);
    }
    static int64_t GetLong(const std::optional<JsonValue>& value, std::string_view name,
                           int64_t defaultValue) {
        return GetLong(Ptr(value), name, defaultValue);
    }
    static uint64_t GetULong(const std::optional<JsonValue>& value, std::string_view name,
                             uint64_t defaultValue) {
        return GetULong(Ptr(value), name, defaultValue);
    }
    static float GetFloat(const std::optional<JsonValue>& value, std::string_view name, float defaultValue) {
        return GetFloat(Ptr(value), name, defaultValue);
    }
    static std::string GetString(const std::optional<JsonValue>& value, std::string_view name,
                                 const std::string& defaultValue) {
        return GetString(Ptr(value), name, defaultValue);
    }

    // The members of first, then those of second, as a new object; a name in both keeps the place of
    // its first occurrence and takes second's value. An operand that is missing, of kind None, or an
    // object without members adds nothing; when only one operand has content the result is a copy of
    // it; when neither has, nothing. Two operands with content that are not both objects cannot be
    // joined and give nothing. Neither operand is changed.
    static std::optional<JsonValue> MergeData(const JsonValue* first, const JsonValue* second);
    static std::optional<JsonValue> MergeData(const JsonValue& first, const JsonValue& second) {
        return MergeData(&first, &second);
    }
    static std::optional<JsonValue> MergeData(const std::optional<JsonValue>& first,
                                              const std::optional<JsonValue>& second) {
        return MergeData(Ptr(first), Ptr(second));
    }
    // The same with the object accumulated in a writer as second operand; no writer: a copy of value.
    static std::optional<JsonValue> MergeData(const JsonValue* value, const JsonWriter* writer);

    // The member of an object that is present and not null; null otherwise.
    static const JsonValue* Member(const JsonValue& value, std::string_view name);
    // The member of an object as it stands, an explicit null included; null when value is not an object
    // or lacks it.
    static const JsonValue* RawMember(const JsonValue& value, std::string_view name);

    // Writes the JSON text of the value to the debug log; nothing for a missing value.
    static void DebugData(const JsonValue* value);
    static void DebugData(const JsonValue& value) { DebugData(&value); }
    static void DebugData(const std::optional<JsonValue>& value) { DebugData(Ptr(value)); }

private:
    static const JsonValue* Ptr(const std::optional<JsonValue>& value) { return value ? &*value : nullptr; }
};

}  // namespace Pawmark::Helper
