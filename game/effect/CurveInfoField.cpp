/*
 * Converts a curve channel between JSON and CurveInfo. Read lays each member it finds over a fresh
 * default channel and hands the result over only when everything has parsed, while Write emits all
 * five members in the form Read accepts.
 */
#include "game/effect/CurveInfoField.h"

#include <vector>

namespace Engine::Detail {

using Pawmark::Effect::AnimationCurve;
using Pawmark::Effect::Keyframe;
using Pawmark::FXHelper::ApplyType;
using Pawmark::FXHelper::CurveInfo;

bool FieldCodec<CurveInfo>::Read(const JsonValue& v, CurveInfo& out, const FieldContext* c,
                                 std::string& error) {
    if (!v.IsObject()) {
        error = "a curve channel is an object";
        return false;
    }
    // Filling a local copy leaves out untouched on failure. It also means an absent member gets
    // the default, not the value out held before.
    CurveInfo info;
    if (!v["isEnable"].IsNone() && !FieldCodec<bool>::Read(v["isEnable"], info.isEnable, c, error))
        return false;
    if (!v["applyType"].IsNone()) {
        int type = 0;
        if (!FieldCodec<int>::Read(v["applyType"], type, c, error)) return false;
        // The range is checked before the cast, so no value outside the three enumerators gets
        // into applyType.
        if (type < 0 || type > 2) {
            error = "applyType is 0 (position), 1 (rotation) or 2 (scale)";
            return false;
        }
        info.applyType = static_cast<ApplyType>(type);
    }
    if (const JsonValue& o = v["applyOption"]; !o.IsNone()) {
        // Four flags are required for scale too, although its fourth has no name.
        if (!o.IsArray() || o.Count() != 4) {
            error = "applyOption is four flags: x, y, z, world";
            return false;
        }
        for (size_t i = 0; i < 4; ++i)
            if (!FieldCodec<bool>::Read(o[i], info.applyOption[i], c, error)) return false;
    }
    if (!v["valueScale"].IsNone() && !FieldCodec<float>::Read(v["valueScale"], info.valueScale, c, error))
        return false;
    if (const JsonValue& keys = v["aniCurve"]; !keys.IsNone()) {
        if (!keys.IsArray()) {
            error = "aniCurve is a list of [time, value, inTangent, outTangent]";
            return false;
        }
        std::vector<Keyframe> frames;
        for (size_t i = 0; i < keys.Count(); ++i) {
            const JsonValue& k = keys[i];
            if (!k.IsArray() || k.Count() < 2 || k.Count() > 4) {
                error = "a curve key is [time, value] or [time, value, inTangent, outTangent]";
                return false;
            }
            // Tangents that are left out stay 0, so [0.5, 1] becomes a key at time 0.5 with value
            // 1 that is flat on both sides.
            float f[4] = {0, 0, 0, 0};
            for (size_t j = 0; j < k.Count(); ++j)
                if (!FieldCodec<float>::Read(k[j], f[j], c, error)) return false;
            frames.push_back({f[0], f[1], f[2], f[3]});
        }
        // The constructor sorts, so the keys may be listed in any order. An empty list gives a
        // curve that evaluates to 0, whereas an absent aniCurve keeps the default line.
        info.aniCurve = AnimationCurve(std::move(frames));
    }
    out = std::move(info);
    return true;
}

JsonValue FieldCodec<CurveInfo>::Write(const CurveInfo& v) {
    JsonValue out = JsonValue::MakeObject();
    out.Set("isEnable", JsonValue(v.isEnable));
    out.Set("applyType", JsonValue(static_cast<int64_t>(v.applyType)));
    JsonValue options = JsonValue::MakeArray();
    for (bool flag : v.applyOption) options.Add(JsonValue(flag));
    out.Set("applyOption", std::move(options));
    out.Set("valueScale", JsonValue(static_cast<double>(v.valueScale)));
    JsonValue keys = JsonValue::MakeArray();
    // Keys come out in time order with all four numbers, even where the input was unsorted or
    // shorter.
    for (const Keyframe& k : v.aniCurve.keys()) {
        const float f[4] = {k.time, k.value, k.inTangent, k.outTangent};
        keys.Add(FloatsToJson(f, 4));
    }
    out.Set("aniCurve", std::move(keys));
    return out;
}

}  // namespace Engine::Detail
