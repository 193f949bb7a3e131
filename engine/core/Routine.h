#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Coroutine.h"

namespace Engine {

class Component;

// What a suspended routine waits for.
enum class RoutineWait { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Condition, Child };

// Waits until game time (scaled by Time::timeScale) has advanced by the given seconds. The routine
// resumes in the routine phase of the first frame whose Time::time() has reached the target.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
// The same, on unscaled time (ignores Time::timeScale).
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
// Resumes in the routine phase of the next frame (after Update).
struct NextFrame {};
// Resumes at the end of the current frame (after LateUpdate), or of the next one when already there.
struct WaitForEndOfFrame {};
// Resumes in the routine phase of the first later frame in which the predicate holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
// Resumes in the first later frame in which the predicate no longer holds.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// Anything with an IsDone() method can be awaited inside a routine: the routine resumes in the
// first later frame in which IsDone() is true. This is how other libraries make their own
// awaitables (a web request, an async scene load, a Coroutine handle). The awaited object must
// outlive the wait: a local, a member, a temporary in the co_await expression or a shared_ptr.
template <class T>
concept Awaitable = requires(T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

class Routine;

namespace Detail {
// Where the engine keeps what a suspended routine waits for.
struct RoutinePromiseState {
    RoutineWait wait = RoutineWait::None;
    int64_t targetMicros = 0;    // Seconds / SecondsRealtime: the time to reach
    int64_t suspendedFrame = 0;  // resume only in a later frame (EndOfFrame: in a later phase)
    bool suspendedInEndOfFrame = false;
    std::function<bool()> condition;  // Condition: resume when it returns true
    std::coroutine_handle<> child;    // Child: the nested routine being run
    std::shared_ptr<void> keepAlive;  // an awaited shared_ptr
    bool done = false;
    bool failed = false;
};
void PrepareWait(RoutinePromiseState& state, RoutineWait wait, float seconds = 0.0f);
// Runs a nested routine up to its first wait; true when it already finished.
bool StartChild(RoutinePromiseState& parent, std::coroutine_handle<> child, RoutinePromiseState& childState);
}  // namespace Detail

// The return type of a routine: write `Engine::Routine MyComp::Run() { co_await
// Engine::WaitForSeconds(2.0f); ... }` and start it with StartCoroutine(Run()). A Routine owns its
// coroutine frame until it is handed to the engine. Awaiting another Routine runs it to the end
// before the caller goes on.
class Routine {
public:
    struct promise_type {
        Detail::RoutinePromiseState state;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state.done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };

        Suspend await_transform(WaitForSeconds w) {
            Detail::PrepareWait(state, RoutineWait::Seconds, w.seconds);
            return {};
        }
        Suspend await_transform(WaitForSecondsRealtime w) {
            Detail::PrepareWait(state, RoutineWait::SecondsRealtime, w.seconds);
            return {};
        }
        Suspend await_transform(NextFrame) {
            Detail::PrepareWait(state, RoutineWait::NextFrame);
            return {};
        }
        Suspend await_transform(WaitForEndOfFrame) {
            Detail::PrepareWait(state, RoutineWait::EndOfFrame);
            return {};
        }
        Suspend await_transform(WaitUntil w) {
            Detail::PrepareWait(state, RoutineWait::Condition);
            state.condition = std::move(w.predicate);
            return {};
        }
        Suspend await_transform(WaitWhile w) {
            Detail::PrepareWait(state, RoutineWait::Condition);
            state.condition = [p = std::move(w.predicate)] { return !p(); };
            return {};
        }
        Suspend await_transform(Routine&& nested);
        template <class T>
        requires(Awaitable<std::remove_reference_t<T>> &&
                 !std::is_same_v<std::remove_cvref_t<T>, Routine>) Suspend await_transform(T&& awaited) {
            Detail::PrepareWait(state, RoutineWait::Condition);
            auto* target = &awaited;
            state.condition = [target] { return static_cast<bool>(target->IsDone()); };
            return {};
        }
        template <class T>
        requires Awaitable<T> Suspend await_transform(std::shared_ptr<T> awaited) {
            Detail::PrepareWait(state, RoutineWait::Condition);
            T* target = awaited.get();
            state.keepAlive = std::move(awaited);
            state.condition = [target] { return target == nullptr || static_cast<bool>(target->IsDone()); };
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(_handle); }
    bool IsDone() const { return !_handle || _handle.promise().state.done; }
    // Gives up ownership of the frame (the engine's scheduler takes it).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// Starts a routine that belongs to `owner` (stops when the owner is destroyed or its object is
// deactivated) or, with no owner, to the world (stops when it ends or on World::Reset). It runs at
// once up to its first wait, like StartCoroutine.
Coroutine StartRoutine(Routine routine, Component* owner = nullptr);
void StopRoutine(const Coroutine& coroutine);

}  // namespace Engine
