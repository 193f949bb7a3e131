/*
 * Keeps one metrics object for the whole program, with a built-in fallback, and a counter by which
 * users notice a replacement.
 */
#include "widgets/UITextMetrics.h"

#include "widgets/FixedAdvanceTextMetrics.h"

namespace Widgets {

namespace {
std::shared_ptr<const UITextMetrics>& Installed() {
    static std::shared_ptr<const UITextMetrics> metrics;
    return metrics;
}
unsigned& Generation() {
    static unsigned generation = 0;
    return generation;
}
}  // namespace

const UITextMetrics& UITextMetrics::Current() {
    static const FixedAdvanceTextMetrics fallback;
    const auto& installed = Installed();
    return installed ? *installed : static_cast<const UITextMetrics&>(fallback);
}

void UITextMetrics::SetCurrent(std::shared_ptr<const UITextMetrics> metrics) {
    // This may destroy the previous metrics, so a reference obtained from Current must not be kept
    // across the call.
    Installed() = std::move(metrics);
    ++Generation();
}

unsigned UITextMetrics::generation() {
    return Generation();
}

}  // namespace Widgets
