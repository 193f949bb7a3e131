#pragma once

#include <functional>
#include <vector>

namespace Engine {

// The progress of work that completes over later frames (a background scene load). Awaitable in a
// routine through IsDone(); `completed` callbacks run on the main thread when it finishes.
class AsyncOperation {
public:
    bool isDone() const { return _done; }
    bool IsDone() const { return _done; }
    // 0 .. 1; 1 once done.
    float progress() const { return _progress; }
    // False when the work failed (for a scene: missing or malformed); meaningful once done.
    bool succeeded() const { return _succeeded; }
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        _completed.push_back(std::move(callback));
    }

    // For the code that does the work.
    void SetProgress(float p) { _progress = p; }
    void Complete(bool succeeded);

private:
    bool _done = false;
    bool _succeeded = false;
    float _progress = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> _completed;
};

}  // namespace Engine
