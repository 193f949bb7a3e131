#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {
class Material;
class Renderer;
template <class T>
class TypeInfo;
}  // namespace Engine

namespace Pawmark::Effect {

// Scrolls the main texture of a renderer's own material: offset moves by the scroll speeds each
// frame, tiling stays (or follows the object's scale with b_FixedTileSize), and without b_Repeat the
// scroll runs once and switches itself off at the end.
class UVAnimation : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<UVAnimation>& t);

    Engine::Ref<Engine::Renderer> m_Target;
    float f_ScrollSpeedX = 0.0f;
    float f_ScrollSpeedY = 0.0f;
    float f_TilingX = 1.0f;
    float f_TilingY = 1.0f;
    float f_OffsetX = 0.0f;
    float f_OffsetY = 0.0f;
    bool b_FixedTileSize = false;
    bool b_Repeat = true;

    const std::shared_ptr<Engine::Material>& targetMat() const { return _targetMat; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Renderer* Target() const;

    std::shared_ptr<Engine::Material> _targetMat;
    Engine::Vector3 v_originalScale;
    Engine::Vector2 v_originalTiling;
    Engine::Vector2 v_endOffset;
    Engine::Vector2 v_repeatOffset;
};

}  // namespace Pawmark::Effect
