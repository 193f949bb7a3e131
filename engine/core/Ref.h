#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/LifeToken.h"

namespace Engine {

// A weak handle to a GameObject or a Component. Get() gives the target until the end of the frame
// in which it was destroyed, and null from then on. Copy it freely; it never keeps its target alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _target(other._target), _token(other._token) {}

    T* Get() const { return (_target && _token && _token->alive) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset(T* target = nullptr) {
        _target = target;
        _token = target ? target->lifeToken() : nullptr;
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }

    // Two handles are equal when they lead to the same live target (or both lead nowhere).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    T* _target = nullptr;
    LifeTokenPtr _token;
};

}  // namespace Engine
