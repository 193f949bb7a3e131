#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Vector3.h"

namespace Widgets {
class UIGrid;
class UIPanel;
class SpringPanel;
}  // namespace Widgets

namespace Pawmark::Interface {

// Glides the strip of tab pages to a tab: every frame it closes a share of the distance (speed x frame
// time) and moves the clipping window the other way, so the visible window stays put while the pages
// slide under it. On arrival it snaps to the page and shows that tab's first-visit tutorial.
class TabMover : public Engine::Component {
public:
    enum class Direction : int32_t { LEFT = 0, RIGHT = 1 };

    // Starts the glide to a tab (1 to 4); a new call replaces the target of a glide under way.
    void MoveTab(int32_t tabIndex);

    bool moving() const { return _moving; }
    Engine::Vector3 targetPos() const { return _targetPos; }

    static void RegisterMembers(Engine::TypeInfo<TabMover>& info);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void SetPosition(Engine::Vector3 position);

    Engine::Ref<Widgets::UIGrid> _uIGrid;
    float _speed = 1.0f;
    Engine::Ref<Widgets::UIPanel> _panel;
    bool _moving = false;
    Direction _direction = Direction::LEFT;
    Engine::Vector3 _targetPos;
    int32_t _tabIndex = 0;
};

}  // namespace Pawmark::Interface
