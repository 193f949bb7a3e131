#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
template <class T>
class TypeInfo;
class Transform;
}  // namespace Engine

namespace Widgets {

class UIScrollView;

// Put on the object whose children are the pages of a scroll view: when a drag of the view ends,
// it glides the view (SpringPanel) so that the child nearest to the view's centre sits in the
// centre, reports that child through onCenter at once and reports the end of the glide through
// onFinished. With nextPageThreshold above 0, a drag longer than that many local units moves at
// least to the next page in the drag's direction.
class UICenterOnChild : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<UICenterOnChild>& t);

    std::function<void(Engine::GameObject*)> onCenter;
    std::function<void()> onFinished;

    float springStrength() const { return _springStrength; }
    void SetSpringStrength(float strength) { _springStrength = strength; }
    float nextPageThreshold() const { return _nextPageThreshold; }
    void SetNextPageThreshold(float threshold) { _nextPageThreshold = threshold; }

    // The child centred last, or null.
    Engine::GameObject* centeredObject() const { return _centered.Get(); }

    // Centres on the child nearest to the view's centre.
    void Recenter();
    // Centres on a given child (or any object inside the view).
    void CenterOn(Engine::Transform* target);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    UIScrollView* FindScrollView() const;
    void Hook();
    void Unhook();

    float _springStrength = 8.0f;
    float _nextPageThreshold = 0.0f;
    Engine::Ref<Engine::GameObject> _centered;
    Engine::Ref<UIScrollView> _hooked;
    int _dragStartedId = 0;
    int _dragFinishedId = 0;
    float _dragStartPosition = 0.0f;
};

}  // namespace Widgets
