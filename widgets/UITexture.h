#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/math/Rect.h"
#include "widgets/UIWidget.h"

namespace Widgets {

// A whole texture over the widget's rectangle: either a texture resource named in the template,
// or a texture object handed over at run time (a cat thumbnail). The toolkit does not know the
// renderer's texture class; it keeps the object with its type and gives it back only as that type.
class UITexture : public UIWidget {
public:
    static void RegisterMembers(Engine::TypeInfo<UITexture>& t);

    // The resource path of the texture to draw when no texture object is set.
    const std::string& texturePath() const { return _texturePath; }
    void SetTexturePath(std::string path) { _texturePath = std::move(path); }
    // The part of the texture shown, in 0 .. 1 texture coordinates.
    Engine::Rect uvRect() const { return _uvRect; }
    void SetUVRect(Engine::Rect rect) { _uvRect = rect; }

    // A texture object, with its pixel size when known (0 leaves MakePixelPerfect alone).
    template <class T>
    void SetMainTexture(std::shared_ptr<T> texture, int pixelWidth = 0, int pixelHeight = 0) {
        _mainTexture = std::move(texture);
        _mainTextureType = typeid(T);
        _textureWidth = pixelWidth;
        _textureHeight = pixelHeight;
    }
    // The texture object as T, or null when there is none or it is of another type.
    template <class T>
    std::shared_ptr<T> mainTexture() const {
        if (!_mainTexture || _mainTextureType != typeid(T)) return nullptr;
        return std::static_pointer_cast<T>(_mainTexture);
    }
    bool hasMainTexture() const { return _mainTexture != nullptr; }
    void ClearMainTexture();

    void MakePixelPerfect() override;

private:
    std::string _texturePath;
    Engine::Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<void> _mainTexture;
    std::type_index _mainTextureType = typeid(void);
    int _textureWidth = 0;
    int _textureHeight = 0;
};

}  // namespace Widgets
