/*
 * Links the toolkit's component classes to the engine's type registration through one hand-kept
 * list, where each class is passed as a template argument and so is named by code that runs, and
 * ends by handing over to the atlas class for its loader.
 */
#include "widgets/WidgetsRegistration.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/SpringPanel.h"
#include "widgets/TweenAlpha.h"
#include "widgets/UIAnchor.h"
#include "widgets/UIAtlas.h"
#include "widgets/UIButton.h"
#include "widgets/UICamera.h"
#include "widgets/UICenterOnChild.h"
#include "widgets/UIDragDropItem.h"
#include "widgets/UIDragDropSurface.h"
#include "widgets/UIDragObject.h"
#include "widgets/UIDragScrollView.h"
#include "widgets/UIEventListener.h"
#include "widgets/UIGrid.h"
#include "widgets/UIInput.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIReuseGrid.h"
#include "widgets/UIReuseScrollViewCell.h"
#include "widgets/UIRoot.h"
#include "widgets/UIScrollView.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"
#include "widgets/UIToggle.h"
#include "widgets/UIWidget.h"

namespace Widgets {

// Nothing here discovers classes by itself: a new component needs its header included above and
// its own line in this list.
void WidgetsRegistration::RegisterAll() {
    Engine::RegisterComponent<UIRoot>();
    Engine::RegisterComponent<UIAnchor>();
    Engine::RegisterComponent<UIPanel>();
    // Each call names exactly one class, so this line does not stand in for the UILabel or
    // UISprite lines below it.
    Engine::RegisterComponent<UIWidget>();
    Engine::RegisterComponent<UILabel>();
    Engine::RegisterComponent<UISprite>();
    Engine::RegisterComponent<UITexture>();
    Engine::RegisterComponent<UICamera>();
    Engine::RegisterComponent<UIButton>();
    Engine::RegisterComponent<UIEventListener>();
    Engine::RegisterComponent<UIToggle>();
    Engine::RegisterComponent<UIInput>();
    Engine::RegisterComponent<UIScrollView>();
    Engine::RegisterComponent<UIDragScrollView>();
    Engine::RegisterComponent<SpringPanel>();
    Engine::RegisterComponent<UIGrid>();
    Engine::RegisterComponent<UIReuseGrid>();
    Engine::RegisterComponent<UIReuseScrollViewCell>();
    Engine::RegisterComponent<UICenterOnChild>();
    Engine::RegisterComponent<UIDragDropItem>();
    Engine::RegisterComponent<UIDragDropSurface>();
    Engine::RegisterComponent<UIDragObject>();
    Engine::RegisterComponent<TweenAlpha>();
    // UIAtlas is not passed to RegisterComponent like the classes above; its own static function
    // registers the loader, so keep this call when editing the component list.
    UIAtlas::RegisterLoader();
}

}  // namespace Widgets
