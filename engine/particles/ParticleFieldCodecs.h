#pragma once

// How the particle settings read from templates and write back (see README.md for the forms).

#include <string>

#include "engine/core/TypeInfo.h"
#include "engine/particles/MinMaxColor.h"
#include "engine/particles/MinMaxFloat.h"
#include "engine/particles/ParticleBurst.h"
#include "engine/particles/ParticleCurve.h"
#include "engine/particles/ParticleGradient.h"
#include "engine/particles/ParticleSystemEnums.h"

namespace Engine::Detail {

// An enum by its name ("Cone") or its number.
bool ReadParticleEnum(const JsonValue& v, const char* const* names, int count, int& out, std::string& error);

template <>
struct FieldCodec<ParticleSystemShapeType> {
    static constexpr const char* names[] = {"Cone", "Sphere", "Box"};
    static std::string Kind() { return "shape (Cone, Sphere, Box)"; }
    static bool Read(const JsonValue& v, ParticleSystemShapeType& out, const FieldContext*,
                     std::string& error) {
        int value = 0;
        if (!ReadParticleEnum(v, names, 3, value, error)) return false;
        out = static_cast<ParticleSystemShapeType>(value);
        return true;
    }
    static JsonValue Write(const ParticleSystemShapeType& v) { return JsonValue(names[static_cast<int>(v)]); }
};

template <>
struct FieldCodec<ParticleSystemSimulationSpace> {
    static constexpr const char* names[] = {"Local", "World"};
    static std::string Kind() { return "simulation space (Local, World)"; }
    static bool Read(const JsonValue& v, ParticleSystemSimulationSpace& out, const FieldContext*,
                     std::string& error) {
        int value = 0;
        if (!ReadParticleEnum(v, names, 2, value, error)) return false;
        out = static_cast<ParticleSystemSimulationSpace>(value);
        return true;
    }
    static JsonValue Write(const ParticleSystemSimulationSpace& v) {
        return JsonValue(names[static_cast<int>(v)]);
    }
};

// A number, or [min, max], or {"min": .., "max": ..}.
template <>
struct FieldCodec<MinMaxFloat> {
    static std::string Kind() { return "number or [min, max]"; }
    static bool Read(const JsonValue& v, MinMaxFloat& out, const FieldContext*, std::string& error);
    static JsonValue Write(const MinMaxFloat& v);
};

// A colour [r, g, b, a], or {"min": colour, "max": colour}, or [colour, colour].
template <>
struct FieldCodec<MinMaxColor> {
    static std::string Kind() { return "colour or {min, max}"; }
    static bool Read(const JsonValue& v, MinMaxColor& out, const FieldContext*, std::string& error);
    static JsonValue Write(const MinMaxColor& v);
};

// [{"time": 0, "color": [1, 1, 1, 1]}, ...] in time order.
template <>
struct FieldCodec<ParticleGradient> {
    static std::string Kind() { return "list of {time, color}"; }
    static bool Read(const JsonValue& v, ParticleGradient& out, const FieldContext*, std::string& error);
    static JsonValue Write(const ParticleGradient& v);
};

// [{"time": 0, "value": 1}, ...] in time order, or one number (a flat curve).
template <>
struct FieldCodec<ParticleCurve> {
    static std::string Kind() { return "list of {time, value}"; }
    static bool Read(const JsonValue& v, ParticleCurve& out, const FieldContext*, std::string& error);
    static JsonValue Write(const ParticleCurve& v);
};

// {"time": 0, "count": 20, "cycles": 1, "interval": 0.01}; time and count are needed.
template <>
struct FieldCodec<ParticleBurst> {
    static std::string Kind() { return "burst {time, count}"; }
    static bool Read(const JsonValue& v, ParticleBurst& out, const FieldContext*, std::string& error);
    static JsonValue Write(const ParticleBurst& v);
};

}  // namespace Engine::Detail
