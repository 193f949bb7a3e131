/*
 * Collects one duration per BeginFrame and EndFrame pair and boils them down to a line of text on
 * request.
 */
#include "game/app/FrameTimer.h"

#include <algorithm>
#include <cstdio>

namespace Pawmark::App {

void FrameTimer::EndFrame() {
    const auto now = std::chrono::steady_clock::now();
    // A default time_point means BeginFrame has not run yet, so there is no start to measure from
    // and nothing is recorded.
    if (_start != std::chrono::steady_clock::time_point{}) {
        _milliseconds.push_back(std::chrono::duration<double, std::milli>(now - _start).count());
    }
}

std::string FrameTimer::Summary() const {
    if (_milliseconds.empty()) return "no frames";
    // Sorts a copy, so the recorded frame order stays as it was.
    std::vector<double> sorted = _milliseconds;
    std::sort(sorted.begin(), sorted.end());
    // With 120 frames the median is element 60 and p90 is element 108; an even count takes the
    // upper middle value.
    const double median = sorted[sorted.size() / 2];
    const double p90 = sorted[std::min(sorted.size() - 1, sorted.size() * 9 / 10)];
    char text[128];
    std::snprintf(text, sizeof text, "%zu frames, work per frame median %.2f ms, p90 %.2f ms", sorted.size(),
                  median, p90);
    return text;
}

}  // namespace Pawmark::App
