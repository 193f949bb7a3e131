#pragma once

#include "engine/core/Component.h"
#include "engine/core/math/Vector3.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Pawmark::Inputs {

// Turns a short tap (press and release within a few pixels) into a touch on the main scene: the
// game manager decides whether the interface or the cat gets it.
class TouchManager : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<TouchManager>& t);

    static constexpr float TOUCH_LIMIT = 10.0f;

    // Both distances from the press point under the limit (strictly).
    bool CheckTouchLimit(Engine::Vector3 pos) const;
    void ClearBeginTouch();

    bool beginTouch() const { return _beginTouch; }

protected:
    void Update() override;

private:
    void Tap(Engine::Vector3 pos);

    bool _beginTouch = false;
    Engine::Vector3 _beginTouchPosition;
};

}  // namespace Pawmark::Inputs
