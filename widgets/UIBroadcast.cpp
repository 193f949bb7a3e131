#include "widgets/UIBroadcast.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "widgets/UIRoot.h"

namespace Widgets {

int UIBroadcast::Broadcast(std::string_view methodName, const Engine::MethodArg& arg) {
    // A handler may open or close screens, so the roots are taken first and checked before use.
    std::vector<Engine::Ref<UIRoot>> roots;
    for (UIRoot* root : UIRoot::list()) roots.emplace_back(root);
    int reached = 0;
    for (const auto& ref : roots) {
        UIRoot* root = ref.Get();
        if (!root || !root->isActiveAndEnabled()) continue;
        if (root->gameObject()->BroadcastMessage(methodName, arg)) ++reached;
    }
    return reached;
}

}  // namespace Widgets
