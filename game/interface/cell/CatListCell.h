#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/common/ListCatType.h"
#include "widgets/UIReuseScrollViewCell.h"

// The widgets every card of a cat list fills.
namespace Widgets {
class UILabel;
class UISprite;
class UITexture;
}  // namespace Widgets

namespace Pawmark::Interface {

class CatListDelegate;

// What the cells of the cat lists share: the row index and serial of the record shown, the list's
// delegate (found above the cell), and the cat's thumbnail: shown from the cache, or asked for and
// shown when it is called back, unless the cell has moved on to another cat meanwhile.
class CatListCell : public Widgets::UIReuseScrollViewCell {
public:
    void InitData(int cellIndex) override;
    void UpdateData(int cellIndex, const std::shared_ptr<Widgets::IReuseCellData>& data) override;
    int Index() const override { return _index; }

    // The thumbnail of that serial is ready.
    void ImageCallback(int32_t serial);
    // Fills the widgets from the delegate's entry at that row.
    virtual void UpdateCell(int32_t index) = 0;

    int32_t serial() const { return _serial; }

    static void RegisterMembers(Engine::TypeInfo<CatListCell>& info);

    // A card's grade mark: shown for A and S cats (when allowed), hidden for the others.
    static void ShowGradeIcon(Widgets::UISprite* icon, int32_t grade, bool allowed = true);

protected:
    // The delegate of the cell's list; each cell looks for its own kind.
    virtual CatListDelegate* FindDelegate() const = 0;
    // The kind of list the thumbnail is rendered for; nothing for lists without thumbnails.
    virtual bool ThumbnailType(Common::ListCatType& type) const = 0;
    // The serial whose thumbnail the cell shows (a mail's cat differs from the record's serial).
    virtual int32_t ThumbnailSerial() const { return _serial; }
    void RequestThumbnail();
    bool ShowCachedThumbnail(int32_t serial);

    CatListDelegate* _delegate = nullptr;
    Engine::Ref<Widgets::UITexture> _imageUT;
    int32_t _index = -1;
    int32_t _serial = 0;
};

}  // namespace Pawmark::Interface
