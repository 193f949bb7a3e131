#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/JsonType.h"

namespace Engine {

// A parsed JSON value with value semantics. Objects keep their members in insertion order; a name
// set twice keeps its first place and takes the newer value.
class JsonValue {
public:
    using NamedValue = std::pair<std::string, JsonValue>;
    using ObjectStorage = std::vector<NamedValue>;
    using ArrayStorage = std::vector<JsonValue>;

    JsonValue() = default;  // kind None
    JsonValue(bool value) : _data(value) {}
    JsonValue(int32_t value) : _data(value) {}
    JsonValue(int64_t value);
    JsonValue(uint64_t value);
    JsonValue(double value) : _data(value) {}
    JsonValue(float value) : _data(static_cast<double>(value)) {}
    JsonValue(const char* value) : _data(std::string(value)) {}
    JsonValue(std::string value) : _data(std::move(value)) {}
    JsonValue(std::string_view value) : _data(std::string(value)) {}

    static JsonValue MakeObject();
    static JsonValue MakeArray();

    // Parses a JSON text; malformed text (or trailing garbage) yields nothing, never an exception.
    static std::optional<JsonValue> Parse(std::string_view text);

    JsonType GetJsonType() const;
    bool IsNone() const { return GetJsonType() == JsonType::None; }
    bool IsObject() const { return GetJsonType() == JsonType::Object; }
    bool IsArray() const { return GetJsonType() == JsonType::Array; }
    bool IsString() const { return GetJsonType() == JsonType::String; }
    bool IsInt() const { return GetJsonType() == JsonType::Int; }
    bool IsLong() const { return GetJsonType() == JsonType::Long; }
    bool IsDouble() const { return GetJsonType() == JsonType::Double; }
    bool IsBoolean() const { return GetJsonType() == JsonType::Boolean; }

    // Raw accessors: the stored value when the kind matches, else a zero value. Typed reading with
    // defaults and logged type errors is JsonHelper's job; these never log.
    bool AsBool() const;
    int32_t AsInt() const;
    int64_t AsLong() const;               // Int widened; an unsigned Long above INT64_MAX wraps
    uint64_t AsULong() const;             // Int or Long as unsigned
    bool IsUnsigned() const;              // a Long above INT64_MAX
    double AsDouble() const;              // Double, or Int/Long converted
    const std::string& AsString() const;  // empty text unless String

    // Members and elements. Count is the number of members or elements, 0 for other kinds.
    size_t Count() const;
    bool Contains(std::string_view name) const;
    const JsonValue* Find(std::string_view name) const;
    JsonValue* Find(std::string_view name);
    const JsonValue& operator[](std::string_view name) const;  // a None value when absent
    const JsonValue& operator[](size_t index) const;           // a None value when out of range
    // Sets a member, turning a None value into an object first. Keeps the place of an existing name.
    JsonValue& Set(std::string_view name, JsonValue value);
    // Member access for writing: creates the member (None) when absent, turning None into an object.
    // Reading goes through the const operator[], which never creates anything.
    JsonValue& Member(std::string_view name);
    const JsonValue& operator[](const char* name) const { return (*this)[std::string_view(name)]; }
    const JsonValue& operator[](const std::string& name) const { return (*this)[std::string_view(name)]; }
    const JsonValue& operator[](int index) const { return (*this)[static_cast<size_t>(index)]; }
    bool Remove(std::string_view name);
    // Appends an element, turning a None value into an array first.
    JsonValue& Add(JsonValue value);

    const ObjectStorage& Members() const;
    const ArrayStorage& Elements() const;
    ArrayStorage& Elements();

    // Compact JSON text: no whitespace, members in order. None writes "null".
    std::string ToJson() const;
    void WriteTo(std::string& out) const;

    bool operator==(const JsonValue& other) const;

private:
    struct BigUnsigned {
        uint64_t value;
        bool operator==(const BigUnsigned&) const = default;
    };
    std::variant<std::monostate, ObjectStorage, ArrayStorage, std::string, int32_t, int64_t, BigUnsigned,
                 double, bool>
        _data;
    friend class JsonBuilder;
};

}  // namespace Engine
