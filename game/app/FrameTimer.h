#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Pawmark::App {

// How long each frame's work took (from the input phase to the end of drawing), for the log line
// the program writes when it ends: the frame count, the median and the 90th percentile.
class FrameTimer {
public:
    void BeginFrame() { _start = std::chrono::steady_clock::now(); }
    void EndFrame();
    // "120 frames, work per frame median 2.41 ms, p90 3.02 ms"; "no frames" before the first.
    std::string Summary() const;

private:
    std::chrono::steady_clock::time_point _start;
    std::vector<double> _milliseconds;
};

}  // namespace Pawmark::App
