/*
 * Keeps the shaders by name in one registry behind a mutex. Register and Find both run
 * EnsureBuiltins before they take the lock, because registering the built-ins takes that same
 * non-recursive mutex.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>

#include "engine/render/BuiltinShaders.h"

namespace Engine {

namespace {
struct Registry {
    // std::less<> lets Find look up a string_view without building a string.
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
};
Registry& TheRegistry() {
    // Never deleted, so it can still be used while other statics are destroyed at exit.
    static Registry* r = new Registry();
    return *r;
}
void EnsureBuiltins() {
    static std::once_flag once;
    // Per thread: the registering thread must not enter call_once again, while other threads must
    // wait in it until the built-ins are complete.
    static thread_local bool registering = false;
    if (registering) return;  // BuiltinShaders::RegisterAll calls Register
    std::call_once(once, [] {
        registering = true;
        BuiltinShaders::RegisterAll();
        registering = false;
    });
}
}  // namespace

Shader::Shader(ShaderDesc desc) : _desc(std::move(desc)) {}

std::shared_ptr<Shader> Shader::Register(ShaderDesc desc) {
    // The engine's own come first, so a game's shader of the same name replaces them for good.
    EnsureBuiltins();
    auto shader = std::make_shared<Shader>(std::move(desc));
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.shaders[shader->name()] = shader;
    return shader;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    EnsureBuiltins();
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.shaders.find(name);
    return it == r.shaders.end() ? nullptr : it->second;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& p : _desc.properties)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace Engine
