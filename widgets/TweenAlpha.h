#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "widgets/EventDelegate.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

enum class TweenStyle { Once, Loop, PingPong };

// Fades the widget (or else the panel) on its object from one alpha to another over a duration,
// after an optional delay, once, looping or back and forth. It plays while enabled; a Once tween
// disables itself at the end and runs onFinished. The value can also be set directly.
class TweenAlpha : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<TweenAlpha>& t);

    // Fades `object` from its current alpha to `alpha` over `duration` seconds.
    static TweenAlpha* Begin(Engine::GameObject* object, float duration, float alpha);

    std::vector<EventDelegate> onFinished;

    float from() const { return _from; }
    void SetFrom(float from) { _from = from; }
    float to() const { return _to; }
    void SetTo(float to) { _to = to; }
    float duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    float delay() const { return _delay; }
    void SetDelay(float seconds) { _delay = seconds; }
    TweenStyle style() const { return _style; }
    void SetStyle(TweenStyle style) { _style = style; }

    // The alpha of the target now.
    float value() const;
    void SetValue(float alpha);
    // 0 at from, 1 at to.
    float tweenFactor() const { return _factor; }

    void PlayForward();
    void PlayReverse();
    // Back to the start of the current direction (the delay starts again).
    void ResetToBeginning();
    // Shows the value at a factor without playing.
    void Sample(float factor);

    // One step of the tween (Update calls it with the frame's time).
    void Advance(float deltaSeconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _from = 1.0f;
    float _to = 1.0f;
    float _duration = 1.0f;
    float _delay = 0.0f;
    TweenStyle _style = TweenStyle::Once;
    bool _ignoreTimeScale = true;

    float _factor = 0.0f;
    float _direction = 1.0f;
    float _delayLeft = 0.0f;
    bool _resetDelay = true;
};

}  // namespace Widgets
