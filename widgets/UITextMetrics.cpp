#include "widgets/UITextMetrics.h"

#include "widgets/FixedAdvanceTextMetrics.h"

namespace Widgets {

namespace {
std::shared_ptr<const UITextMetrics>& Installed() {
    static std::shared_ptr<const UITextMetrics> metrics;
    return metrics;
}
}  // namespace

const UITextMetrics& UITextMetrics::Current() {
    static const FixedAdvanceTextMetrics fallback;
    const auto& installed = Installed();
    return installed ? *installed : static_cast<const UITextMetrics&>(fallback);
}

void UITextMetrics::SetCurrent(std::shared_ptr<const UITextMetrics> metrics) { Installed() = std::move(metrics); }

}  // namespace Widgets
