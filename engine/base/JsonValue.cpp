/*
 * Parses JSON text into a tree of variants and writes it back without whitespace. Parse feeds the
 * reader's events to JsonBuilder, which keeps a stack of open containers and puts each value into
 * the top one. Reading a value as the wrong kind gives zero, an empty value or a shared None,
 * while Member, Add and the mutable Elements turn None into the container they need and throw on
 * other kinds. Object members keep their insertion order and are looked up by linear scan.
 */
#include "engine/base/JsonValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

// Failed lookups return a reference to this one instance, so chains such as v["a"]["b"] work when
// "a" is missing.
const JsonValue& NoneValue() {
    static const JsonValue none;
    return none;
}

const JsonValue::ObjectStorage& EmptyMembers() {
    static const JsonValue::ObjectStorage empty;
    return empty;
}

const JsonValue::ArrayStorage& EmptyElements() {
    static const JsonValue::ArrayStorage empty;
    return empty;
}

// Bytes from 0x80 up are copied unchanged, so UTF-8 text stays as it is.
void WriteEscaped(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out.push_back('"');
    // Runs of characters that need no escape are copied whole: texts of megabytes (blocks, market
    // lists) are mostly such runs.
    size_t plainFrom = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // For ab"c the quote at index 2 flushes "ab" and moves plainFrom to 3; the append after
        // the loop then adds "c".
        out.append(text.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 0xF]);
        }
    }
    out.append(text.data() + plainFrom, text.size() - plainFrom);
    out.push_back('"');
}

template <typename T>
void WriteNumber(std::string& out, T value) {
    // A 64-bit integer takes at most 20 characters, so to_chars cannot run out of room.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void WriteDouble(std::string& out, double value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[40];
    // Without a format to_chars gives the shortest text that parses back to the same double: 0.1
    // gives "0.1", while 5.0 gives "5" and gets its ".0" below.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    out += text;
    // Keep the value a double when it is read back.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

}  // namespace

// Builds a JsonValue straight from the reader's events, without an intermediate tree.
class JsonBuilder {
public:
    using number_integer_t = int64_t;
    using number_unsigned_t = uint64_t;
    using number_float_t = double;
    using string_t = std::string;
    using binary_t = nlohmann::json::binary_t;

    // Bounds the recursion of WriteTo and of the tree's destructor on parsed input; the 513th
    // nested container is refused.
    static constexpr size_t kMaxDepth = 512;

    JsonValue root;

    // Put's pointer converts to bool here: null refuses the value and makes the reader stop.
    bool null() { return Put(JsonValue()); }
    bool boolean(bool value) { return Put(JsonValue(value)); }
    bool number_integer(int64_t value) { return Put(JsonValue(value)); }
    bool number_unsigned(uint64_t value) { return Put(JsonValue(value)); }
    // A number beyond the double range would be written back as null, so it is refused here.
    bool number_float(double value, const std::string&) {
        return std::isfinite(value) && Put(JsonValue(value));
    }
    bool string(std::string& value) { return Put(JsonValue(std::move(value))); }
    bool binary(binary_t&) { return false; }
    bool start_object(size_t) { return Open(JsonValue::MakeObject()); }
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(JsonValue::MakeArray()); }
    bool end_array() { return Close(); }
    // The name waits here for its value. When that value is a container, Open stores it under this
    // name before any inner key can overwrite it.
    bool key(std::string& name) {
        _pendingKey = std::move(name);
        return true;
    }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Past this many members an object being read keeps an index of its names, so a repeated name is
    // found in constant time and a large object reads in linear time; small objects scan their few.
    static constexpr size_t kIndexedMembers = 16;

    // These point into the parents' own vectors. They stay valid because only the top container
    // grows, and none of its children is on the stack at that moment.
    std::vector<JsonValue*> _stack;
    // One per open container (empty for arrays and small objects): member name to position.
    std::vector<std::unordered_map<std::string, size_t>> _names;
    std::string _pendingKey;
    // Needed because root holds None both before anything is read and after a top-level null.
    bool _hasRoot = false;

    // The member of that name in the object on top of the stack, or null.
    JsonValue::NamedValue* FindMember(JsonValue::ObjectStorage& members) {
        auto& names = _names.back();
        if (members.size() <= kIndexedMembers) {
            for (auto& member : members)
                if (member.first == _pendingKey) return &member;
            return nullptr;
        }
        // With 17 members present, one over the limit, the next lookup indexes all of them; from
        // then on Put adds each new name.
        if (names.empty())
            for (size_t i = 0; i < members.size(); ++i) names.emplace(members[i].first, i);
        // The index holds positions because pointers would dangle when the vector grows.
        auto found = names.find(_pendingKey);
        return found == names.end() ? nullptr : &members[found->second];
    }

    // Stores the value as the root, as the member named by the pending key or as the next array
    // element, and returns its final place so that Open can push it.
    JsonValue* Put(JsonValue value) {
        if (_stack.empty()) {
            if (_hasRoot) return nullptr;
            root = std::move(value);
            _hasRoot = true;
            return &root;
        }
        JsonValue& parent = *_stack.back();
        if (auto* members = std::get_if<JsonValue::ObjectStorage>(&parent._data)) {
            // A repeated name keeps its first place and takes the last value.
            if (JsonValue::NamedValue* member = FindMember(*members)) {
                member->second = std::move(value);
                return &member->second;
            }
            // Must come before the next statement, which moves the key away; the current size is
            // the position the new member will get.
            if (auto& names = _names.back(); !names.empty()) names.emplace(_pendingKey, members->size());
            members->emplace_back(std::move(_pendingKey), std::move(value));
            return &members->back().second;
        }
        auto& elements = std::get<JsonValue::ArrayStorage>(parent._data);
        elements.push_back(std::move(value));
        return &elements.back();
    }
    bool Open(JsonValue container) {
        // Checked before Put, so a refused container leaves the tree unchanged.
        if (_stack.size() >= kMaxDepth) return false;
        JsonValue* slot = Put(std::move(container));
        if (slot == nullptr) return false;
        _stack.push_back(slot);
        // Pushed and popped together with _stack, so both backs describe the same container.
        _names.emplace_back();
        return true;
    }
    bool Close() {
        _stack.pop_back();
        _names.pop_back();
        return true;
    }
};

// Stores the narrowest fit: 2147483647 becomes an int32_t, 2147483648 stays an int64_t. Equality
// compares the stored type too, so both integer constructors must pick the same one for the same
// number.
JsonValue::JsonValue(int64_t value) {
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        _data = static_cast<int32_t>(value);
    } else {
        _data = value;
    }
}

// 9223372036854775808 is the first value too large for int64_t and so the first kept as
// BigUnsigned.
JsonValue::JsonValue(uint64_t value) {
    if (value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        _data = static_cast<int32_t>(value);
    } else if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        _data = static_cast<int64_t>(value);
    } else {
        _data = BigUnsigned{value};
    }
}

JsonValue JsonValue::MakeObject() {
    JsonValue value;
    value._data = ObjectStorage{};
    return value;
}

JsonValue JsonValue::MakeArray() {
    JsonValue value;
    value._data = ArrayStorage{};
    return value;
}

// Gives nullopt on any failure, including exceptions thrown while building, and drops whatever was
// built so far.
std::optional<JsonValue> JsonValue::Parse(std::string_view text) {
    JsonBuilder builder;
    bool ok = false;
    try {
        // The last argument makes the reader demand the end of input after the value, so "1 2"
        // fails.
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                       nlohmann::json::input_format_t::json, true);
    } catch (...) {
        ok = false;
    }
    if (!ok) return std::nullopt;
    // A member of a local is not moved implicitly, so without std::move the whole tree would be
    // copied.
    return std::move(builder.root);
}

JsonType JsonValue::GetJsonType() const {
    // The cases follow the order of the variant's alternatives, here and in WriteTo; reordering
    // them means changing both. BigUnsigned, index 6, also reports Long.
    switch (_data.index()) {
        case 1:
            return JsonType::Object;
        case 2:
            return JsonType::Array;
        case 3:
            return JsonType::String;
        case 4:
            return JsonType::Int;
        case 5:
        case 6:
            return JsonType::Long;
        case 7:
            return JsonType::Double;
        case 8:
            return JsonType::Boolean;
        default:
            return JsonType::None;
    }
}

// Nothing is converted: the number 1 and the string "true" both give false.
bool JsonValue::AsBool() const {
    const bool* value = std::get_if<bool>(&_data);
    return value != nullptr && *value;
}

// Wider numbers are not narrowed: 3000000000 is stored as a long and gives 0 here, as does 2.5.
int32_t JsonValue::AsInt() const {
    const int32_t* value = std::get_if<int32_t>(&_data);
    return value != nullptr ? *value : 0;
}

int64_t JsonValue::AsLong() const {
    if (const auto* i = std::get_if<int32_t>(&_data)) return *i;
    if (const auto* l = std::get_if<int64_t>(&_data)) return *l;
    // Keeps the bit pattern, so 18446744073709551615 reads as -1; IsUnsigned tells such values
    // apart.
    if (const auto* u = std::get_if<BigUnsigned>(&_data)) return static_cast<int64_t>(u->value);
    return 0;
}

uint64_t JsonValue::AsULong() const {
    if (const auto* u = std::get_if<BigUnsigned>(&_data)) return u->value;
    return static_cast<uint64_t>(AsLong());
}

bool JsonValue::IsUnsigned() const {
    return std::holds_alternative<BigUnsigned>(_data);
}

// Accepts every numeric kind; integers beyond 2^53 may be rounded.
double JsonValue::AsDouble() const {
    if (const auto* d = std::get_if<double>(&_data)) return *d;
    if (const auto* u = std::get_if<BigUnsigned>(&_data)) return static_cast<double>(u->value);
    return static_cast<double>(AsLong());
}

const std::string& JsonValue::AsString() const {
    // Static because the result is a reference that must outlive the call.
    static const std::string empty;
    const std::string* value = std::get_if<std::string>(&_data);
    return value != nullptr ? *value : empty;
}

size_t JsonValue::Count() const {
    if (const auto* members = std::get_if<ObjectStorage>(&_data)) return members->size();
    if (const auto* elements = std::get_if<ArrayStorage>(&_data)) return elements->size();
    return 0;
}

bool JsonValue::Contains(std::string_view name) const {
    return Find(name) != nullptr;
}

// The pointer leads into the member vector, so adding or removing members can invalidate it.
const JsonValue* JsonValue::Find(std::string_view name) const {
    const auto* members = std::get_if<ObjectStorage>(&_data);
    if (members == nullptr) return nullptr;
    for (const auto& member : *members) {
        if (member.first == name) return &member.second;
    }
    return nullptr;
}

JsonValue* JsonValue::Find(std::string_view name) {
    // Casting const away is valid because this overload is called on a non-const object.
    return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(name));
}

const JsonValue& JsonValue::operator[](std::string_view name) const {
    const JsonValue* found = Find(name);
    return found != nullptr ? *found : NoneValue();
}

const JsonValue& JsonValue::operator[](size_t index) const {
    const auto* elements = std::get_if<ArrayStorage>(&_data);
    if (elements == nullptr || index >= elements->size()) return NoneValue();
    return (*elements)[index];
}

// An existing member keeps its place and only its value changes.
JsonValue& JsonValue::Set(std::string_view name, JsonValue value) {
    JsonValue& slot = Member(name);
    slot = std::move(value);
    return slot;
}

// Finds or appends the member. A value that is neither None nor an object makes std::get throw
// std::bad_variant_access. The reference can dangle once another member is added.
JsonValue& JsonValue::Member(std::string_view name) {
    if (std::holds_alternative<std::monostate>(_data)) _data = ObjectStorage{};
    auto& members = std::get<ObjectStorage>(_data);
    for (auto& member : members) {
        if (member.first == name) return member.second;
    }
    members.emplace_back(std::string(name), JsonValue());
    return members.back().second;
}

bool JsonValue::Remove(std::string_view name) {
    auto* members = std::get_if<ObjectStorage>(&_data);
    if (members == nullptr) return false;
    for (auto it = members->begin(); it != members->end(); ++it) {
        if (it->first == name) {
            // Erasing shifts later members down, which keeps their order but invalidates the
            // iterator, hence the immediate return.
            members->erase(it);
            return true;
        }
    }
    return false;
}

// As with Member, None becomes the container, here an array, and other kinds throw.
JsonValue& JsonValue::Add(JsonValue value) {
    if (std::holds_alternative<std::monostate>(_data)) _data = ArrayStorage{};
    auto& elements = std::get<ArrayStorage>(_data);
    elements.push_back(std::move(value));
    return elements.back();
}

const JsonValue::ObjectStorage& JsonValue::Members() const {
    const auto* members = std::get_if<ObjectStorage>(&_data);
    return members != nullptr ? *members : EmptyMembers();
}

const JsonValue::ArrayStorage& JsonValue::Elements() const {
    const auto* elements = std::get_if<ArrayStorage>(&_data);
    return elements != nullptr ? *elements : EmptyElements();
}

// Unlike the const overload this changes the value: calling it on None leaves an empty array,
// which is then written as [] and not null.
JsonValue::ArrayStorage& JsonValue::Elements() {
    if (std::holds_alternative<std::monostate>(_data)) _data = ArrayStorage{};
    return std::get<ArrayStorage>(_data);
}

std::string JsonValue::ToJson() const {
    std::string out;
    WriteTo(out);
    return out;
}

// Nested values append to the same string, so no level builds a temporary one.
void JsonValue::WriteTo(std::string& out) const {
    switch (_data.index()) {
        case 1: {
            out.push_back('{');
            bool first = true;
            for (const auto& member : std::get<ObjectStorage>(_data)) {
                if (!first) out.push_back(',');
                first = false;
                WriteEscaped(out, member.first);
                out.push_back(':');
                member.second.WriteTo(out);
            }
            out.push_back('}');
            break;
        }
        case 2: {
            out.push_back('[');
            bool first = true;
            for (const auto& element : std::get<ArrayStorage>(_data)) {
                if (!first) out.push_back(',');
                first = false;
                element.WriteTo(out);
            }
            out.push_back(']');
            break;
        }
        case 3:
            WriteEscaped(out, std::get<std::string>(_data));
            break;
        case 4:
            WriteNumber(out, std::get<int32_t>(_data));
            break;
        case 5:
            WriteNumber(out, std::get<int64_t>(_data));
            break;
        case 6:
            WriteNumber(out, std::get<BigUnsigned>(_data).value);
            break;
        case 7:
            WriteDouble(out, std::get<double>(_data));
            break;
        case 8:
            out += std::get<bool>(_data) ? "true" : "false";
            break;
        default:
            out += "null";
            break;
    }
}

// Member order and number type count: {"a":1,"b":2} differs from {"b":2,"a":1}, and 1 differs from
// 1.0.
bool JsonValue::operator==(const JsonValue& other) const {
    return _data == other._data;
}

const char* JsonTypeName(JsonType type) {
    switch (type) {
        case JsonType::Object:
            return "Object";
        case JsonType::Array:
            return "Array";
        case JsonType::String:
            return "String";
        case JsonType::Int:
            return "Int";
        case JsonType::Long:
            return "Long";
        case JsonType::Double:
            return "Double";
        case JsonType::Boolean:
            return "Boolean";
        // Also catches values outside the enum, so the result is not null.
        default:
            return "None";
    }
}

}  // namespace Engine
