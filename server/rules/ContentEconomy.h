/*
 * Keeps the numbers of the content tables in memory and hands them to the rules through the
 * Economy interface. Load builds the object, and from then on the accessors only read, so the
 * rules can share one instance through a const reference. Fields start at 0 or empty and keep that
 * value when their table does not load. The rules still run then: a registration fee of 0 passes
 * the gem check of any account, and a commission of 0 percent leaves the seller the whole price.
 */
#pragma once

#include <map>
#include <string>

#include "server/rules/Economy.h"

namespace PawmarkServer {

// The economy read from the "Contents/" tables of a resource root, the tables the client ships.
class ContentEconomy final : public Economy {
public:
    // Loads every table it knows; a missing or malformed table is logged and stays empty.
    static ContentEconomy Load(const std::string& resourceRoot);

    int32_t SatietyTime() const override { return _satietyTime; }
    int32_t CatFeedSatiety() const override { return _catFeedSatiety; }
    uint64_t CatFeedBuyValue() const override { return _catFeedBuyValue; }
    uint64_t BreedRegistrationFee() const override { return _breedRegistrationFee; }
    uint32_t BreedCommissionPercent() const override { return _breedCommissionPercent; }
    uint64_t PetshopRegistrationFee() const override { return _petshopRegistrationFee; }
    uint32_t PetshopCommissionPercent() const override { return _petshopCommissionPercent; }
    int64_t BreedCooldownSec() const override { return _breedCooldownSec; }
    uint64_t BreedCooldownSecPerValue() const override { return _breedCooldownSecPerValue; }
    int64_t GrowthSec() const override { return _growthSec; }
    uint64_t GrowthSecPerValue() const override { return _growthSecPerValue; }
    int64_t BreedCooldownTime(int32_t row) const override;
    // Counts the rows that were loaded, not the highest row number: rows 0, 1 and 5 would give 3.
    int32_t BreedCooldownRowCount() const override { return static_cast<int32_t>(_breedCooldown.size()); }
    // The list accessors return references to the members, so a caller must not keep one longer
    // than this object lives.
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
    int32_t _satietyTime = 0;
    int32_t _catFeedSatiety = 0;
    uint64_t _catFeedBuyValue = 0;
    uint64_t _breedRegistrationFee = 0;
    uint32_t _breedCommissionPercent = 0;
    uint64_t _petshopRegistrationFee = 0;
    uint32_t _petshopCommissionPercent = 0;
    int64_t _breedCooldownSec = 0;
    uint64_t _breedCooldownSecPerValue = 0;
    int64_t _growthSec = 0;
    uint64_t _growthSecPerValue = 0;
    // Waiting time by row number. A map holds one entry per key, so a row number can count only
    // once in BreedCooldownRowCount.
    std::map<int32_t, int64_t> _breedCooldown;
    std::vector<BoxRow> _boxes;
    std::vector<GemProduct> _gems;
    std::vector<int32_t> _fur, _baseColor, _pattern, _patternColor, _eye, _personality, _accessory;
    std::vector<PurebredRow> _purebreds;
};

}  // namespace PawmarkServer
