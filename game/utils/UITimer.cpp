/*
 * Drives a label from the gap between the current clock and a stored start time. StartTimer stores
 * the schedule and runs UpdateTimer at once; after that, Update adds up frame time while the timer
 * is active and calls UpdateTimer when a full second has gathered. Frame time only decides when to
 * refresh and never enters the time left.
 */
#include "game/utils/UITimer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/helper/TimeHelper.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

namespace {
constexpr float kRefreshSeconds = 1.0f;
}

void UITimer::RegisterMembers(Engine::TypeInfo<UITimer>& info) {
    info.Field("_label", &UITimer::_label);
}

void UITimer::Awake() {
    UpdateLabel(0);
}

void UITimer::StartTimer(const Helper::DateTime& startTime, int32_t remainTime) {
    _startTime = startTime;
    _remainTime = remainTime;
    _active = true;
    UpdateTimer();
}

void UITimer::StopTimer() {
    _active = false;
}

void UITimer::Update() {
    if (!_active) return;
    _deltaTime += Engine::Time::deltaTime();
    if (_deltaTime >= kRefreshSeconds) {
        UpdateTimer();
        _deltaTime = 0.0f;
    }
}

void UITimer::UpdateTimer() {
    const int64_t elapsedTicks = Engine::Clock::Current().NowTicks() - _startTime.Ticks();
    const double elapsed =
        static_cast<double>(elapsedTicks) / static_cast<double>(Engine::Clock::kTicksPerSecond);
    const double left = static_cast<double>(_remainTime) - elapsed;
    // Rounded down and held at 0: 60 seconds with 12.4 elapsed leave 47.6, shown as 47.
    const int64_t sec = left < 0.0 ? 0 : static_cast<int64_t>(std::floor(left));
    UpdateLabel(sec);
    if (sec <= 0) {
        // Cleared before the handler runs, so a handler that calls StartTimer leaves the timer
        // active.
        _active = false;
        if (onEndTimer) onEndTimer();
    } else if (onUpdateTimer) {
        onUpdateTimer(static_cast<int32_t>(std::min<int64_t>(sec, INT32_MAX)));
    }
}

void UITimer::UpdateLabel(int64_t remainTime) {
    if (Widgets::UILabel* label = _label.Get())
        label->SetText(Helper::TimeHelper::ConvertTimeToA(remainTime));
}

Widgets::UILabel* UITimer::Label() const {
    return _label.Get();
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::UITimer)
