/*
 * Registers the texture widget's fields and handles the parts of the run-time texture that do not
 * depend on its type.
 */
#include "widgets/UITexture.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {

void UITexture::RegisterMembers(Engine::TypeInfo<UITexture>& t) {
    t.Inherit<UIWidget>();
    t.Field("texture", &UITexture::_texturePath);
    t.Field("uvRect", &UITexture::_uvRect);
}

void UITexture::ClearMainTexture() {
    _mainTexture.reset();
    // Type and size go with the object, so a later MakePixelPerfect cannot apply the old texture's
    // dimensions.
    _mainTextureType = typeid(void);
    _textureWidth = 0;
    _textureHeight = 0;
}

void UITexture::MakePixelPerfect() {
    if (_textureWidth > 0 && _textureHeight > 0) SetDimensions(_textureWidth, _textureHeight);
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UITexture)
