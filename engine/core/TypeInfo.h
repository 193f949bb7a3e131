#pragma once

// Method and field tables of component classes.
//
// A component class lists what can be called by name and what a template can set, one line each:
//
//     class Bowl : public Engine::Component {
//     public:
//         static void RegisterMembers(Engine::TypeInfo<Bowl>& t) {
//             t.Method("Fill", &Bowl::Fill);          // void Fill(int amount)
//             t.Method("OnClick", &Bowl::OnClick);    // void OnClick()
//             t.Field("capacity", &Bowl::capacity);   // int capacity = 3;
//             t.Field("label", &Bowl::label);         // Widgets::UILabel* label (or Ref<UILabel>)
//         }
//     };
//     ENGINE_REGISTER_COMPONENT(Bowl)   // in Bowl.cpp: makes "Bowl" known to templates
//
// A derived class that has its own RegisterMembers starts it with `t.Inherit<Base>();`; one
// without inherits its base's tables by itself. AddComponent<T>() registers T on first use, so the
// macro matters for classes that only templates create. Static libraries drop object files nobody
// references, so a library whose components are only named in templates should also call
// Engine::RegisterComponent<T>() for each from one registration function that its users call.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Color32.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

namespace Engine {

template <class T>
class TypeInfo;

namespace Detail {

// The class name of T without namespaces, taken from the compiler's function signature.
std::string ShortTypeName(std::string_view prettyFunction);

template <class T>
std::string DefaultTypeName() {
    return ShortTypeName(__PRETTY_FUNCTION__);
}

// ---- arguments of methods called by name ----------------------------------------------------

template <class A>
struct ArgTraits;

#define ENGINE_DETAIL_SIMPLE_ARG(Type, Kind, Getter)                      \
    template <>                                                           \
    struct ArgTraits<Type> {                                              \
        static constexpr MethodArgKind kind = MethodArgKind::Kind;        \
        static const Type* Get(const MethodArg& a) { return a.Getter(); } \
    };
ENGINE_DETAIL_SIMPLE_ARG(int, Int, AsInt)
ENGINE_DETAIL_SIMPLE_ARG(bool, Bool, AsBool)
ENGINE_DETAIL_SIMPLE_ARG(float, Float, AsFloat)
ENGINE_DETAIL_SIMPLE_ARG(std::string, String, AsString)
ENGINE_DETAIL_SIMPLE_ARG(JsonValue, Json, AsJson)
#undef ENGINE_DETAIL_SIMPLE_ARG

template <>
struct ArgTraits<GameObject*> {
    static constexpr MethodArgKind kind = MethodArgKind::Object;
    static std::optional<GameObject*> Get(const MethodArg& a) {
        if (auto p = a.AsObject()) return *p;
        return std::nullopt;
    }
};

template <class C>
requires std::is_base_of_v<Component, C>
struct ArgTraits<C*> {
    static constexpr MethodArgKind kind = MethodArgKind::Component;
    static std::optional<C*> Get(const MethodArg& a) {
        auto p = a.AsComponent();
        if (!p) return std::nullopt;
        if (*p == nullptr) return static_cast<C*>(nullptr);
        if (auto* c = dynamic_cast<C*>(*p)) return c;
        return std::nullopt;  // a component of another type
    }
};

// Calls `fn(value)` with the argument converted to the parameter type P; false on a mismatch.
template <class P, class Fn>
bool WithArg(const MethodArg& arg, Fn&& fn) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_enum_v<D>) {
        if (auto v = arg.AsInt()) {
            fn(static_cast<D>(*v));
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<D, std::string_view>) {
        if (auto v = arg.AsString()) {
            fn(std::string_view(*v));
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<D, double>) {
        if (auto v = arg.AsFloat()) {
            fn(static_cast<double>(*v));
            return true;
        }
        return false;
    } else {
        auto v = ArgTraits<D>::Get(arg);
        if (!v) return false;
        fn(*v);
        return true;
    }
}

template <class P>
constexpr MethodArgKind KindOf() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_enum_v<D>)
        return MethodArgKind::Int;
    else if constexpr (std::is_same_v<D, std::string_view>)
        return MethodArgKind::String;
    else if constexpr (std::is_same_v<D, double>)
        return MethodArgKind::Float;
    else
        return ArgTraits<D>::kind;
}

// ---- fields set from templates ----------------------------------------------------------------

bool ReadJsonInt(const JsonValue& v, int64_t& out, std::string& error);
bool ReadJsonFloat(const JsonValue& v, double& out, std::string& error);
bool ReadJsonFloats(const JsonValue& v, const char* const* names, size_t minCount, size_t maxCount,
                    float* out, std::string& error);
// Resolves a reference written as a path ("Panel/Label"), {"path": ..., "type": ...} or null.
// `isNull` is set for null; returns false on a malformed or unresolvable reference.
bool ResolveReference(const JsonValue& v, const FieldContext* context, GameObject*& object,
                      std::string& typeName, bool& isNull, std::string& error);
JsonValue FloatsToJson(const float* values, size_t count);

template <class F>
struct FieldCodec;

template <class F>
requires(std::is_integral_v<F> && !std::is_same_v<F, bool>) struct FieldCodec<F> {
    static std::string Kind() { return "int"; }
    static bool Read(const JsonValue& v, F& out, const FieldContext*, std::string& error) {
        int64_t value = 0;
        if (!ReadJsonInt(v, value, error)) return false;
        if constexpr (std::is_unsigned_v<F>) {
            if (value < 0) {
                error = "a negative number for an unsigned field";
                return false;
            }
            if (sizeof(F) < sizeof(int64_t) &&
                static_cast<uint64_t>(value) > static_cast<uint64_t>(std::numeric_limits<F>::max())) {
                error = "a number out of range";
                return false;
            }
        } else if (value < static_cast<int64_t>(std::numeric_limits<F>::min()) ||
                   value > static_cast<int64_t>(std::numeric_limits<F>::max())) {
            error = "a number out of range";
            return false;
        }
        out = static_cast<F>(value);
        return true;
    }
    static JsonValue Write(const F& v) {
        if constexpr (std::is_unsigned_v<F>)
            return JsonValue(static_cast<uint64_t>(v));
        else
            return JsonValue(static_cast<int64_t>(v));
    }
};

template <class F>
requires std::is_enum_v<F>
struct FieldCodec<F> {
    static std::string Kind() { return "int"; }
    static bool Read(const JsonValue& v, F& out, const FieldContext* c, std::string& error) {
        int64_t value = 0;
        if (!FieldCodec<int64_t>::Read(v, value, c, error)) return false;
        out = static_cast<F>(value);
        return true;
    }
    static JsonValue Write(const F& v) { return JsonValue(static_cast<int64_t>(v)); }
};

template <>
struct FieldCodec<bool> {
    static std::string Kind() { return "bool"; }
    static bool Read(const JsonValue& v, bool& out, const FieldContext*, std::string& error) {
        if (!v.IsBoolean()) {
            error = "expected true or false";
            return false;
        }
        out = v.AsBool();
        return true;
    }
    static JsonValue Write(const bool& v) { return JsonValue(v); }
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static std::string Kind() { return "float"; }
    static bool Read(const JsonValue& v, F& out, const FieldContext*, std::string& error) {
        double value = 0;
        if (!ReadJsonFloat(v, value, error)) return false;
        out = static_cast<F>(value);
        return true;
    }
    static JsonValue Write(const F& v) { return JsonValue(static_cast<double>(v)); }
};

template <>
struct FieldCodec<std::string> {
    static std::string Kind() { return "text"; }
    static bool Read(const JsonValue& v, std::string& out, const FieldContext*, std::string& error) {
        if (!v.IsString()) {
            error = "expected a text";
            return false;
        }
        out = v.AsString();
        return true;
    }
    static JsonValue Write(const std::string& v) { return JsonValue(v); }
};

// Vectors, colours and rectangles: an array of numbers or an object with named members.
#define ENGINE_DETAIL_FLOATS_CODEC(Type, KindText, MinCount, MaxCount, Names, ToArray, FromArray)  \
    template <>                                                                                    \
    struct FieldCodec<Type> {                                                                      \
        static std::string Kind() { return KindText; }                                             \
        static bool Read(const JsonValue& v, Type& out, const FieldContext*, std::string& error) { \
            static const char* const names[] = Names;                                              \
            float a[4] = {0, 0, 0, 0};                                                             \
            ToArray;                                                                               \
            if (!ReadJsonFloats(v, names, MinCount, MaxCount, a, error)) return false;             \
            FromArray;                                                                             \
            return true;                                                                           \
        }                                                                                          \
        static JsonValue Write(const Type& out) {                                                  \
            float a[4] = {0, 0, 0, 0};                                                             \
            ToArray;                                                                               \
            return FloatsToJson(a, MaxCount);                                                      \
        }                                                                                          \
    };
#define ENGINE_DETAIL_LIST(...) \
    { __VA_ARGS__ }
ENGINE_DETAIL_FLOATS_CODEC(Vector2, "Vector2", 2, 2, ENGINE_DETAIL_LIST("x", "y"),
                           (a[0] = out.x, a[1] = out.y), (out = Vector2(a[0], a[1])))
ENGINE_DETAIL_FLOATS_CODEC(Vector3, "Vector3", 3, 3, ENGINE_DETAIL_LIST("x", "y", "z"),
                           (a[0] = out.x, a[1] = out.y, a[2] = out.z), (out = Vector3(a[0], a[1], a[2])))
ENGINE_DETAIL_FLOATS_CODEC(Vector4, "Vector4", 4, 4, ENGINE_DETAIL_LIST("x", "y", "z", "w"),
                           (a[0] = out.x, a[1] = out.y, a[2] = out.z, a[3] = out.w),
                           (out = Vector4(a[0], a[1], a[2], a[3])))
// Alpha may be left out (stays as it was, 1 by default).
ENGINE_DETAIL_FLOATS_CODEC(Color, "Color", 3, 4, ENGINE_DETAIL_LIST("r", "g", "b", "a"),
                           (a[0] = out.r, a[1] = out.g, a[2] = out.b, a[3] = out.a),
                           (out = Color(a[0], a[1], a[2], a[3])))
ENGINE_DETAIL_FLOATS_CODEC(Rect, "Rect", 4, 4, ENGINE_DETAIL_LIST("x", "y", "width", "height"),
                           (a[0] = out.x, a[1] = out.y, a[2] = out.width, a[3] = out.height),
                           (out = Rect(a[0], a[1], a[2], a[3])))
#undef ENGINE_DETAIL_LIST
#undef ENGINE_DETAIL_FLOATS_CODEC

// A rotation as Euler angles in degrees [x, y, z] or a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
    static std::string Kind() { return "rotation"; }
    static bool Read(const JsonValue& v, Quaternion& out, const FieldContext*, std::string& error) {
        static const char* const names[] = {"x", "y", "z", "w"};
        float a[4] = {0, 0, 0, 0};
        if (!ReadJsonFloats(v, names, 3, 4, a, error)) return false;
        out = v.Count() == 4 ? Quaternion(a[0], a[1], a[2], a[3]).normalized()
                             : Quaternion::Euler(a[0], a[1], a[2]);
        return true;
    }
    static JsonValue Write(const Quaternion& q) {
        float a[4] = {q.x, q.y, q.z, q.w};
        return FloatsToJson(a, 4);
    }
};

// Colours with 8-bit channels: [r, g, b, a] in 0..255.
template <>
struct FieldCodec<Color32> {
    static std::string Kind() { return "Color32"; }
    static bool Read(const JsonValue& v, Color32& out, const FieldContext* c, std::string& error) {
        if (!v.IsArray() || v.Count() < 3 || v.Count() > 4) {
            error = "expected [r, g, b, a] in 0..255";
            return false;
        }
        uint8_t ch[4] = {out.r, out.g, out.b, out.a};
        for (size_t i = 0; i < v.Count(); ++i)
            if (!FieldCodec<uint8_t>::Read(v[i], ch[i], c, error)) return false;
        out = Color32(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    static JsonValue Write(const Color32& c) {
        JsonValue a = JsonValue::MakeArray();
        a.Add(int32_t{c.r});
        a.Add(int32_t{c.g});
        a.Add(int32_t{c.b});
        a.Add(int32_t{c.a});
        return a;
    }
};

template <>
struct FieldCodec<GameObject*> {
    static std::string Kind() { return "reference to an object"; }
    static bool Read(const JsonValue& v, GameObject*& out, const FieldContext* c, std::string& error) {
        GameObject* object = nullptr;
        std::string typeName;
        bool isNull = false;
        if (!ResolveReference(v, c, object, typeName, isNull, error)) return false;
        out = isNull ? nullptr : object;
        return true;
    }
    static JsonValue Write(GameObject* const&) { return JsonValue(); }
};

template <class C>
requires std::is_base_of_v<Component, C>
struct FieldCodec<C*> {
    static std::string Kind() { return "reference to a component"; }
    static bool Read(const JsonValue& v, C*& out, const FieldContext* c, std::string& error) {
        GameObject* object = nullptr;
        std::string typeName;
        bool isNull = false;
        if (!ResolveReference(v, c, object, typeName, isNull, error)) return false;
        if (isNull) {
            out = nullptr;
            return true;
        }
        C* found = nullptr;
        if (!typeName.empty())
            found = dynamic_cast<C*>(object->GetComponent(typeName));
        else
            found = object->GetComponent<C>();
        if (!found) {
            error = "no component of the wanted type at that path";
            return false;
        }
        out = found;
        return true;
    }
    static JsonValue Write(C* const&) { return JsonValue(); }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Kind() { return FieldCodec<T*>::Kind(); }
    static bool Read(const JsonValue& v, Ref<T>& out, const FieldContext* c, std::string& error) {
        T* target = out.Get();
        if (!FieldCodec<T*>::Read(v, target, c, error)) return false;
        out = target;
        return true;
    }
    static JsonValue Write(const Ref<T>&) { return JsonValue(); }
};

// An asset by resource path ("Prefabs/Interface/Cell", "Sounds/meow"), loaded through Resources
// (so a template field can name another template, a sound or a texture); null for none.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static std::string Kind() { return "resource path"; }
    static bool Read(const JsonValue& v, std::shared_ptr<T>& out, const FieldContext*, std::string& error) {
        if (v.IsNone()) {
            out = nullptr;
            return true;
        }
        if (!v.IsString()) {
            error = "expected a resource path";
            return false;
        }
        auto asset = Resources::Load<T>(v.AsString());
        if (!asset) {
            error = "no loadable resource \"" + v.AsString() + "\"";
            return false;
        }
        out = std::move(asset);
        return true;
    }
    static JsonValue Write(const std::shared_ptr<T>&) { return JsonValue(); }
};

// A list: a JSON array whose every element reads as the element type; otherwise the list is kept.
template <class E>
struct FieldCodec<std::vector<E>> {
    static std::string Kind() { return "list of " + FieldCodec<E>::Kind(); }
    static bool Read(const JsonValue& v, std::vector<E>& out, const FieldContext* c, std::string& error) {
        if (!v.IsArray()) {
            error = "expected a list";
            return false;
        }
        std::vector<E> values;
        values.reserve(v.Count());
        for (size_t i = 0; i < v.Count(); ++i) {
            E element{};
            if (!FieldCodec<E>::Read(v[i], element, c, error)) {
                error = "element " + std::to_string(i) + ": " + error;
                return false;
            }
            values.push_back(std::move(element));
        }
        out = std::move(values);
        return true;
    }
    static JsonValue Write(const std::vector<E>& values) {
        JsonValue a = JsonValue::MakeArray();
        for (const E& e : values) a.Add(FieldCodec<E>::Write(e));
        return a;
    }
};

// Leads references in a copied field to the copies; values other than references stay as they are.
// A value type holding references of its own can specialise this too.
template <class F>
struct FieldRemap {
    static void Apply(F&, const ObjectRemap&) {}
};
template <>
struct FieldRemap<GameObject*> {
    static void Apply(GameObject*& p, const ObjectRemap& remap) { p = remap.Map(p); }
};
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldRemap<C*> {
    static void Apply(C*& p, const ObjectRemap& remap) {
        if (p) p = dynamic_cast<C*>(remap.Map(static_cast<Component*>(p)));
    }
};
template <class T>
struct FieldRemap<Ref<T>> {
    static void Apply(Ref<T>& r, const ObjectRemap& remap) {
        T* p = r.Get();
        FieldRemap<T*>::Apply(p, remap);
        r = p;
    }
};
template <class E>
struct FieldRemap<std::vector<E>> {
    static void Apply(std::vector<E>& list, const ObjectRemap& remap) {
        for (auto& e : list) {
            E value = e;
            FieldRemap<E>::Apply(value, remap);
            e = value;
        }
    }
};

template <class B>
B* RegisterOwner(void (*)(TypeInfo<B>&));

template <class T>
void BuildMembers(TypeInfo<T>& info);

}  // namespace Detail

// The registration facade of a component class T, handed to T::RegisterMembers.
template <class T>
class TypeInfo {
public:
    explicit TypeInfo(ComponentType& type) : _type(type) {}

    // A method with no argument, or with one int, bool, float, text, JSON value, enum, object or
    // component argument. The return value, if any, is ignored.
    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeInfo& Method(std::string name, R (C::*method)()) {
        AddNoArg(std::move(name),
                 [method](Component& self) { (static_cast<C&>(static_cast<T&>(self)).*method)(); });
        return *this;
    }
    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeInfo& Method(std::string name, R (C::*method)() const) {
        AddNoArg(std::move(name),
                 [method](Component& self) { (static_cast<C&>(static_cast<T&>(self)).*method)(); });
        return *this;
    }
    template <class C, class R, class A>
    requires std::is_base_of_v<C, T> TypeInfo& Method(std::string name, R (C::*method)(A)) {
        AddOneArg<A>(std::move(name), [method](Component& self, auto&& value) {
            (static_cast<C&>(static_cast<T&>(self)).*method)(std::forward<decltype(value)>(value));
        });
        return *this;
    }
    template <class C, class R, class A>
    requires std::is_base_of_v<C, T> TypeInfo& Method(std::string name, R (C::*method)(A) const) {
        AddOneArg<A>(std::move(name), [method](Component& self, auto&& value) {
            (static_cast<const C&>(static_cast<T&>(self)).*method)(std::forward<decltype(value)>(value));
        });
        return *this;
    }

    // A serialised field: set from templates and scenes by name.
    template <class C, class F>
    requires std::is_base_of_v<C, T> TypeInfo& Field(std::string name, F C::*member) {
        FieldEntry entry;
        entry.name = std::move(name);
        entry.kindName = Detail::FieldCodec<F>::Kind();
        entry.read = [member](Component& self, const JsonValue& value, const FieldContext* context,
                              std::string& error) {
            F& field = static_cast<C&>(static_cast<T&>(self)).*member;
            return Detail::FieldCodec<F>::Read(value, field, context, error);
        };
        entry.write = [member](const Component& self) {
            return Detail::FieldCodec<F>::Write(static_cast<const C&>(static_cast<const T&>(self)).*member);
        };
        if constexpr (std::is_copy_assignable_v<F>) {
            entry.copy = [member](const Component& from, Component& to, const ObjectRemap& remap) {
                F value = static_cast<const C&>(static_cast<const T&>(from)).*member;
                Detail::FieldRemap<F>::Apply(value, remap);
                static_cast<C&>(static_cast<T&>(to)).*member = std::move(value);
            };
        }
        _type.AddField(std::move(entry));
        return *this;
    }

    // Takes over every method and field of a base class.
    template <class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) TypeInfo& Inherit() {
        _type.InheritFrom(ComponentTypeOf<B>());
        return *this;
    }

    ComponentType& type() { return _type; }

private:
    template <class Fn>
    void AddNoArg(std::string name, Fn fn) {
        _type.AddMethod(
            MethodEntry{std::move(name), MethodArgKind::None, [fn](Component& self, const MethodArg& arg) {
                            if (!arg.IsNone()) return false;
                            fn(self);
                            return true;
                        }});
    }
    template <class A, class Fn>
    void AddOneArg(std::string name, Fn fn) {
        _type.AddMethod(
            MethodEntry{std::move(name), Detail::KindOf<A>(), [fn](Component& self, const MethodArg& arg) {
                            return Detail::WithArg<A>(
                                arg, [&](auto&& value) { fn(self, std::forward<decltype(value)>(value)); });
                        }});
    }

    ComponentType& _type;
};

namespace Detail {

template <class T>
concept HasOwnMembers = requires(TypeInfo<T>& t) {
    T::RegisterMembers(t);
};
template <class T>
concept HasInheritedMembers = !HasOwnMembers<T> && requires {
    &T::RegisterMembers;
};

template <class T>
void BuildMembers(TypeInfo<T>& info) {
    if constexpr (HasOwnMembers<T>) {
        T::RegisterMembers(info);
    } else if constexpr (HasInheritedMembers<T>) {
        using Base = std::remove_pointer_t<decltype(RegisterOwner(&T::RegisterMembers))>;
        info.type().InheritFrom(ComponentTypeOf<Base>());
    }
}

template <class T>
const ComponentType& MakeComponentType() {
    ComponentType::Factory factory;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        factory = [] { return std::unique_ptr<Component>(new T()); };
    // Lives for the whole run: types are looked up by name from anywhere.
    auto* type = new ComponentType(DefaultTypeName<T>(), std::move(factory));
    TypeInfo<T> info(*type);
    BuildMembers<T>(info);
    ComponentType::RegisterName(type->name(), *type);
    return *type;
}

}  // namespace Detail

// The description of component class T, built and registered on first use.
template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType& type = Detail::MakeComponentType<T>();
    return type;
}

// Makes T known to templates by its class name (and, when given, by an extra name as well).
template <class T>
bool RegisterComponent(std::string_view extraName = {}) {
    const ComponentType& type = ComponentTypeOf<T>();
    if (!extraName.empty()) return ComponentType::RegisterName(extraName, type);
    return true;
}

}  // namespace Engine

#define ENGINE_DETAIL_CONCAT2(a, b) a##b
#define ENGINE_DETAIL_CONCAT(a, b) ENGINE_DETAIL_CONCAT2(a, b)
// Registers a component class by its class name at start-up (put it in the class's .cpp file).
#define ENGINE_REGISTER_COMPONENT(Type)                                                               \
    namespace {                                                                                       \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(engineComponentRegistered_,                      \
                                                     __LINE__) = ::Engine::RegisterComponent<Type>(); \
    }
