#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

enum class Clipping { None, SoftClip, ConstrainButDontClip };

// A drawing group of widgets: its depth orders it against other panels, its alpha fades every
// widget in it, and with clipping it shows only what lies inside its clip region. The region is
// given in the panel's local space as centre and size; the clip offset shifts it, which is how a
// scroll view moves its content while the visible window stays where it is.
class UIPanel : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<UIPanel>& t);

    int depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    float finalAlpha() const;

    Clipping clipping() const { return _clipping; }
    void SetClipping(Clipping clipping) { _clipping = clipping; }
    // True when it hides what lies outside its region.
    bool hasClipping() const { return _clipping == Clipping::SoftClip; }
    // True when it has a region at all (clipping or constraining).
    bool hasClipRegion() const { return _clipping != Clipping::None; }
    // (centre x, centre y, width, height) before the offset.
    Engine::Vector4 baseClipRegion() const { return _baseClipRegion; }
    void SetBaseClipRegion(Engine::Vector4 region) { _baseClipRegion = region; }
    Engine::Vector2 clipOffset() const { return _clipOffset; }
    void SetClipOffset(Engine::Vector2 offset) { _clipOffset = offset; }
    Engine::Vector2 clipSoftness() const { return _clipSoftness; }
    void SetClipSoftness(Engine::Vector2 softness) { _clipSoftness = softness; }

    // The region in local space with the offset applied; without a region, the whole screen.
    Engine::Vector4 finalClipRegion() const;
    Engine::Rect localClipRect() const;
    // Bottom left, top left, top right, bottom right of the region in world space.
    std::array<Engine::Vector3, 4> worldCorners() const;

    // A world point inside the region (always true without clipping).
    bool IsVisible(Engine::Vector3 world) const;
    // A world rectangle (corners as widgets give them) overlapping the region.
    bool IsVisible(const std::array<Engine::Vector3, 4>& worldCorners) const;

    // How far content with these local bounds must move to fit the region: content larger than the
    // region must cover it, content that fits sits at its top left.
    Engine::Vector2 CalculateConstrainOffset(Engine::Vector2 contentMin, Engine::Vector2 contentMax) const;

    // The next panel above this one, or null.
    UIPanel* parentPanel() const;

    // The enabled panels in the order they were enabled.
    static const std::vector<UIPanel*>& list();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _depth = 0;
    float _alpha = 1.0f;
    Clipping _clipping = Clipping::None;
    Engine::Vector4 _baseClipRegion{0.0f, 0.0f, 300.0f, 200.0f};
    Engine::Vector2 _clipOffset;
    Engine::Vector2 _clipSoftness{4.0f, 4.0f};
};

}  // namespace Widgets
