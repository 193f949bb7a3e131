/*
 * Builds the sorted list of widgets to draw by walking the enabled roots, copying each visible
 * widget's state into an item and sorting at the end. Items keep plain pointers to widgets and
 * panels, so a list must not be used after those are gone.
 */
#include "widgets/UIDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/UIWidget.h"

namespace Widgets {

std::vector<UIDrawItem> UIDrawList::Collect() {
    std::vector<UIDrawItem> items;
    for (UIRoot* root : UIRoot::list()) {
        if (!root->isActiveAndEnabled()) continue;
        for (UIWidget* w : root->gameObject()->GetComponentsInChildren<UIWidget>()) {
            if (!w->isVisible() || w->gameObject()->IsDestroyed()) continue;
            UIDrawItem item;
            item.widget = w;
            item.panel = w->panel();
            item.corners = w->worldCorners();
            item.color = w->color();
            item.color.a = w->finalAlpha();
            item.depth = w->depth();
            // A widget without a panel sorts as if its panel had depth 0.
            item.panelDepth = item.panel ? item.panel->depth() : 0;
            // The innermost clipping panel decides the rectangle.
            for (const UIPanel* p = item.panel; p; p = p->parentPanel()) {
                if (!p->hasClipping()) continue;
                const auto c = p->worldCorners();
                item.clipped = true;
                item.clipMin = c[0];
                item.clipMax = c[2];
                item.clipSoftness = p->clipSoftness();
                break;
            }
            items.push_back(item);
        }
    }
    // Panel depth outranks widget depth: a widget of depth 0 in panel 1 draws after one of depth
    // 50 in panel 0. The sort must be stable, because ties keep the order of collection.
    std::stable_sort(items.begin(), items.end(), [](const UIDrawItem& a, const UIDrawItem& b) {
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        return a.depth < b.depth;
    });
    return items;
}

}  // namespace Widgets
