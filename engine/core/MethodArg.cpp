/*
 * Gives a fixed string literal for an argument kind, so callers have nothing to free.
 */
#include "engine/core/MethodArg.h"

namespace Engine {

const char* MethodArgKindName(MethodArgKind kind) {
    // Without a default case a compiler can warn when an enumerator is added but not named here.
    switch (kind) {
        case MethodArgKind::None:
            return "none";
        case MethodArgKind::Int:
            return "int";
        case MethodArgKind::Bool:
            return "bool";
        case MethodArgKind::Float:
            return "float";
        case MethodArgKind::String:
            return "text";
        case MethodArgKind::Json:
            return "JSON value";
        case MethodArgKind::Object:
            return "object";
        case MethodArgKind::Component:
            return "component";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

}  // namespace Engine
