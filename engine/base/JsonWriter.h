#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class JsonValue;

// Streams compact JSON text: objects and arrays opened and closed in order, member names before
// their values. Members come out in the order they are written.
class JsonWriter {
public:
    void WriteObjectStart();
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayEnd();
    void WritePropertyName(std::string_view name);
    void Write(bool value);
    void Write(int32_t value);
    void Write(int64_t value);
    void Write(uint64_t value);
    void Write(double value);
    void Write(std::string_view value);
    void Write(const char* value) { Write(std::string_view(value)); }
    void Write(const std::string& value) { Write(std::string_view(value)); }
    void Write(const JsonValue& value);
    void WriteNull();

    const std::string& ToString() const { return _text; }
    void Reset();

private:
    void BeforeValue();
    std::string _text;
    std::vector<bool> _needsComma;  // one entry per open object or array
    bool _afterName = false;
};

}  // namespace Engine
