/*
 * Converts particle settings between JSON values and their structs, one reader and one writer per
 * type. The readers build a local value and assign `out` only once the input has passed, so a
 * failed read leaves the caller's setting as it was. Failures come back as false with a message in
 * `error`, and the helpers put the member name or key index in front as it travels outwards. The
 * readers accept several forms, while the writers choose one form that the matching reader takes
 * back. Error text is tested with empty() in places, so callers should pass in an empty string.
 */
#include "engine/particles/ParticleFieldCodecs.h"

#include <algorithm>

namespace Engine::Detail {

namespace {

// Reads through a double and narrows it, so digits beyond float precision are lost.
bool ReadFloat(const JsonValue& v, float& out, std::string& error) {
    double d = 0;
    if (!ReadJsonFloat(v, d, error)) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads a member that must be present. A failure inside it is prefixed with the quoted name, so
// the message says which member was bad.
bool ReadMember(const JsonValue& object, const char* name, float& out, std::string& error) {
    const JsonValue* member = object.Find(name);
    if (!member) {
        error = std::string("missing \"") + name + "\"";
        return false;
    }
    if (!ReadFloat(*member, out, error)) {
        error = std::string("\"") + name + "\": " + error;
        return false;
    }
    return true;
}

bool ReadColor(const JsonValue& v, Color& out, std::string& error) {
    Color c = Color::white();
    if (!FieldCodec<Color>::Read(v, c, nullptr, error)) return false;
    out = c;
    return true;
}

// Works for curve and gradient keys alike, since both have `time`. Evaluate relies on this order.
// Equal times pass and make a step: the earlier key holds at that time, the later one applies just
// after it. Times outside 0..1 are not rejected here.
template <class Keys>
bool InTimeOrder(const Keys& keys, std::string& error) {
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) {
            error = "keys out of time order";
            return false;
        }
    return true;
}

}  // namespace

// Names must match exactly, case included. A number must lie in 0..count-1, so with three names 2
// is accepted and 3 is refused; this keeps the callers' cast to the enum and their later indexing
// of `names` within range.
bool ReadParticleEnum(const JsonValue& v, const char* const* names, int count, int& out, std::string& error) {
    if (v.IsString()) {
        for (int i = 0; i < count; ++i)
            if (v.AsString() == names[i]) {
                out = i;
                return true;
            }
        error = "unknown name \"" + v.AsString() + "\"";
        return false;
    }
    int64_t n = 0;
    if (!ReadJsonInt(v, n, error)) return false;
    if (n < 0 || n >= count) {
        error = "a number out of range";
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool FieldCodec<MinMaxFloat>::Read(const JsonValue& v, MinMaxFloat& out, const FieldContext*,
                                   std::string& error) {
    MinMaxFloat value;
    if (v.IsArray()) {
        // The || chain stops at the first failure. A wrong element count sets no message of its
        // own, which is why the general one is filled in below.
        if (v.Count() != 2 || !ReadFloat(v[0], value.min, error) || !ReadFloat(v[1], value.max, error)) {
            if (error.empty()) error = "expected [min, max]";
            return false;
        }
    } else if (v.IsObject()) {
        if (!ReadMember(v, "min", value.min, error) || !ReadMember(v, "max", value.max, error)) return false;
    } else {
        float constant = 0;
        if (!ReadFloat(v, constant, error)) return false;
        value = MinMaxFloat(constant);
    }
    out = value;
    return true;
}

JsonValue FieldCodec<MinMaxFloat>::Write(const MinMaxFloat& v) {
    // Equal ends collapse to a plain number, so [2, 2] is written back as 2 and still reads as the
    // same value.
    if (v.isConstant()) return JsonValue(static_cast<double>(v.min));
    JsonValue a = JsonValue::MakeArray();
    a.Add(static_cast<double>(v.min));
    a.Add(static_cast<double>(v.max));
    return a;
}

bool FieldCodec<MinMaxColor>::Read(const JsonValue& v, MinMaxColor& out, const FieldContext*,
                                   std::string& error) {
    MinMaxColor value;
    // An object counts as a range only if it has "min"; other objects fall through to the plain
    // colour reader.
    if (v.IsObject() && v.Contains("min")) {
        if (!ReadColor(v["min"], value.min, error) || !ReadColor(v["max"], value.max, error)) return false;
    } else if (v.IsArray() && v.Count() == 2 && v[0].IsArray()) {
        if (!ReadColor(v[0], value.min, error) || !ReadColor(v[1], value.max, error)) return false;
    } else {
        Color c = Color::white();
        if (!ReadColor(v, c, error)) return false;
        value = MinMaxColor(c);
    }
    out = value;
    return true;
}

JsonValue FieldCodec<MinMaxColor>::Write(const MinMaxColor& v) {
    if (v.isConstant()) return FieldCodec<Color>::Write(v.min);
    JsonValue o = JsonValue::MakeObject();
    // A range is written as an object rather than a nested array; the reader takes both.
    o.Set("min", FieldCodec<Color>::Write(v.min));
    o.Set("max", FieldCodec<Color>::Write(v.max));
    return o;
}

bool FieldCodec<ParticleGradient>::Read(const JsonValue& v, ParticleGradient& out, const FieldContext*,
                                        std::string& error) {
    if (!v.IsArray()) {
        error = "expected a list of {time, color}";
        return false;
    }
    // An empty list is valid and leaves no keys, which evaluates to white.
    ParticleGradient value;
    for (size_t i = 0; i < v.Count(); ++i) {
        ParticleGradient::Key key;
        if (!v[i].IsObject() || !ReadMember(v[i], "time", key.time, error) ||
            !ReadColor(v[i]["color"], key.color, error)) {
            // An entry that isn't an object fails before any helper has set a message, so the
            // expected form is named instead. A missing time in the third entry reads: key 2:
            // missing "time".
            error = "key " + std::to_string(i) + ": " + (error.empty() ? "expected {time, color}" : error);
            return false;
        }
        value.keys.push_back(key);
    }
    if (!InTimeOrder(value.keys, error)) return false;
    out = std::move(value);
    return true;
}

JsonValue FieldCodec<ParticleGradient>::Write(const ParticleGradient& v) {
    JsonValue a = JsonValue::MakeArray();
    for (const auto& key : v.keys) {
        JsonValue k = JsonValue::MakeObject();
        k.Set("time", static_cast<double>(key.time));
        k.Set("color", FieldCodec<Color>::Write(key.color));
        a.Add(std::move(k));
    }
    return a;
}

bool FieldCodec<ParticleCurve>::Read(const JsonValue& v, ParticleCurve& out, const FieldContext*,
                                     std::string& error) {
    ParticleCurve value;
    if (!v.IsArray()) {
        float constant = 0;
        if (!ReadFloat(v, constant, error)) {
            error = "expected a list of {time, value} or a number";
            return false;
        }
        // One key is enough for a flat curve, because Evaluate holds the first key's value before
        // it and the last key's value after it.
        value.keys.push_back({0.0f, constant});
    } else {
        for (size_t i = 0; i < v.Count(); ++i) {
            ParticleCurve::Key key;
            if (!v[i].IsObject() || !ReadMember(v[i], "time", key.time, error) ||
                !ReadMember(v[i], "value", key.value, error)) {
                error =
                    "key " + std::to_string(i) + ": " + (error.empty() ? "expected {time, value}" : error);
                return false;
            }
            value.keys.push_back(key);
        }
        if (!InTimeOrder(value.keys, error)) return false;
    }
    out = std::move(value);
    return true;
}

// A curve read from a single number is written as a list with one key at time 0, which reads back
// equal.
JsonValue FieldCodec<ParticleCurve>::Write(const ParticleCurve& v) {
    JsonValue a = JsonValue::MakeArray();
    for (const auto& key : v.keys) {
        JsonValue k = JsonValue::MakeObject();
        k.Set("time", static_cast<double>(key.time));
        k.Set("value", static_cast<double>(key.value));
        a.Add(std::move(k));
    }
    return a;
}

bool FieldCodec<ParticleBurst>::Read(const JsonValue& v, ParticleBurst& out, const FieldContext*,
                                     std::string& error) {
    if (!v.IsObject()) {
        error = "expected {time, count}";
        return false;
    }
    ParticleBurst value;
    int64_t count = 0;
    if (!ReadMember(v, "time", value.time, error)) return false;
    // A negative count parses without an error message, so the range text is supplied here; a
    // parse failure keeps its own message.
    if (!v.Contains("count") || !ReadJsonInt(v["count"], count, error) || count < 0) {
        error = "\"count\": " + (error.empty() ? std::string("expected a count of 0 or more") : error);
        return false;
    }
    // Large counts are capped at 1048576 rather than refused, which also keeps the 64-bit value
    // within int.
    value.count = static_cast<int>(std::min<int64_t>(count, 1 << 20));
    // Cycles and interval are optional and keep the struct's defaults, 1 and 0.01, when absent. If
    // present they must be valid.
    if (v.Contains("cycles")) {
        int64_t cycles = 0;
        if (!ReadJsonInt(v["cycles"], cycles, error) || cycles < 1) {
            error = "\"cycles\": " + (error.empty() ? std::string("expected 1 or more") : error);
            return false;
        }
        value.cycles = static_cast<int>(std::min<int64_t>(cycles, 1 << 20));
    }
    if (v.Contains("interval") && !ReadMember(v, "interval", value.interval, error)) return false;
    out = value;
    return true;
}

JsonValue FieldCodec<ParticleBurst>::Write(const ParticleBurst& v) {
    JsonValue o = JsonValue::MakeObject();
    o.Set("time", static_cast<double>(v.time));
    o.Set("count", static_cast<int32_t>(v.count));
    o.Set("cycles", static_cast<int32_t>(v.cycles));
    o.Set("interval", static_cast<double>(v.interval));
    return o;
}

}  // namespace Engine::Detail
