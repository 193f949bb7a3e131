/*
 * Scrolls the main texture of a renderer's material. Start fetches the material, sets its tiling
 * and works out where a scroll that does not repeat has to stop; Update then advances the offsets
 * by the frame time and writes them to the material. The component disables itself when there is
 * no texture to move or the single pass is over.
 */
#include "game/effect/UVAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/utils/BITimer.h"

namespace Pawmark::Effect {

namespace {
// The part after the point, with the sign of the value.
float Fraction(float v) {
    return v - std::trunc(v);
}
// The same, brought into 0..1.
float WrappedFraction(float v) {
    // For -1.25 the fraction is -0.25, which becomes 0.75.
    const float f = Fraction(v);
    return f < 0.0f ? f + 1.0f : f;
}
}  // namespace

void UVAnimation::RegisterMembers(Engine::TypeInfo<UVAnimation>& t) {
    t.Field("m_Target", &UVAnimation::m_Target)
        .Field("f_ScrollSpeedX", &UVAnimation::f_ScrollSpeedX)
        .Field("f_ScrollSpeedY", &UVAnimation::f_ScrollSpeedY)
        .Field("f_TilingX", &UVAnimation::f_TilingX)
        .Field("f_TilingY", &UVAnimation::f_TilingY)
        .Field("f_OffsetX", &UVAnimation::f_OffsetX)
        .Field("f_OffsetY", &UVAnimation::f_OffsetY)
        .Field("b_FixedTileSize", &UVAnimation::b_FixedTileSize)
        .Field("b_Repeat", &UVAnimation::b_Repeat);
}

Engine::Renderer* UVAnimation::Target() const {
    // An assigned m_Target takes precedence over the renderer on this object.
    if (Engine::Renderer* target = m_Target.Get()) return target;
    return gameObject()->GetComponent<Engine::Renderer>();
}

void UVAnimation::Start() {
    Engine::Renderer* target = Target();
    if (!target || !target->sharedMaterial() || !target->sharedMaterial()->mainTexture()) {
        SetEnabled(false);
        return;
    }
    _targetMat = target->material();
    const Engine::Vector2 tiling(f_TilingX, f_TilingY);
    _targetMat->SetMainTextureScale(tiling);
    // Tracks the far edge of the visible part, offset plus tiling. With offset 0 and tiling 0.25
    // it starts at 0.25 and reaches 1 after scrolling 0.75, which is also the end offset computed
    // below.
    v_repeatOffset =
        Engine::Vector2(WrappedFraction(f_OffsetX + tiling.x), WrappedFraction(f_OffsetY + tiling.y));
    v_endOffset = Engine::Vector2(1.0f - WrappedFraction(tiling.x), 1.0f - WrappedFraction(tiling.y));
    v_originalScale = gameObject()->transform().lossyScale();
    v_originalTiling = tiling;
}

void UVAnimation::Update() {
    Engine::Renderer* target = Target();
    if (!target || !_targetMat || !_targetMat->mainTexture()) return;

    if (b_FixedTileSize) {
        const Engine::Vector3 scale = gameObject()->transform().lossyScale();
        Engine::Vector2 tiling(f_TilingX, f_TilingY);
        // Tiling grows with the object so that a tile keeps its size: tiling 2 becomes 6 when the
        // scale goes from 1 to 3. An axis that does not scroll keeps its set tiling, and an
        // original scale of 0 is skipped to avoid dividing by it.
        if (f_ScrollSpeedX != 0.0f && v_originalScale.x != 0.0f)
            tiling.x = v_originalTiling.x * (scale.x / v_originalScale.x);
        if (f_ScrollSpeedY != 0.0f && v_originalScale.y != 0.0f)
            tiling.y = v_originalTiling.y * (scale.y / v_originalScale.y);
        _targetMat->SetMainTextureScale(tiling);
    }

    const float dt = Utils::BITimer::GetDeltaTime();
    f_OffsetX += dt * f_ScrollSpeedX;
    f_OffsetY += dt * f_ScrollSpeedY;
    // v_repeatOffset is not wrapped here, so leaving 0..1 marks the end of the pass. The first
    // axis to leave stops both.
    if (!b_Repeat) {
        v_repeatOffset.x += dt * f_ScrollSpeedX;
        v_repeatOffset.y += dt * f_ScrollSpeedY;
        bool done = false;
        if (v_repeatOffset.x < 0.0f || v_repeatOffset.x > 1.0f) {
            // Replaces the offset, which may have overshot within the frame, by the exact end
            // position.
            f_OffsetX = v_endOffset.x;
            done = true;
        }
        if (v_repeatOffset.y < 0.0f || v_repeatOffset.y > 1.0f) {
            f_OffsetY = v_endOffset.y;
            done = true;
        }
        if (done) {
            _targetMat->SetMainTextureOffset(Engine::Vector2(Fraction(f_OffsetX), Fraction(f_OffsetY)));
            SetEnabled(false);
            return;
        }
    }
    _targetMat->SetMainTextureOffset(Engine::Vector2(Fraction(f_OffsetX), Fraction(f_OffsetY)));
}

}  // namespace Pawmark::Effect

ENGINE_REGISTER_COMPONENT(Pawmark::Effect::UVAnimation)
