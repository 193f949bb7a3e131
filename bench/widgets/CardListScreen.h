#pragma once

namespace Engine {
class GameObject;
}

namespace WidgetsBench {

// The benchmarks' interface screen: a clipping list of 100 cards (a sliced frame, an icon and a
// Korean caption each, every other caption outlined) from the game's own atlas, 300 widgets.
class CardListScreen {
public:
    // Builds the list under `uiRoot` (an object with a UIRoot).
    static void Build(Engine::GameObject* uiRoot);
    // Installs the font backend and the widget renderer, then makes a UI Root with the list.
    static Engine::GameObject* InstallAndBuild();
};

}  // namespace WidgetsBench
