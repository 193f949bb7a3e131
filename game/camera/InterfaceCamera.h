#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark {

// The interface camera under the widget root: on a screen narrower than the root's design shape it
// shrinks its orthographic size, so the whole design width stays on screen; a wider screen keeps
// size 1 (the design height fills the screen).
class InterfaceCamera : public Engine::Component {
public:
    // The orthographic size for a screen of that shape against the design size.
    static float OrthographicSizeFor(int screenWidth, int screenHeight, float baseWidth, float baseHeight);

    static void RegisterMembers(Engine::TypeInfo<InterfaceCamera>& info);

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Ref<Engine::Camera> _uiCamera;
    float _baseWidth = 720.0f;
    float _baseHeight = 1280.0f;
};

}  // namespace Pawmark
