#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIScrollView.h"

namespace Pawmark {

// The 3D scene camera follows the main tab strip: after every other update its local x is the
// strip's local x divided by -100, so swiping a page to the left moves the camera right by a
// hundredth of the page width and the room pans with the pages.
class GameCamera : public Engine::Component {
public:
    // The camera's x for the strip at that local x.
    static float CameraXFor(float stripX) { return stripX / -100.0f; }
    // The strip to follow (set in the scene).
    void SetMainScrollView(Widgets::UIScrollView* strip) { _mainScrollView = strip; }

    static void RegisterMembers(Engine::TypeInfo<GameCamera>& info);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Widgets::UIScrollView> _mainScrollView;
};

}  // namespace Pawmark
