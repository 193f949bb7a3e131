#pragma once

// How a curve channel reads from and writes to effect templates:
//   {"isEnable": true, "applyType": 1, "applyOption": [false, true, false, true], "valueScale": 360,
//    "aniCurve": [[0, 0, 0, 2], [0.5, 1, 0, 0], [1, 0, -2, 0]]}   (keys: time, value, in, out tangent)
// Every member is optional and keeps its default when absent.

#include <string>

#include "engine/core/TypeInfo.h"
#include "game/effect/CurveInfo.h"

namespace Engine::Detail {

template <>
struct FieldCodec<Pawmark::FXHelper::CurveInfo> {
    static std::string Kind() { return "curve channel"; }
    static bool Read(const JsonValue& v, Pawmark::FXHelper::CurveInfo& out, const FieldContext* c,
                     std::string& error);
    static JsonValue Write(const Pawmark::FXHelper::CurveInfo& v);
};

}  // namespace Engine::Detail
