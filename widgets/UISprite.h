#pragma once

#include <memory>
#include <string>

#include "widgets/UIAtlas.h"
#include "widgets/UIWidget.h"

namespace Widgets {

enum class SpriteType { Simple, Sliced, Tiled, Filled };
enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A named sprite of a named atlas, stretched (or sliced, tiled, filled) over the widget's
// rectangle. The atlas is loaded only when its data is asked for, so headless screens that never
// draw do not need the atlas files.
class UISprite : public UIWidget {
public:
    static void RegisterMembers(Engine::TypeInfo<UISprite>& t);

    // The atlas's resource path.
    const std::string& atlas() const { return _atlas; }
    void SetAtlas(std::string atlas) { _atlas = std::move(atlas); }
    const std::string& spriteName() const { return _spriteName; }
    void SetSpriteName(std::string name) { _spriteName = std::move(name); }
    SpriteType type() const { return _type; }
    void SetType(SpriteType type) { _type = type; }
    FillDirection fillDirection() const { return _fillDirection; }
    void SetFillDirection(FillDirection direction) { _fillDirection = direction; }
    // 0 .. 1 of a filled sprite that is shown.
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool invert() const { return _invert; }
    void SetInvert(bool invert) { _invert = invert; }

    // The loaded atlas and the sprite's data in it (null when either is missing).
    std::shared_ptr<const UIAtlas> GetAtlas() const;
    const UISpriteData* GetSpriteData() const;

    // Takes the sprite's pixel size.
    void MakePixelPerfect() override;

private:
    std::string _atlas;
    std::string _spriteName;
    SpriteType _type = SpriteType::Simple;
    FillDirection _fillDirection = FillDirection::Horizontal;
    float _fillAmount = 1.0f;
    bool _invert = false;
    // Kept so that the sprite data stays valid while the widget uses it.
    mutable std::shared_ptr<const UIAtlas> _loadedAtlas;
    // An atlas that failed to load is not asked for again (a renderer asks every frame).
    mutable std::string _failedAtlas;
};

}  // namespace Widgets
