/*
 * Reads typed values out of parsed JSON, falling back to defaults, and merges two values into one.
 * The getters pair a reader, which accepts or refuses a kind of value, with GetValue for the value
 * itself or GetMember for a named member of an object. Both hand back the caller's default when
 * the value is absent or refused, and log only a refusal. A writer is merged by turning it into
 * text and parsing that.
 */
#include "game/helper/JsonHelper.h"

#include "engine/base/Debug.h"

namespace Pawmark::Helper {

namespace {

using Engine::JsonType;
using Engine::JsonValue;

void LogValueError(std::string_view kind) {
    Engine::Debug::Log(std::string("JSON Type Error As ").append(kind));
}

void LogMemberError(std::string_view name, std::string_view kind) {
    std::string line = "JSON Type Error for ";
    line.append(name).append(" As ").append(kind);
    Engine::Debug::Log(line);
}

// The member a member getter reads, or null when the default is to be returned silently.
const JsonValue* PresentMember(const JsonValue* value, std::string_view name) {
    if (value == nullptr || !value->IsObject()) return nullptr;
    const JsonValue* member = value->Find(name);
    if (member == nullptr || member->IsNone()) return nullptr;
    return member;
}

// Each reader converts an accepted kind into *out and returns true; false means a type error.
bool ReadBool(const JsonValue& value, bool* out) {
    if (!value.IsBoolean()) return false;
    *out = value.AsBool();
    return true;
}

// A number held as Long is refused, so it falls back to the default and is not cut to 32 bits.
bool ReadInt(const JsonValue& value, int32_t* out) {
    if (!value.IsInt()) return false;
    *out = value.AsInt();
    return true;
}

bool ReadLong(const JsonValue& value, int64_t* out) {
    // A whole number above the signed 64-bit range cannot be held without wrapping to a negative.
    if (!(value.IsInt() || value.IsLong()) || value.IsUnsigned()) return false;
    *out = value.AsLong();
    return true;
}

bool ReadULong(const JsonValue& value, uint64_t* out) {
    if (!(value.IsInt() || value.IsLong())) return false;
    // A negative would wrap to a huge value, -1 becoming 18446744073709551615. Unsigned values are
    // let through first, before AsLong is asked for a signed reading.
    if (!value.IsUnsigned() && value.AsLong() < 0) return false;
    *out = value.AsULong();
    return true;
}

// Int and Double are accepted but Long is not. Narrowing rounds large whole numbers: 16777217
// becomes 16777216.
bool ReadFloat(const JsonValue& value, float* out) {
    if (!(value.IsInt() || value.IsDouble())) return false;
    *out = static_cast<float>(value.AsDouble());
    return true;
}

bool ReadString(const JsonValue& value, std::string* out) {
    if (!value.IsString()) return false;
    *out = value.AsString();
    return true;
}

// T is taken from defaultValue, so that argument must have the type the reader writes. A None
// value is not filtered out here as it is in GetMember; it goes to the reader.
template <class T, class Reader>
T GetValue(const JsonValue* value, T defaultValue, Reader read, std::string_view kind) {
    if (value == nullptr) return defaultValue;
    T result{};
    if (read(*value, &result)) return result;
    LogValueError(kind);
    return defaultValue;
}

// A parent that is no object, a missing member and a None member all give the default with no log
// line; only a present member of the wrong kind is logged.
template <class T, class Reader>
T GetMember(const JsonValue* value, std::string_view name, T defaultValue, Reader read,
            std::string_view kind) {
    const JsonValue* member = PresentMember(value, name);
    if (member == nullptr) return defaultValue;
    T result{};
    if (read(*member, &result)) return result;
    LogMemberError(name, kind);
    return defaultValue;
}

// Whether an operand's JSON text is at least three characters long, i.e. whether it has content to
// merge: an object or array needs an element, a scalar is measured by its text. None counts as empty.
bool HasContent(const JsonValue* value) {
    if (value == nullptr || value->IsNone()) return false;
    if (value->IsObject() || value->IsArray()) return value->Count() > 0;
    // The length of the scalar's JSON text decides: 123 has three characters and counts as
    // content, while 12 has two and does not.
    return value->ToJson().size() >= 3;
}

}  // namespace

// Empty text gives nothing silently, while malformed text is logged. The kind is not checked, so
// an array or scalar that parses is returned too; HasData tells whether the result is a filled
// object.
std::optional<JsonValue> JsonHelper::ToObject(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::optional<JsonValue> parsed = JsonValue::Parse(text);
    if (!parsed) Engine::Debug::Log("JSON Parse Error");
    return parsed;
}

std::optional<JsonValue> JsonHelper::ToObject(const JsonWriter* writer) {
    if (writer == nullptr) return std::nullopt;
    return ToObject(writer->ToString());
}

bool JsonHelper::HasData(const JsonValue* value) {
    return value != nullptr && value->IsObject() && value->Count() > 0;
}

// Says nothing about the member's value: a None member is not filtered out as it is in
// GetMemberType.
bool JsonHelper::HasMember(const JsonValue* value, std::string_view name) {
    return value != nullptr && value->IsObject() && value->Contains(name);
}

JsonType JsonHelper::GetMemberType(const JsonValue* value, std::string_view name) {
    const JsonValue* member = PresentMember(value, name);
    return member == nullptr ? JsonType::None : member->GetJsonType();
}

bool JsonHelper::GetBool(const JsonValue* value, bool defaultValue) {
    return GetValue(value, defaultValue, ReadBool, "Bool");
}
int32_t JsonHelper::GetInt(const JsonValue* value, int32_t defaultValue) {
    return GetValue(value, defaultValue, ReadInt, "Int");
}
int64_t JsonHelper::GetLong(const JsonValue* value, int64_t defaultValue) {
    return GetValue(value, defaultValue, ReadLong, "Long");
}
uint64_t JsonHelper::GetULong(const JsonValue* value, uint64_t defaultValue) {
    return GetValue(value, defaultValue, ReadULong, "ULong");
}
float JsonHelper::GetFloat(const JsonValue* value, float defaultValue) {
    return GetValue(value, defaultValue, ReadFloat, "Float");
}
std::string JsonHelper::GetString(const JsonValue* value, const std::string& defaultValue) {
    return GetValue(value, defaultValue, ReadString, "String");
}

bool JsonHelper::GetBool(const JsonValue* value, std::string_view name, bool defaultValue) {
    return GetMember(value, name, defaultValue, ReadBool, "Bool");
}
int32_t JsonHelper::GetInt(const JsonValue* value, std::string_view name, int32_t defaultValue) {
    return GetMember(value, name, defaultValue, ReadInt, "Int");
}
int64_t JsonHelper::GetLong(const JsonValue* value, std::string_view name, int64_t defaultValue) {
    return GetMember(value, name, defaultValue, ReadLong, "Long");
}
uint64_t JsonHelper::GetULong(const JsonValue* value, std::string_view name, uint64_t defaultValue) {
    return GetMember(value, name, defaultValue, ReadULong, "ULong");
}
float JsonHelper::GetFloat(const JsonValue* value, std::string_view name, float defaultValue) {
    return GetMember(value, name, defaultValue, ReadFloat, "Float");
}
std::string JsonHelper::GetString(const JsonValue* value, std::string_view name,
                                  const std::string& defaultValue) {
    return GetMember(value, name, defaultValue, ReadString, "String");
}

std::optional<JsonValue> JsonHelper::MergeData(const JsonValue* first, const JsonValue* second) {
    const bool firstHasContent = HasContent(first);
    const bool secondHasContent = HasContent(second);
    if (firstHasContent && secondHasContent) {
        // Only two objects form a valid joined object; anything else would be malformed JSON.
        if (!first->IsObject() || !second->IsObject()) return std::nullopt;
        JsonValue merged = *first;
        // Members of second are set on top of those taken from first, so argument order matters
        // when both hold the same name.
        for (const auto& [name, member] : second->Members()) merged.Set(name, member);
        return merged;
    }
    // With content on one side only, that side is returned whole, whatever its kind. A filled
    // object merged with 12 gives the object, but merged with 123 it gives nothing, as both sides
    // then have content.
    if (firstHasContent) return *first;
    if (secondHasContent) return *second;
    return std::nullopt;
}

std::optional<JsonValue> JsonHelper::MergeData(const JsonValue* value, const JsonWriter* writer) {
    // A null writer returns value as it is, even an empty object; a writer whose text is empty or
    // malformed goes on to the content test, where an empty object gives nothing.
    if (writer == nullptr) {
        if (value == nullptr) return std::nullopt;
        return *value;
    }
    std::optional<JsonValue> second = ToObject(writer);
    return MergeData(value, second ? &*second : nullptr);
}

void JsonHelper::DebugData(const JsonValue* value) {
    if (value == nullptr) return;
    Engine::Debug::Log(value->ToJson());
}

const JsonValue* JsonHelper::Member(const JsonValue& value, std::string_view name) {
    const JsonValue* member = value.IsObject() ? value.Find(name) : nullptr;
    return member && !member->IsNone() ? member : nullptr;
}

// Lets a caller tell a missing name, which gives null, from a None member, which Member also turns
// into null.
const JsonValue* JsonHelper::RawMember(const JsonValue& value, std::string_view name) {
    return value.IsObject() ? value.Find(name) : nullptr;
}

}  // namespace Pawmark::Helper
