#pragma once

#include <vector>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "game/effect/CurveInfo.h"
#include "game/effect/FXScriptBase.h"

namespace Pawmark::FXHelper {

// Moves, turns and scales its object by curves over time: after delayTime, each enabled channel adds
// its curve's value to the initial local (or world) position, rotation or scale; the animation
// loops every `duration` seconds (0: plays once and holds).
class VFXCurveAnimation : public FXScriptBase {
public:
    static void RegisterMembers(Engine::TypeInfo<VFXCurveAnimation>& t);

    // Null outside the list.
    CurveInfo* GetCurveInfo(int index);
    void AddCurveInfo();
    void RemoveCurveInfo(const CurveInfo* curveInfo);
    void ClearAllCurveInfo();
    int GetCurveInfoCount() const { return static_cast<int>(curveInfoList.size()); }

    std::vector<CurveInfo> curveInfoList;
    float delayTime = 0.0f;
    float duration = 1.0f;
    Engine::Vector3 initLocalPosition = Engine::Vector3::zero();
    Engine::Quaternion initLocalRotation = Engine::Quaternion::identity();
    Engine::Vector3 initLocalScale = Engine::Vector3::one();

    // The pose at t seconds into a cycle.
    void UpdateAnimation(float t);

protected:
    void UpdateFX(float elapsedTime) override;
    void Reset() override;
};

}  // namespace Pawmark::FXHelper
