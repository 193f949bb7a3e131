/*
 * Drives an alpha value from a factor between 0 and 1 that moves with time. Update passes the
 * frame's time to Advance, which uses up the delay, moves the factor according to style and
 * direction, and hands it to Sample, which writes the blended alpha to the widget or panel. Begin
 * sets up a one-way fade from the alpha shown now, while the Play methods only choose a direction
 * and enable the component.
 */
#include "widgets/TweenAlpha.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIPanel.h"
#include "widgets/UIWidget.h"

namespace Widgets {

void TweenAlpha::RegisterMembers(Engine::TypeInfo<TweenAlpha>& t) {
    t.Field("from", &TweenAlpha::_from);
    t.Field("to", &TweenAlpha::_to);
    t.Field("duration", &TweenAlpha::_duration);
    t.Field("delay", &TweenAlpha::_delay);
    t.Field("style", &TweenAlpha::_style);
    t.Field("ignoreTimeScale", &TweenAlpha::_ignoreTimeScale);
    t.Field("onFinished", &TweenAlpha::onFinished);
    t.Method("PlayForward", &TweenAlpha::PlayForward);
    t.Method("PlayReverse", &TweenAlpha::PlayReverse);
    t.Method("ResetToBeginning", &TweenAlpha::ResetToBeginning);
}

TweenAlpha* TweenAlpha::Begin(Engine::GameObject* object, float duration, float alpha) {
    if (!object) return nullptr;
    TweenAlpha* tween = object->GetComponent<TweenAlpha>();
    if (!tween) tween = object->AddComponent<TweenAlpha>();
    // Starting from the alpha shown now avoids a jump when a running fade is replaced. Delegates
    // already in onFinished are kept.
    tween->_from = tween->value();
    tween->_to = alpha;
    tween->_duration = duration;
    tween->_style = TweenStyle::Once;
    tween->_direction = 1.0f;
    tween->_factor = 0.0f;
    tween->_delayLeft = tween->_delay;
    tween->_resetDelay = false;
    tween->SetEnabled(true);
    // OnEnable restores this flag only when it runs, so it is put back here for an object whose
    // tween was enabled already.
    tween->_resetDelay = true;
    // Without a delay, a zero duration reaches the target and runs onFinished before Begin
    // returns. With a delay, Advance returns early and the jump is left to Update.
    if (duration <= 0.0f) tween->Advance(0.0f);
    return tween;
}

// The widget wins when the object has both. SetValue uses the same order, so reading and writing
// reach the same target.
float TweenAlpha::value() const {
    if (auto* w = GetComponent<UIWidget>()) return w->alpha();
    if (auto* p = GetComponent<UIPanel>()) return p->alpha();
    return 1.0f;
}

void TweenAlpha::SetValue(float alpha) {
    if (auto* w = GetComponent<UIWidget>())
        w->SetAlpha(alpha);
    else if (auto* p = GetComponent<UIPanel>())
        p->SetAlpha(alpha);
}

void TweenAlpha::Sample(float factor) {
    _factor = std::clamp(factor, 0.0f, 1.0f);
    // From 1 to 0.2 at factor 0.25 this gives 1 - 0.8 * 0.25 = 0.8.
    SetValue(_from + (_to - _from) * _factor);
}

// The factor is kept, so a change of direction halfway continues from the alpha reached. Call
// ResetToBeginning to start from the end that belongs to the direction.
void TweenAlpha::PlayForward() {
    _direction = 1.0f;
    SetEnabled(true);
}

void TweenAlpha::PlayReverse() {
    _direction = -1.0f;
    SetEnabled(true);
}

void TweenAlpha::ResetToBeginning() {
    _factor = _direction > 0.0f ? 0.0f : 1.0f;
    _delayLeft = _delay;
    Sample(_factor);
}

void TweenAlpha::Advance(float dt) {
    if (_delayLeft > 0.0f) {
        _delayLeft -= dt;
        if (_delayLeft > 0.0f) return;
        // The time left over after the delay goes into the fade: with 0.1 s of delay left and a
        // step of 0.25 s, 0.15 s is played.
        dt = -_delayLeft;
        _delayLeft = 0.0f;
    }
    const float step = _duration > 0.0f ? dt / _duration : 1.0f;
    float factor = _factor + step * _direction;
    bool finished = false;
    switch (_style) {
        case TweenStyle::Once:
            if (factor >= 1.0f || factor <= 0.0f) {
                factor = std::clamp(factor, 0.0f, 1.0f);
                finished = true;
            }
            break;
        case TweenStyle::Loop:
            // Only the fraction is kept: 1.25 wraps to 0.25 and -0.25 to 0.75. Exactly 1 stays, so
            // the end value can be shown.
            if (factor > 1.0f)
                factor -= std::floor(factor);
            else if (factor < 0.0f)
                factor -= std::floor(factor);
            break;
        case TweenStyle::PingPong:
            if (factor > 1.0f) {
                // Overshoot is reflected: 1.2 becomes 0.8 and the direction turns. The clamp below
                // catches steps longer than a whole pass, such as 2.5, which reflects to -0.5 and
                // ends at 0.
                factor = 2.0f - factor;
                _direction = -1.0f;
            } else if (factor < 0.0f) {
                factor = -factor;
                _direction = 1.0f;
            }
            factor = std::clamp(factor, 0.0f, 1.0f);
            break;
    }
    Sample(factor);
    if (finished) {
        // Switched off before the delegates run, so that one of them can start the tween again and
        // leave it enabled.
        SetEnabled(false);
        EventDelegate::Execute(onFinished);
    }
}

void TweenAlpha::OnEnable() {
    // Enabling the component again restarts the delay but leaves the factor where it was.
    if (_resetDelay) _delayLeft = _delay;
    _resetDelay = true;
}

void TweenAlpha::Update() {
    Advance(_ignoreTimeScale ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime());
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::TweenAlpha)
