/*
 * Builds compact JSON text in one growing string as the calls arrive. BeforeValue runs ahead of
 * names, values and opening brackets and decides from a stack of flags whether a comma is due,
 * while the text of names and values comes from JsonValue::WriteTo. Callers pair starts with ends
 * and write a name before each object member's value.
 */
#include "engine/base/JsonWriter.h"

#include "engine/base/JsonValue.h"

namespace Engine {

void JsonWriter::BeforeValue() {
    // The name has already written any comma that was due, so its value must not add another: in
    // {"a":1,"b":2} the comma comes with "b", not with 2.
    if (_afterName) {
        _afterName = false;
        return;
    }
    if (!_needsComma.empty()) {
        if (_needsComma.back()) _text.push_back(',');
        _needsComma.back() = true;
    }
}

void JsonWriter::WriteObjectStart() {
    BeforeValue();
    _text.push_back('{');
    _needsComma.push_back(false);
}

void JsonWriter::WriteObjectEnd() {
    if (!_needsComma.empty()) _needsComma.pop_back();
    _text.push_back('}');
}

void JsonWriter::WriteArrayStart() {
    BeforeValue();
    _text.push_back('[');
    _needsComma.push_back(false);
}

void JsonWriter::WriteArrayEnd() {
    if (!_needsComma.empty()) _needsComma.pop_back();
    _text.push_back(']');
}

void JsonWriter::WritePropertyName(std::string_view name) {
    BeforeValue();
    JsonValue(name).WriteTo(_text);
    _text.push_back(':');
    _afterName = true;
}

void JsonWriter::Write(bool value) {
    Write(JsonValue(value));
}
void JsonWriter::Write(int32_t value) {
    Write(JsonValue(value));
}
void JsonWriter::Write(int64_t value) {
    Write(JsonValue(value));
}
void JsonWriter::Write(uint64_t value) {
    Write(JsonValue(value));
}
void JsonWriter::Write(double value) {
    Write(JsonValue(value));
}
void JsonWriter::Write(std::string_view value) {
    Write(JsonValue(value));
}
void JsonWriter::WriteNull() {
    Write(JsonValue());
}

void JsonWriter::Write(const JsonValue& value) {
    BeforeValue();
    value.WriteTo(_text);
}

void JsonWriter::Reset() {
    _text.clear();
    _needsComma.clear();
    _afterName = false;
}

}  // namespace Engine
