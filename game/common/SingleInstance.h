#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pawmark::Common {

// The registration every single-instance component shares (the managers and the processors): the first
// component of its kind that wakes is the registered one, until it is destroyed; a later one of the
// same kind stays unregistered. A component that does more when it wakes or goes calls these first.
template <class T>
class SingleInstance : public Engine::Component {
protected:
    // The registered component, or null.
    static T* Registered() { return registered.Get(); }
    static void Register(T* component) { registered = component; }
    static void Unregister() { registered.Reset(); }

    void Awake() override {
        if (!registered.Get()) registered = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (registered.Get() == this) registered.Reset();
    }

private:
    static inline Engine::Ref<T> registered;
};

}  // namespace Pawmark::Common
