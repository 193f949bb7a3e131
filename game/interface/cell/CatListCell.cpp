/*
 * Ties a recycled cell to one record of its list and keeps the cat's picture in step with it.
 * UpdateData stores the record's row index and serial, requests the thumbnail and then lets the
 * subclass fill its widgets through UpdateCell. The picture comes from the thumbnail manager's
 * cache, or is ordered from it with a callback that carries the serial the cell had at that
 * moment, because the cell may show another row by the time it runs.
 */
#include "game/interface/cell/CatListCell.h"

#include "engine/render/Texture2D.h"
#include "game/common/Grade.h"
#include "game/helper/EnumHelper.h"
#include "game/image/ThumnailImageManager.h"
#include "game/interface/list/CatCellRecord.h"
#include "game/interface/list/CatListDelegate.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"

namespace Pawmark::Interface {

void CatListCell::InitData(int cellIndex) {
    UIReuseScrollViewCell::InitData(cellIndex);
    _delegate = FindDelegate();
}

void CatListCell::UpdateData(int cellIndex, const std::shared_ptr<Widgets::IReuseCellData>& data) {
    UIReuseScrollViewCell::UpdateData(cellIndex, data);
    // Looks again in case InitData found no delegate above the cell.
    if (!_delegate) _delegate = FindDelegate();
    auto record = std::dynamic_pointer_cast<CatCellRecord>(data);
    // Without a record the index is -1, which HasEntry rejects, so no thumbnail is asked for.
    _index = data ? data->Index() : -1;
    _serial = record ? record->Serial() : 0;
    RequestThumbnail();
    UpdateCell(_index);
}

bool CatListCell::ShowCachedThumbnail(int32_t serial) {
    Widgets::UITexture* image = _imageUT.Get();
    Image::ThumnailImageManager* thumbnails = Image::ThumnailImageManager::Instance();
    if (!image || !thumbnails) return false;
    std::shared_ptr<Engine::Texture2D> texture;
    if (!thumbnails->LoadThumnailImage(serial, texture) || !texture) return false;
    image->SetMainTexture(texture, Image::ThumnailImageManager::kWidth, Image::ThumnailImageManager::kHeight);
    return true;
}

void CatListCell::RequestThumbnail() {
    Widgets::UITexture* image = _imageUT.Get();
    if (!image) return;
    // A recycled cell would otherwise keep the previous cat's picture until the new one arrives,
    // or for good if none does.
    image->ClearMainTexture();
    Common::ListCatType type{};
    // Serial 0 is a real cat (the first one the server made); rows past the entries have none.
    if (!ThumbnailType(type) || !_delegate || !_delegate->HasEntry(_index)) return;
    const int32_t catSerial = ThumbnailSerial();
    if (catSerial < 0 || ShowCachedThumbnail(catSerial)) return;
    Image::ThumnailImageManager* thumbnails = Image::ThumnailImageManager::Instance();
    if (!thumbnails) return;
    Engine::Ref<CatListCell> self(this);
    // The record's serial, not the cat's, is what ImageCallback checks: a mail with index 7 about
    // cat 120 sends back 7, and the cell then loads 120.
    const int32_t requested = _serial;
    auto callback = [self, requested](int32_t) {
        if (CatListCell* cell = self.Get()) cell->ImageCallback(requested);
    };
    if (catSerial == _serial)
        thumbnails->SaveThumnailImage(_serial, type, this, "ImageCallback", callback);
    else
        thumbnails->SaveThumnailImage(_serial, catSerial, type, this, "ImageCallback", callback);
}

void CatListCell::ImageCallback(int32_t serial) {
    // A cell reused for another row meanwhile keeps what it shows.
    if (serial != _serial) return;
    ShowCachedThumbnail(ThumbnailSerial());
}

void CatListCell::RegisterMembers(Engine::TypeInfo<CatListCell>& info) {
    info.Field("_imageUT", &CatListCell::_imageUT).Method("ImageCallback", &CatListCell::ImageCallback);
}

// The sprite name is touched only when the icon is shown; a hidden icon keeps its old one.
void CatListCell::ShowGradeIcon(Widgets::UISprite* icon, int32_t grade, bool allowed) {
    if (icon == nullptr) return;
    const auto value = static_cast<Common::Grade>(grade);
    const bool shown = allowed && (value == Common::Grade::A || value == Common::Grade::S);
    icon->SetEnabled(shown);
    if (shown) icon->SetSpriteName("Icn_Class_" + Helper::EnumHelper::GetEnumSringValue(value).value_or(""));
}

}  // namespace Pawmark::Interface
