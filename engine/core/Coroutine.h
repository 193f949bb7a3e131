#pragma once

#include <memory>
#include <utility>

namespace Engine {

namespace Detail {
struct RoutineRecord;
}

// A handle to a started routine, for StopCoroutine and for awaiting its end.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<Detail::RoutineRecord> record) : _record(std::move(record)) {}
    // True once the routine has finished or was stopped (and for an empty handle).
    bool IsDone() const;
    bool IsRunning() const { return !IsDone(); }
    const std::shared_ptr<Detail::RoutineRecord>& record() const { return _record; }

private:
    std::shared_ptr<Detail::RoutineRecord> _record;
};

}  // namespace Engine
