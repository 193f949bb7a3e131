/*
 * Loads the content tables once, in the constructor, and answers the server's pricing and drawing
 * questions from them. Box, purebred and attribute rows are copied into plain vectors there, while
 * prices, times and gem products are read from the loaded tables on each call. Prices, fees and
 * percentages pass through clamping helpers on the way out, so a negative table value cannot turn
 * into a huge unsigned one.
 */
#include "server/rules/TableEconomy.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/resource/ContentTables.h"

namespace PawmarkServer {
namespace {

// The sign is tested before the cast, because casting -1 straight to uint64_t would give
// 18446744073709551615.
uint64_t NonNegative(int32_t value) {
    return value < 0 ? 0 : static_cast<uint64_t>(value);
}
// Keeps a share within 0 to 100: 130 becomes 100 and -5 becomes 0.
uint32_t Percent(int32_t value) {
    return static_cast<uint32_t>(std::clamp(value, 0, 100));
}

template <typename Table>
std::vector<int32_t> Indexes(const Table& table) {
    std::vector<int32_t> indexes;
    for (const auto& row : table) indexes.push_back(row._index);
    return indexes;
}

}  // namespace

TableEconomy::TableEconomy(const std::string& resourceRoot)
    : _tables(std::make_unique<Pawmark::Resource::ContentTables>()) {
    // The loader turns a table path into the whole text of its .json file; a file that cannot be
    // opened gives nullopt rather than empty text.
    _tables->LoadResource([&resourceRoot](const std::string& path) -> std::optional<std::string> {
        std::ifstream in(resourceRoot + "/" + path + ".json", std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    });
    for (const auto& box : _tables->GetShopLuckyBoxDic()) {
        _boxes.push_back({box._index, NonNegative(box._buyValue), box._timerCatBoxMinute});
    }
    for (const auto& row : _tables->GetCatPurebredDic()) {
        _purebreds.push_back(
            {row._index, row._count, row._pattern, row._eyeColorL, row._eyeColorR, row._personality});
    }
    _fur = Indexes(_tables->GetCatAttrFurDic());
    _baseColor = Indexes(_tables->GetCatAttrBaseColorDic());
    _pattern = Indexes(_tables->GetCatAttrPatternDic());
    _patternColor = Indexes(_tables->GetCatAttrPatternColorDic());
    _eye = Indexes(_tables->GetCatAttrEyeColorDic());
    _personality = Indexes(_tables->GetCatAttrPersonalityDic());
    _accessory = Indexes(_tables->GetCatAttrAccessoryDic());
}

// Defined here because the header only forward-declares ContentTables, and unique_ptr needs the
// complete type to delete it.
TableEconomy::~TableEconomy() = default;

int32_t TableEconomy::SatietyTime() const {
    return _tables->SatietyTime();
}
int32_t TableEconomy::CatFeedSatiety() const {
    return _tables->CatFeedSatiety();
}
uint64_t TableEconomy::CatFeedBuyValue() const {
    return NonNegative(_tables->CatFeedBuyValue());
}
uint64_t TableEconomy::BreedRegistrationFee() const {
    return NonNegative(_tables->BreedRegistrationFee());
}
uint32_t TableEconomy::BreedCommissionPercent() const {
    return Percent(_tables->BreedCommissionPercent());
}
uint64_t TableEconomy::PetshopRegistrationFee() const {
    return NonNegative(_tables->PetshopRegistrationFee());
}
uint32_t TableEconomy::PetshopCommissionPercent() const {
    return Percent(_tables->PetshopCommissionPercent());
}
int64_t TableEconomy::BreedCooldownSec() const {
    return _tables->BreedCooldownSec();
}
uint64_t TableEconomy::BreedCooldownSecPerValue() const {
    return NonNegative(_tables->BreedCooldownSecPerValue());
}
int64_t TableEconomy::GrowthSec() const {
    return _tables->GrowthSec();
}
uint64_t TableEconomy::GrowthSecPerValue() const {
    return NonNegative(_tables->GrowthSecPerValue());
}
int64_t TableEconomy::BreedCooldownTime(int32_t row) const {
    return std::max(0, _tables->GetBreedCooldownTime(row));
}
int32_t TableEconomy::BreedCooldownRowCount() const {
    return static_cast<int32_t>(_tables->GetBreedCooldownDic().Count());
}

// A linear scan over the copied rows that returns a copy, or nullopt for an index no box has.
std::optional<BoxRow> TableEconomy::Box(int32_t index) const {
    for (const auto& box : _boxes) {
        if (box.index == index) return box;
    }
    return std::nullopt;
}

std::optional<GemProduct> TableEconomy::GemProductById(const std::string& productId) const {
    // Turned away before the lookup, so an empty id can never match a gem row whose product id is
    // empty.
    if (productId.empty()) return std::nullopt;
    const auto gem = _tables->FindShopGemWithProductId(productId);
    if (!gem) return std::nullopt;
    return GemProduct{gem->_index, gem->_productId, NonNegative(gem->_gemAmount)};
}

}  // namespace PawmarkServer
