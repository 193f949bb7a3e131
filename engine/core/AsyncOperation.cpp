/*
 * Finishes an operation once: later Complete calls are ignored, and callbacks see the final state
 * already set.
 */
#include "engine/core/AsyncOperation.h"

namespace Engine {

void AsyncOperation::Complete(bool succeeded) {
    if (_done) return;
    _done = true;
    _succeeded = succeeded;
    _progress = 1.0f;
    auto callbacks = std::move(_completed);
    _completed.clear();
    for (auto& cb : callbacks)
        if (cb) cb(*this);
}

}  // namespace Engine
