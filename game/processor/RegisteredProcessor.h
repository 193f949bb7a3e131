#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pawmark::Processor {

// The registration every processor shares: the first processor of its kind that wakes is the one
// Instance() returns, until it is destroyed; a later one of the same kind stays unregistered, so
// requests keep going to the first. A processor that does more when it wakes calls Awake() of this
// base first.
template <class T>
class RegisteredProcessor : public Engine::Component {
public:
    // The registered processor, or null.
    static T* Instance() { return instance.Get(); }

protected:
    void Awake() override {
        if (!instance.Get()) instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance.Get() == this) instance.Reset();
    }

private:
    static inline Engine::Ref<T> instance;
};

}  // namespace Pawmark::Processor
