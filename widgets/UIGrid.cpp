/*
 * Places child objects in fixed-size cells. GetChildList decides which children take part and in
 * what order, and Reposition, GetChild and GetIndex all rely on it, so indices match the layout.
 * Reposition runs at Start, on direct calls, and at an Update after the request flag was set.
 */
#include "widgets/UIGrid.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {

void UIGrid::RegisterMembers(Engine::TypeInfo<UIGrid>& t) {
    t.Field("arrangement", &UIGrid::_arrangement);
    t.Field("cellWidth", &UIGrid::_cellWidth);
    t.Field("cellHeight", &UIGrid::_cellHeight);
    t.Field("maxPerLine", &UIGrid::_maxPerLine);
    t.Field("sorting", &UIGrid::_sorting);
    t.Field("hideInactive", &UIGrid::_hideInactive);
    t.Field("repositionNow", &UIGrid::_repositionNow);
    t.Method("Reposition", &UIGrid::Reposition);
}

std::vector<Engine::Transform*> UIGrid::GetChildList() const {
    std::vector<Engine::Transform*> list;
    for (Engine::GameObject* child : gameObject()->children()) {
        if (child->IsDestroyed()) continue;
        if (_hideInactive && !child->activeSelf()) continue;
        list.push_back(&child->transform());
    }
    if (_sorting == GridSorting::Alphabetic) {
        // Children with equal names stay in hierarchy order, so they do not swap places between
        // layouts.
        std::stable_sort(list.begin(), list.end(),
                         [](const Engine::Transform* a, const Engine::Transform* b) {
                             return a->gameObject()->name() < b->gameObject()->name();
                         });
    }
    return list;
}

Engine::Transform* UIGrid::GetChild(int index) const {
    const auto list = GetChildList();
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : nullptr;
}

// Gives -1 for a transform the layout leaves out, such as an inactive child while hideInactive is
// on.
int UIGrid::GetIndex(const Engine::Transform* child) const {
    const auto list = GetChildList();
    const auto it = std::find(list.begin(), list.end(), child);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void UIGrid::Reposition() {
    // Cleared first, so a request made by the onReposition handler survives until the next Update.
    _repositionNow = false;
    int along = 0;
    int line = 0;
    for (Engine::Transform* t : GetChildList()) {
        const float z = t->localPosition().z;
        if (_arrangement == Arrangement::Horizontal)
            t->SetLocalPosition(Engine::Vector3(_cellWidth * static_cast<float>(along),
                                                -_cellHeight * static_cast<float>(line), z));
        else
            t->SetLocalPosition(Engine::Vector3(_cellWidth * static_cast<float>(line),
                                                -_cellHeight * static_cast<float>(along), z));
        if (++along >= _maxPerLine && _maxPerLine > 0) {
            along = 0;
            ++line;
        }
    }
    if (onReposition) {
        // Runs a copy, so the handler may replace or clear onReposition without destroying the
        // function being executed.
        auto done = onReposition;
        done();
    }
}

void UIGrid::Start() {
    Reposition();
}

void UIGrid::Update() {
    if (_repositionNow) Reposition();
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIGrid)
