#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/base/JsonValue.h"

namespace Engine {

class GameObject;
class Component;

enum class MethodArgKind { None, Int, Bool, Float, String, Json, Object, Component };

// The argument of a call by name: nothing, or one int, bool, float, text, JSON value, object or
// component. A method is reached only when its parameter has the kind of the argument.
class MethodArg {
public:
    MethodArg() = default;
    MethodArg(std::nullptr_t) {}
    MethodArg(int value) : _value(value) {}
    MethodArg(bool value) : _value(value) {}
    MethodArg(float value) : _value(value) {}
    MethodArg(double value) : _value(static_cast<float>(value)) {}
    MethodArg(const char* value) : _value(std::string(value)) {}
    MethodArg(std::string value) : _value(std::move(value)) {}
    MethodArg(std::string_view value) : _value(std::string(value)) {}
    MethodArg(JsonValue value) : _value(std::move(value)) {}
    MethodArg(GameObject* value) : _value(value) {}
    MethodArg(Component* value) : _value(value) {}
    template <class C>
    requires(std::is_base_of_v<Component, C> && !std::is_same_v<C, Component>) MethodArg(C* value)
        : _value(static_cast<Component*>(value)) {}

    MethodArgKind kind() const { return static_cast<MethodArgKind>(_value.index()); }
    bool IsNone() const { return kind() == MethodArgKind::None; }

    // Typed access; null when the argument is of another kind.
    const int* AsInt() const { return std::get_if<int>(&_value); }
    const bool* AsBool() const { return std::get_if<bool>(&_value); }
    const float* AsFloat() const { return std::get_if<float>(&_value); }
    const std::string* AsString() const { return std::get_if<std::string>(&_value); }
    const JsonValue* AsJson() const { return std::get_if<JsonValue>(&_value); }
    GameObject* const* AsObject() const { return std::get_if<GameObject*>(&_value); }
    Component* const* AsComponent() const { return std::get_if<Component*>(&_value); }

private:
    std::variant<std::monostate, int, bool, float, std::string, JsonValue, GameObject*, Component*> _value;
};

const char* MethodArgKindName(MethodArgKind kind);

}  // namespace Engine
