/*
 * Forwards a component's calls to its GameObject, its ComponentType tables, the routine functions
 * and ComponentLifecycle. Most of it needs an attached component, because the object and type
 * pointers stay null until ComponentLifecycle::AttachSilently sets them and are used here without
 * a check.
 */
#include "engine/core/Component.h"

#include "engine/base/Debug.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

namespace Engine {

Component::~Component() {
    // The token is shared, so whoever still holds it can read that this component is gone.
    _life->alive = false;
}

Transform& Component::transform() const {
    return _gameObject->transform();
}

const std::string& Component::name() const {
    return _gameObject->name();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive object just the flag changes, and Activate reads it later. With a destroy
    // pending, Retire still calls OnDisable if OnEnable had run, whatever the flag says now.
    if (!_gameObject->activeInHierarchy() || _destroyPending) return;
    if (enabled)
        ComponentLifecycle::EnableComponent(*this);
    else
        ComponentLifecycle::DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject->activeInHierarchy();
}

std::string_view Component::TypeName() const {
    return _type->name();
}

bool Component::Invoke(std::string_view method, MethodArg arg) {
    return _type->Invoke(*this, method, arg);
}

bool Component::SetField(std::string_view field, const JsonValue& value) {
    const FieldEntry* entry = _type->FindField(field);
    if (!entry) {
        Debug::LogError("SetField: " + _type->name() + " has no field \"" + std::string(field) + "\"");
        return false;
    }
    std::string error;
    // The null argument is the field context: there is no template or scene here to resolve object
    // paths against.
    if (!entry->read(*this, value, nullptr, error)) {
        Debug::LogError("SetField: " + _type->name() + "." + entry->name + " (" + entry->kindName +
                        "): " + error);
        return false;
    }
    return true;
}

JsonValue Component::GetField(std::string_view field) const {
    const FieldEntry* entry = _type->FindField(field);
    return entry ? entry->write(*this) : JsonValue();
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!_gameObject->activeInHierarchy() || IsDestroyed()) {
        Debug::LogError("StartCoroutine: \"" + _gameObject->name() +
                        "\" is inactive or destroyed; the routine does not run");
        return Coroutine();
    }
    // The component is passed as owner, which is how Deactivate and Retire find its routines to
    // stop them.
    return StartRoutine(std::move(routine), this);
}

void Component::StopCoroutine(const Coroutine& coroutine) {
    StopRoutine(coroutine);
}

bool Component::IsDestroyed() const {
    return _destroyPending || _gameObject->IsDestroyed();
}

}  // namespace Engine
