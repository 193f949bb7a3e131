/*
 * Poses an object from a list of curves, starting over on each update. UpdateFX turns the elapsed
 * time into a time within the cycle and hands it to UpdateAnimation, which restores the initial
 * local pose through Reset and then lays the enabled channels over it in list order. No offset
 * carries over between updates, so the same time, initial pose and channels give the same local
 * offsets again.
 */
#include "game/effect/VFXCurveAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "game/effect/CurveInfoField.h"

namespace Pawmark::FXHelper {

void VFXCurveAnimation::RegisterMembers(Engine::TypeInfo<VFXCurveAnimation>& t) {
    t.Inherit<FXScriptBase>();
    t.Field("curveInfoList", &VFXCurveAnimation::curveInfoList)
        .Field("delayTime", &VFXCurveAnimation::delayTime)
        .Field("duration", &VFXCurveAnimation::duration)
        .Field("initLocalPosition", &VFXCurveAnimation::initLocalPosition)
        .Field("initLocalRotation", &VFXCurveAnimation::initLocalRotation)
        .Field("initLocalScale", &VFXCurveAnimation::initLocalScale);
}

CurveInfo* VFXCurveAnimation::GetCurveInfo(int index) {
    if (index < 0 || index >= GetCurveInfoCount()) return nullptr;
    return &curveInfoList[static_cast<size_t>(index)];
}

void VFXCurveAnimation::AddCurveInfo() {
    curveInfoList.emplace_back();
}

// Matches by address, not by content, so the pointer must point into this list, as one from
// GetCurveInfo does. Erasing moves the later elements down, so pointers held to them no longer
// name the same channel.
void VFXCurveAnimation::RemoveCurveInfo(const CurveInfo* curveInfo) {
    for (auto it = curveInfoList.begin(); it != curveInfoList.end(); ++it)
        if (&*it == curveInfo) {
            curveInfoList.erase(it);
            return;
        }
}

void VFXCurveAnimation::ClearAllCurveInfo() {
    curveInfoList.clear();
}

void VFXCurveAnimation::UpdateFX(float elapsedTime) {
    float t = elapsedTime - delayTime;
    if (t < 0.0f) return;
    // With a delay of 1 and a duration of 2, an elapsed time of 3.5 gives 2.5, then 0.5. Zero must
    // skip this, because fmod by 0 yields NaN.
    if (duration != 0.0f) t = std::fmod(t, duration);
    UpdateAnimation(t);
}

void VFXCurveAnimation::Reset() {
    Engine::Transform& tr = gameObject()->transform();
    tr.SetLocalPosition(initLocalPosition);
    tr.SetLocalRotation(initLocalRotation);
    tr.SetLocalScale(initLocalScale);
}

void VFXCurveAnimation::UpdateAnimation(float t) {
    // The channels below add to the current pose, so without this their offsets would pile up from
    // update to update.
    Reset();
    Engine::Transform& tr = gameObject()->transform();
    for (const CurveInfo& info : curveInfoList) {
        if (!info.isEnable) continue;
        const float v = info.aniCurve.Evaluate(t) * info.valueScale;
        const Engine::Vector3 offset(info.applyOption[0] ? v : 0.0f, info.applyOption[1] ? v : 0.0f,
                                     info.applyOption[2] ? v : 0.0f);
        // The fourth option picks world space for position and rotation; the scale case ignores
        // it.
        const bool world = info.applyOption[3];
        switch (info.applyType) {
            case ApplyType::Position:
                if (world)
                    tr.SetPosition(tr.position() + offset);
                else
                    tr.SetLocalPosition(tr.localPosition() + offset);
                break;
            case ApplyType::Rotation:
                if (world)
                    tr.SetRotation(tr.rotation() * Engine::Quaternion::Euler(offset));
                else
                    tr.SetLocalRotation(tr.localRotation() * Engine::Quaternion::Euler(offset));
                break;
            case ApplyType::Scale:
                tr.SetLocalScale(tr.localScale() + offset);
                break;
        }
    }
}

}  // namespace Pawmark::FXHelper

ENGINE_REGISTER_COMPONENT(Pawmark::FXHelper::VFXCurveAnimation)
