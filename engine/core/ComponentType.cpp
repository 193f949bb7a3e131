/*
 * Holds the by-name method and field tables of component classes and a registry of the classes
 * themselves. Tables are filled first, base entries through InheritFrom and then the class's own,
 * and afterwards serve Invoke and FindField. The registry has a mutex, but the tables have no
 * lock, so filling one must not overlap with its use.
 */
#include "engine/core/ComponentType.h"

#include <map>
#include <mutex>

#include "engine/base/Debug.h"
#include "engine/core/Component.h"

namespace Engine {

namespace {
struct Registry {
    std::mutex mutex;
    // The transparent std::less<> allows lookup by string_view without building a string. The
    // registry does not own the types, so a registered type must stay alive as long as it can be
    // found.
    std::map<std::string, const ComponentType*, std::less<>> byName;
};
Registry& TheRegistry() {
    static Registry* registry = new Registry();  // outlives every static user
    return *registry;
}
}  // namespace

ComponentType::ComponentType(std::string name, Factory factory)
    : _name(std::move(name)), _factory(std::move(factory)) {}

std::unique_ptr<Component> ComponentType::Create() const {
    if (!_factory) return nullptr;
    return _factory();
}

bool ComponentType::Invoke(Component& target, std::string_view method, const MethodArg& arg) const {
    // Name and kind must both match, and the entry may still refuse the argument by returning
    // false, which makes the whole call return false.
    for (const MethodEntry& m : _methods)
        if (m.name == method && m.kind == arg.kind() && m.call(target, arg)) return true;
    return false;
}

bool ComponentType::HasMethod(std::string_view method) const {
    for (const MethodEntry& m : _methods)
        if (m.name == method) return true;
    return false;
}

const FieldEntry* ComponentType::FindField(std::string_view field) const {
    for (const FieldEntry& f : _fields)
        if (f.name == field) return &f;
    return nullptr;
}

void ComponentType::AddMethod(MethodEntry entry) {
    for (MethodEntry& m : _methods)
        if (m.name == entry.name && m.kind == entry.kind) {
            // Replacing in place keeps the entry's position and leaves at most one entry for a
            // name and kind.
            m = std::move(entry);
            return;
        }
    _methods.push_back(std::move(entry));
}

void ComponentType::AddField(FieldEntry entry) {
    for (FieldEntry& f : _fields)
        if (f.name == entry.name) {
            f = std::move(entry);
            return;
        }
    _fields.push_back(std::move(entry));
}

void ComponentType::InheritFrom(const ComponentType& base) {
    // Without this check the type would become its own base, and IsA would recurse without end for
    // an unrelated type.
    if (&base == this) return;
    _bases.push_back(&base);
    // Entries are copied, so what the base gains later is not seen here. They also replace entries
    // of the same name, so a class must add its own after this call for them to win.
    for (const MethodEntry& m : base._methods) AddMethod(m);
    for (const FieldEntry& f : base._fields) AddField(f);
}

bool ComponentType::IsA(const ComponentType& other) const {
    if (this == &other) return true;
    // Walks the bases recursively, so indirect bases count too.
    for (const ComponentType* b : _bases)
        if (b->IsA(other)) return true;
    return false;
}

const ComponentType* ComponentType::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

bool ComponentType::RegisterName(std::string_view name, const ComponentType& type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    if (it != r.byName.end()) {
        // Registering the same type again under its name succeeds, so repeated registration does
        // no harm.
        if (it->second == &type) return true;
        Debug::LogError("Component type name \"" + std::string(name) +
                        "\" is already taken by another class");
        return false;
    }
    r.byName.emplace(std::string(name), &type);
    return true;
}

std::vector<std::string> ComponentType::RegisteredNames() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    // The map keeps its keys ordered, so the names come out sorted.
    for (const auto& [name, type] : r.byName) names.push_back(name);
    return names;
}

}  // namespace Engine
