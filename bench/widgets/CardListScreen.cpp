/*
 * Builds the card screen that the drawing benchmarks measure. InstallAndBuild registers the
 * widgets, makes sure there is a font backend, installs the renderer and creates the root, then
 * hands that root to Build, which fills it with cards. It adds a new root on each call and leaves
 * the renderer installed, so the caller resets the world beforehand and uninstalls the renderer
 * afterwards.
 */
#include "bench/widgets/CardListScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/text/TextBackend.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRenderer.h"
#include "widgets/UIRoot.h"
#include "widgets/UISprite.h"
#include "widgets/WidgetsRegistration.h"

namespace WidgetsBench {

void CardListScreen::Build(Engine::GameObject* uiRoot) {
    Engine::GameObject* list = Engine::GameObject::Create("List", uiRoot);
    auto* panel = list->AddComponent<Widgets::UIPanel>();
    panel->SetClipping(Widgets::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 700, 1240});
    const char* icons[] = {"Icn_Gem", "Icn_Snack", "Icn_Heart", "Icn_Mail"};
    for (int i = 0; i < 100; ++i) {
        Engine::GameObject* card = Engine::GameObject::Create("Card", list);
        // Four columns at x = -258, -86, 86 and 258, and 25 rows from y = 590 down to -586. With
        // 164 by 46 frames the list spans 680 by 1,222 units, which fits the 700 by 1,240 clip
        // region, so all the cards count towards the drawing.
        card->transform().SetLocalPosition(
            {static_cast<float>(i % 4) * 172 - 258, 590 - static_cast<float>(i / 4) * 49, 0});
        auto* frame = Engine::GameObject::Create("Frame", card)->AddComponent<Widgets::UISprite>();
        frame->SetAtlas("Atlases/Common");
        frame->SetSpriteName("Panel_Card");
        frame->SetType(Widgets::SpriteType::Sliced);
        frame->SetDimensions(164, 46);
        auto* icon = Engine::GameObject::Create("Icon", card)->AddComponent<Widgets::UISprite>();
        icon->SetAtlas("Atlases/Common");
        icon->SetSpriteName(icons[i % 4]);
        icon->SetDimensions(34, 34);
        // Depth rises from frame to icon to caption, so the later ones are drawn over the frame.
        icon->SetDepth(1);
        icon->transform().SetLocalPosition({-56, 0, 0});
        auto* caption = Engine::GameObject::Create("Caption", card)->AddComponent<Widgets::UILabel>();
        caption->SetFont("Fonts/NanumGothic");
        caption->SetFontSize(22);
        caption->SetDimensions(104, 30);
        caption->SetDepth(2);
        caption->SetColor({0.32f, 0.2f, 0.17f, 1});
        caption->SetEffectColor({1, 1, 1, 1});
        caption->SetEffectStyle(i % 2 ? Widgets::LabelEffect::Outline : Widgets::LabelEffect::None);
        // The number makes each caption different, so no two cards share the same text.
        caption->SetText("고양이 " + std::to_string(i + 1));
        caption->transform().SetLocalPosition({22, 0, 0});
    }
}

Engine::GameObject* CardListScreen::InstallAndBuild() {
    Widgets::WidgetsRegistration::RegisterAll();
    // A backend that already has fonts is kept; one without is replaced, since the captions need
    // glyphs to be drawn.
    if (!Engine::TextBackend::Current()->hasFonts())
        Engine::TextBackend::SetCurrent(Engine::FreeTypeTextBackend::Create());
    Widgets::UIRenderer::Install();
    Engine::GameObject* root = Engine::GameObject::Create("UI Root");
    root->AddComponent<Widgets::UIRoot>();
    Build(root);
    return root;
}

}  // namespace WidgetsBench
