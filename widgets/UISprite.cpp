/*
 * Resolves a sprite from two strings, an atlas path and a sprite name, at the moment its data is
 * asked for. GetSpriteData goes through GetAtlas, and MakePixelPerfect goes through GetSpriteData,
 * so either can trigger the load.
 */
#include "widgets/UISprite.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {

void UISprite::RegisterMembers(Engine::TypeInfo<UISprite>& t) {
    t.Inherit<UIWidget>();
    t.Field("atlas", &UISprite::_atlas);
    t.Field("spriteName", &UISprite::_spriteName);
    t.Field("type", &UISprite::_type);
    t.Field("fillDirection", &UISprite::_fillDirection);
    t.Field("fillAmount", &UISprite::_fillAmount);
    t.Field("invert", &UISprite::_invert);
}

void UISprite::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

std::shared_ptr<const UIAtlas> UISprite::GetAtlas() const {
    // The setter only changes the path; this comparison notices the change and lets the new atlas
    // replace the cached one.
    if (_loadedAtlas && _loadedAtlas->path() == _atlas) return _loadedAtlas;
    if (_atlas.empty() || _atlas == _failedAtlas) return nullptr;
    _loadedAtlas = UIAtlas::Load(_atlas);
    if (!_loadedAtlas) _failedAtlas = _atlas;
    return _loadedAtlas;
}

const UISpriteData* UISprite::GetSpriteData() const {
    auto atlas = GetAtlas();
    return atlas ? atlas->GetSprite(_spriteName) : nullptr;
}

void UISprite::MakePixelPerfect() {
    // Without an atlas or a matching sprite the size stays as it is.
    if (const UISpriteData* data = GetSpriteData()) SetDimensions(data->width, data->height);
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UISprite)
