#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/rules/Economy.h"

namespace Pawmark::Resource {
class ContentTables;
}

namespace PawmarkServer {

// The economy of the "Contents/" tables under a resource root, read by the very parsing code the
// client uses, so both sides price and draw from the same rows.
class TableEconomy final : public Economy {
public:
    // Loads the tables; a missing or broken table is logged by the parser and stays empty.
    explicit TableEconomy(const std::string& resourceRoot);
    ~TableEconomy() override;

    int32_t SatietyTime() const override;
    int32_t CatFeedSatiety() const override;
    uint64_t CatFeedBuyValue() const override;
    uint64_t BreedRegistrationFee() const override;
    uint32_t BreedCommissionPercent() const override;
    uint64_t PetshopRegistrationFee() const override;
    uint32_t PetshopCommissionPercent() const override;
    int64_t BreedCooldownSec() const override;
    uint64_t BreedCooldownSecPerValue() const override;
    int64_t GrowthSec() const override;
    uint64_t GrowthSecPerValue() const override;
    int64_t BreedCooldownTime(int32_t row) const override;
    int32_t BreedCooldownRowCount() const override;
    const std::vector<BoxRow>& Boxes() const override { return _boxes; }
    std::optional<BoxRow> Box(int32_t index) const override;
    std::optional<GemProduct> GemProductById(const std::string& productId) const override;
    const std::vector<int32_t>& FurIndexes() const override { return _fur; }
    const std::vector<int32_t>& BaseColorIndexes() const override { return _baseColor; }
    const std::vector<int32_t>& PatternIndexes() const override { return _pattern; }
    const std::vector<int32_t>& PatternColorIndexes() const override { return _patternColor; }
    const std::vector<int32_t>& EyeIndexes() const override { return _eye; }
    const std::vector<int32_t>& PersonalityIndexes() const override { return _personality; }
    const std::vector<int32_t>& AccessoryIndexes() const override { return _accessory; }
    const std::vector<PurebredRow>& Purebreds() const override { return _purebreds; }

private:
    std::unique_ptr<Pawmark::Resource::ContentTables> _tables;
    std::vector<BoxRow> _boxes;
    std::vector<int32_t> _fur, _baseColor, _pattern, _patternColor, _eye, _personality, _accessory;
    std::vector<PurebredRow> _purebreds;
};

}  // namespace PawmarkServer
