#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonValue.h"
#include "engine/core/MethodArg.h"

namespace Engine {

class Component;
class GameObject;

// What a field reader needs to turn a reference written in a template into an object of the new
// copy: the objects are looked up by path relative to the template root (or, in a scene, from the
// scene's roots, so the first segment names a root object).
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // "" and "." mean the root itself; null when nothing is at that path.
    virtual GameObject* ResolveObject(std::string_view relativePath) const = 0;
    // The template or scene being read, for log lines.
    virtual std::string_view sourcePath() const = 0;
};

// Where a copy of an object tree finds the copies of objects and components that references
// point to. Targets outside the copied tree come back unchanged.
class ObjectRemap {
public:
    virtual ~ObjectRemap() = default;
    virtual GameObject* Map(GameObject* original) const = 0;
    virtual Component* Map(Component* original) const = 0;
};

// One method callable by name: the kind of argument it takes and how to call it.
struct MethodEntry {
    std::string name;
    MethodArgKind kind = MethodArgKind::None;
    // Returns false when the argument cannot be handed to the method (a component of another type).
    std::function<bool(Component&, const MethodArg&)> call;
};

// One serialised field: reads its JSON form into the component, writes it back out.
struct FieldEntry {
    std::string name;
    std::string kindName;  // "int", "float", "Vector3", "list of int", "reference to UILabel", ...
    // Returns false (and leaves the field unchanged) when the value has the wrong kind; `error` says why.
    std::function<bool(Component&, const JsonValue&, const FieldContext*, std::string& error)> read;
    // References write null; every other kind writes the form read accepts.
    std::function<JsonValue(const Component&)> write;
    // Copies the value from one component to another of the same class (Instantiate of a live
    // object), leading references into the copied tree to the copies. Empty for fields that cannot
    // be copied.
    std::function<void(const Component& from, Component& to, const ObjectRemap& remap)> copy;
};

// The run-time description of a component class: its name, how to make one, its method table and
// its field table. Built once per class by TypeInfo<T> (see TypeInfo.h).
class ComponentType {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    ComponentType(std::string name, Factory factory);

    const std::string& name() const { return _name; }
    // A new, unattached instance; null for abstract classes.
    std::unique_ptr<Component> Create() const;
    bool CanCreate() const { return static_cast<bool>(_factory); }

    // Calls the method of that name whose parameter kind matches the argument. False (and nothing
    // happens) for an unknown name or a kind no registered overload takes.
    bool Invoke(Component& target, std::string_view method, const MethodArg& arg) const;
    bool HasMethod(std::string_view method) const;
    const std::vector<MethodEntry>& methods() const { return _methods; }

    const FieldEntry* FindField(std::string_view field) const;
    const std::vector<FieldEntry>& fields() const { return _fields; }

    // Registration. A later entry with the same name (and, for methods, the same kind) replaces the
    // earlier one, so a derived class can override what it inherited.
    void AddMethod(MethodEntry entry);
    void AddField(FieldEntry entry);
    void InheritFrom(const ComponentType& base);
    // This type, or one it inherited its tables from.
    bool IsA(const ComponentType& other) const;

    // The registry of types by name, filled by RegisterComponent / ENGINE_REGISTER_COMPONENT and by
    // the first AddComponent<T>. The first type registered under a name keeps it.
    static const ComponentType* Find(std::string_view name);
    static bool RegisterName(std::string_view name, const ComponentType& type);
    static std::vector<std::string> RegisteredNames();

private:
    std::string _name;
    Factory _factory;
    std::vector<MethodEntry> _methods;
    std::vector<FieldEntry> _fields;
    std::vector<const ComponentType*> _bases;
};

}  // namespace Engine
