#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/helper/DateTime.h"

namespace Widgets {
class UILabel;
}

namespace Pawmark::Interface {

// A countdown label for a schedule: from the moment the schedule started and the seconds it had to
// run then, it shows the time left as "HH:MM:SS", refreshes once a second and reports each refresh
// and the end to its handlers. What is left is always computed from the wall clock, never counted
// down, so a paused or slow frame loop cannot make it drift.
class UITimer : public Engine::Component {
public:
    using EndHandler = std::function<void()>;
    using UpdateHandler = std::function<void(int32_t secondsLeft)>;

    // Called once when the countdown reaches 0.
    EndHandler onEndTimer;
    // Called with the whole seconds left on each refresh before the end.
    UpdateHandler onUpdateTimer;

    void StartTimer(const Helper::DateTime& startTime, int32_t remainTime);
    // Stops counting; the label keeps its last text.
    void StopTimer();
    // Refreshes the label and the handlers from the clock now.
    void UpdateTimer();
    void UpdateLabel(int64_t remainTime);

    Widgets::UILabel* Label() const;
    bool IsActive() const { return _active; }

    static void RegisterMembers(Engine::TypeInfo<UITimer>& info);

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Widgets::UILabel> _label;
    Helper::DateTime _startTime;
    int32_t _remainTime = 0;
    bool _active = false;
    float _deltaTime = 0.0f;
};

}  // namespace Pawmark::Interface
