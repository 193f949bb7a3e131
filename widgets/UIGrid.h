#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
template <class T>
class TypeInfo;
class Transform;
}  // namespace Engine

namespace Widgets {

enum class Arrangement { Horizontal, Vertical };
enum class GridSorting { None, Alphabetic };

// Lays its children out in cells of a fixed size: along x (Horizontal) or down y (Vertical),
// starting a new line after maxPerLine cells when that is above 0. The first cell sits at the
// grid's origin; later ones to the right and downwards. Repositions at Start and whenever asked.
class UIGrid : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<UIGrid>& t);

    Arrangement arrangement() const { return _arrangement; }
    void SetArrangement(Arrangement arrangement) { _arrangement = arrangement; }
    float cellWidth() const { return _cellWidth; }
    void SetCellWidth(float width) { _cellWidth = width; }
    float cellHeight() const { return _cellHeight; }
    void SetCellHeight(float height) { _cellHeight = height; }
    int maxPerLine() const { return _maxPerLine; }
    void SetMaxPerLine(int count) { _maxPerLine = count < 0 ? 0 : count; }
    GridSorting sorting() const { return _sorting; }
    void SetSorting(GridSorting sorting) { _sorting = sorting; }
    bool hideInactive() const { return _hideInactive; }
    void SetHideInactive(bool hide) { _hideInactive = hide; }

    // Lays out again at the next Update.
    void SetRepositionNow() { _repositionNow = true; }
    // Lays the children out now.
    void Reposition();
    // The children in layout order.
    std::vector<Engine::Transform*> GetChildList() const;
    Engine::Transform* GetChild(int index) const;
    int GetIndex(const Engine::Transform* child) const;

    // Runs after every Reposition.
    std::function<void()> onReposition;

protected:
    void Start() override;
    void Update() override;

private:
    Arrangement _arrangement = Arrangement::Horizontal;
    float _cellWidth = 200.0f;
    float _cellHeight = 200.0f;
    int _maxPerLine = 0;
    GridSorting _sorting = GridSorting::None;
    bool _hideInactive = true;
    bool _repositionNow = false;
};

}  // namespace Widgets
