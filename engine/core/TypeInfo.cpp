/*
 * Holds the non-template helpers behind the field codecs, plus the code that turns a compiler
 * signature into a class name. The readers report trouble by returning false with a reason in
 * error. The codecs build on them to fill fields, and ResolveReference turns a path into an object
 * through the FieldContext.
 */
#include "engine/core/TypeInfo.h"

#include <cmath>

namespace Engine::Detail {

// Takes the text after "T = " up to the first ; or ] outside angle brackets, then drops the
// namespaces: Engine::Camera becomes Camera, and A::B<C::D> becomes B<C::D>. Without the marker
// the whole text is returned.
std::string ShortTypeName(std::string_view pretty) {
    // GCC: "... DefaultTypeName() [with T = Ns::Name; ...]"; Clang: "... [T = Ns::Name]".
    size_t start = pretty.find("T = ");
    if (start == std::string_view::npos) return std::string(pretty);
    start += 4;
    size_t end = start;
    int depth = 0;
    for (; end < pretty.size(); ++end) {
        char c = pretty[end];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && (c == ';' || c == ']'))
            break;
    }
    std::string_view full = pretty.substr(start, end - start);
    // Drop the namespaces (the last "::" outside template brackets).
    size_t cut = 0;
    depth = 0;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        if (full[i] == '<')
            ++depth;
        else if (full[i] == '>')
            --depth;
        else if (depth == 0 && full[i] == ':' && full[i + 1] == ':')
            cut = i + 2;
    }
    return std::string(full.substr(cut));
}

// A double is refused, not cut off. A long marked unsigned is refused as out of range, since the
// result is signed 64-bit.
bool ReadJsonInt(const JsonValue& v, int64_t& out, std::string& error) {
    if (v.IsInt() || (v.IsLong() && !v.IsUnsigned())) {
        out = v.AsLong();
        return true;
    }
    error = v.IsLong() ? "a number out of range"
                       : std::string("expected a whole number, found ") + JsonTypeName(v.GetJsonType());
    return false;
}

bool ReadJsonFloat(const JsonValue& v, double& out, std::string& error) {
    if (v.IsInt() || v.IsLong() || v.IsDouble()) {
        out = v.AsDouble();
        // out is written before this test, so callers must not use it after a false result.
        if (!std::isfinite(out)) {
            error = "a number out of range";
            return false;
        }
        return true;
    }
    error = std::string("expected a number, found ") + JsonTypeName(v.GetJsonType());
    return false;
}

// maxCount must be at most 4, the size of values, and names needs maxCount entries. out changes
// only on success.
bool ReadJsonFloats(const JsonValue& v, const char* const* names, size_t minCount, size_t maxCount,
                    float* out, std::string& error) {
    float values[4];
    // Starting from out keeps what the input leaves out: three numbers for a Color leave its alpha
    // alone, and {"g": 0.5} changes only green.
    for (size_t i = 0; i < maxCount; ++i) values[i] = out[i];
    if (v.IsArray()) {
        if (v.Count() < minCount || v.Count() > maxCount) {
            error = "expected " + std::to_string(minCount) +
                    (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
            return false;
        }
        for (size_t i = 0; i < v.Count(); ++i) {
            double d = 0;
            if (!ReadJsonFloat(v[i], d, error)) return false;
            values[i] = static_cast<float>(d);
        }
    } else if (v.IsObject()) {
        for (const auto& [name, value] : v.Members()) {
            // maxCount serves as the mark for no match.
            size_t index = maxCount;
            for (size_t i = 0; i < maxCount; ++i)
                if (name == names[i]) index = i;
            if (index == maxCount) {
                error = "unknown member \"" + name + "\"";
                return false;
            }
            double d = 0;
            if (!ReadJsonFloat(value, d, error)) return false;
            values[index] = static_cast<float>(d);
        }
    } else {
        error = std::string("expected a list of numbers, found ") + JsonTypeName(v.GetJsonType());
        return false;
    }
    for (size_t i = 0; i < maxCount; ++i) out[i] = values[i];
    return true;
}

bool ResolveReference(const JsonValue& v, const FieldContext* context, GameObject*& object,
                      std::string& typeName, bool& isNull, std::string& error) {
    isNull = false;
    // Comes before the context test, so null can be assigned even where no path can be resolved.
    if (v.IsNone()) {
        isNull = true;
        return true;
    }
    std::string path;
    if (v.IsString()) {
        path = v.AsString();
    } else if (v.IsObject() && v["path"].IsString() && (v["type"].IsNone() || v["type"].IsString())) {
        path = v["path"].AsString();
        typeName = v["type"].AsString();
    } else {
        error = "expected a path or {\"path\": ..., \"type\": ...}";
        return false;
    }
    if (!context) {
        error = "references can only be set from a template or a scene";
        return false;
    }
    object = context->ResolveObject(path);
    if (!object) {
        error = "nothing at \"" + path + "\"";
        return false;
    }
    return true;
}

JsonValue FloatsToJson(const float* values, size_t count) {
    JsonValue a = JsonValue::MakeArray();
    for (size_t i = 0; i < count; ++i) a.Add(static_cast<double>(values[i]));
    return a;
}

}  // namespace Engine::Detail
