/*
 * Runs coroutines across frames. StartRoutine takes the frame out of a Routine, records it in one
 * shared scheduler and resumes it up to its first wait; a co_await stores what it waits for in the
 * promise state through PrepareWait or StartChild. RunRoutines goes over the records for a phase,
 * and Advance resumes the innermost routine whose wait is over. A frame can't be freed while it is
 * being resumed, so StopRoutine then only marks the record and the frames go once the resume
 * returns.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/Component.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Time.h"

namespace Engine {

namespace Detail {

// A started routine: the outermost coroutine frame and its owner.
struct RoutineRecord {
    Routine::Handle handle;
    const Component* owner = nullptr;
    // Tested before owner is dereferenced, since owner is a plain pointer that may dangle; empty
    // for a routine without an owner.
    LifeTokenPtr ownerLife;
    bool running = false;   // being resumed right now
    bool finished = false;  // ran to its end, or was stopped
};

namespace {

struct Scheduler {
    std::vector<std::shared_ptr<RoutineRecord>> records;
    RoutinePhase phase = RoutinePhase::Normal;
};

Scheduler& TheScheduler() {
    static Scheduler* s = new Scheduler();
    return *s;
}

// Turns an untyped handle back into a Routine handle through its address. Valid only for Routine
// frames, which is what await_transform passes on as a child.
RoutinePromiseState& StateOf(std::coroutine_handle<> h) {
    return Routine::Handle::from_address(h.address()).promise().state;
}

// Frees the frames of a chain of nested routines, innermost first.
void DestroyChain(Routine::Handle root) {
    std::vector<std::coroutine_handle<>> chain;
    std::coroutine_handle<> h = root;
    while (h) {
        chain.push_back(h);
        RoutinePromiseState& s = StateOf(h);
        h = (s.wait == RoutineWait::Child && !s.done) ? s.child : std::coroutine_handle<>();
    }
    // A child may refer to locals of its parent, so the parent's frame has to outlive it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

bool IsReady(const RoutinePromiseState& s, RoutinePhase phase) {
    int64_t frame = Time::frameCount();
    if (phase == RoutinePhase::EndOfFrame) {
        if (s.wait != RoutineWait::EndOfFrame) return false;
        // A wait begun in the normal phase of frame 10 ends in the end phase of frame 10; one
        // begun in that end phase ends in frame 11, so a loop on WaitForEndOfFrame runs once per
        // frame.
        return !(s.suspendedFrame == frame && s.suspendedInEndOfFrame);
    }
    if (frame <= s.suspendedFrame) return false;
    switch (s.wait) {
        case RoutineWait::Seconds:
            return Time::timeMicros() >= s.targetMicros;
        case RoutineWait::SecondsRealtime:
            return Time::unscaledTimeMicros() >= s.targetMicros;
        case RoutineWait::NextFrame:
        case RoutineWait::None:
            return true;
        case RoutineWait::Condition:
            return !s.condition || s.condition();
        case RoutineWait::EndOfFrame:
        case RoutineWait::Child:
            return false;
    }
    return false;
}

void Finish(RoutineRecord& r) {
    if (r.handle) DestroyChain(r.handle);
    r.handle = {};
    r.finished = true;
}

// Resumes the innermost routine of the chain when its wait is over; a finished child hands control
// back to its parent at once.
void Advance(RoutineRecord& r, RoutinePhase phase) {
    std::vector<std::coroutine_handle<>> chain;
    std::coroutine_handle<> h = r.handle;
    while (h) {
        chain.push_back(h);
        RoutinePromiseState& s = StateOf(h);
        h = s.wait == RoutineWait::Child ? s.child : std::coroutine_handle<>();
    }
    if (!IsReady(StateOf(chain.back()), phase)) return;
    r.running = true;
    for (size_t i = chain.size(); i-- > 0;) {
        std::coroutine_handle<> current = chain[i];
        RoutinePromiseState& s = StateOf(current);
        // Cleared before the resume, because the routine's next co_await fills these same fields.
        s.wait = RoutineWait::None;
        s.condition = nullptr;
        s.keepAlive.reset();
        current.resume();
        if (r.finished) break;  // stopped from inside
        // Not done means it suspended on a new wait, so its parents keep waiting. With A awaiting
        // B awaiting C, C finishing resumes B, and A goes on only if B finishes too.
        if (!StateOf(current).done) break;
        if (i == 0) break;
        // The child is done: free it and let its parent go on in the same frame.
        current.destroy();
        RoutinePromiseState& parent = StateOf(chain[i - 1]);
        parent.child = {};
        parent.wait = RoutineWait::None;
    }
    r.running = false;
    if (r.finished || StateOf(r.handle).done) Finish(r);
}

}  // namespace

void PrepareWait(RoutinePromiseState& state, RoutineWait wait, float seconds) {
    state.wait = wait;
    state.suspendedFrame = Time::frameCount();
    state.suspendedInEndOfFrame = TheScheduler().phase == RoutinePhase::EndOfFrame;
    state.condition = nullptr;
    state.keepAlive.reset();
    // Rounds to the nearest microsecond, half away from zero: 0.7f lies slightly below 0.7 and
    // gives 699999.99, which would be cut to 699999; adding 0.5 first gives 700000.
    int64_t micros = static_cast<int64_t>(static_cast<double>(seconds) * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
    if (wait == RoutineWait::Seconds) state.targetMicros = Time::timeMicros() + micros;
    if (wait == RoutineWait::SecondsRealtime) state.targetMicros = Time::unscaledTimeMicros() + micros;
}

// Runs inside the parent's co_await, before the parent suspends. True makes the awaiter ready, so
// the parent goes on without suspending; false leaves the child's frame to be found through
// parent.child.
bool StartChild(RoutinePromiseState& parent, std::coroutine_handle<> child, RoutinePromiseState& childState) {
    child.resume();
    if (childState.done) {
        child.destroy();
        parent.wait = RoutineWait::None;
        return true;
    }
    parent.wait = RoutineWait::Child;
    parent.child = child;
    return false;
}

void RunRoutines(RoutinePhase phase) {
    Scheduler& s = TheScheduler();
    s.phase = phase;
    // Routines started during this pass are appended past count and wait for the next pass; the
    // second loop test covers StopAllRoutines emptying the list meanwhile.
    size_t count = s.records.size();
    for (size_t i = 0; i < count && i < s.records.size(); ++i) {
        // The copied pointer keeps the record alive when a resumed routine changes the list.
        std::shared_ptr<RoutineRecord> r = s.records[i];
        if (r->finished) continue;
        if (r->ownerLife && (!r->ownerLife->alive || r->owner->IsDestroyed())) continue;
        Advance(*r, phase);
    }
    std::erase_if(s.records, [](const std::shared_ptr<RoutineRecord>& r) { return r->finished; });
}

void SetRoutinePhase(RoutinePhase phase) {
    TheScheduler().phase = phase;
}

void StopRoutinesOwnedBy(const Component* owner) {
    for (auto& r : TheScheduler().records)
        if (r->owner == owner && !r->finished) {
            if (r->running)
                r->finished = true;  // freed once its resume returns
            else
                Finish(*r);
        }
}

void StopAllRoutines() {
    Scheduler& s = TheScheduler();
    auto records = std::move(s.records);
    s.records.clear();
    for (auto& r : records)
        if (!r->finished && !r->running) Finish(*r);
}

size_t RunningRoutineCount() {
    size_t n = 0;
    for (auto& r : TheScheduler().records)
        if (!r->finished) ++n;
    return n;
}

}  // namespace Detail

// Rethrows the current exception only to learn its type. Returning normally sends the coroutine on
// to final_suspend, which sets done, so a nested routine that fails hands control back to its
// parent like one that ended.
void Routine::promise_type::unhandled_exception() {
    state.failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("A routine stopped with an error: ") + e.what());
    } catch (...) {
        Debug::LogError("A routine stopped with an unknown error");
    }
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& nested) {
    Handle child = nested.Release();
    if (!child || child.promise().state.done) {
        if (child) child.destroy();
        return {true};
    }
    bool finished = Detail::StartChild(state, child, child.promise().state);
    return {finished};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

bool Coroutine::IsDone() const {
    return !_record || _record->finished;
}

Coroutine StartRoutine(Routine routine, Component* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return Coroutine();
    auto record = std::make_shared<Detail::RoutineRecord>();
    record->handle = handle;
    record->owner = owner;
    if (owner) record->ownerLife = owner->lifeToken();
    // Listed and marked running before the first resume, so a stop from the routine's own body
    // finds the record and only marks it.
    Detail::TheScheduler().records.push_back(record);
    // Runs at once up to its first wait.
    record->running = true;
    handle.resume();
    record->running = false;
    if (record->finished || handle.promise().state.done) Detail::Finish(*record);
    return Coroutine(record);
}

void StopRoutine(const Coroutine& coroutine) {
    const auto& r = coroutine.record();
    if (!r || r->finished) return;
    if (r->running)
        r->finished = true;
    else
        Detail::Finish(*r);
}

void Component::StopAllCoroutines() {
    Detail::StopRoutinesOwnedBy(this);
}

}  // namespace Engine
