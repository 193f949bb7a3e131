#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PawmarkServer {

struct BoxRow {
    int32_t index = 0;
    uint64_t buyValue = 0;
    int32_t timerCatBoxMinute = 0;
};

struct GemProduct {
    int32_t index = 0;
    std::string productId;
    uint64_t gemAmount = 0;
};

struct PurebredRow {
    int32_t index = 0;
    int32_t count = 0;
    int32_t pattern = 0;
    int32_t eyeColorL = 0;
    int32_t eyeColorR = 0;
    int32_t personality = 0;
};

// The numbers the game rules take from the content tables. Lookups of rows that do not exist give 0.
class Economy {
public:
    virtual ~Economy() = default;

    virtual int32_t SatietyTime() const = 0;
    virtual int32_t CatFeedSatiety() const = 0;
    virtual uint64_t CatFeedBuyValue() const = 0;
    virtual uint64_t BreedRegistrationFee() const = 0;
    virtual uint32_t BreedCommissionPercent() const = 0;
    virtual uint64_t PetshopRegistrationFee() const = 0;
    virtual uint32_t PetshopCommissionPercent() const = 0;
    virtual int64_t BreedCooldownSec() const = 0;
    virtual uint64_t BreedCooldownSecPerValue() const = 0;
    virtual int64_t GrowthSec() const = 0;
    virtual uint64_t GrowthSecPerValue() const = 0;

    // Waiting time of a cooldown row and the number of rows.
    virtual int64_t BreedCooldownTime(int32_t row) const = 0;
    virtual int32_t BreedCooldownRowCount() const = 0;

    // Box rows in file order; the first is the paid box.
    virtual const std::vector<BoxRow>& Boxes() const = 0;
    virtual std::optional<BoxRow> Box(int32_t index) const = 0;
    virtual std::optional<GemProduct> GemProductById(const std::string& productId) const = 0;

    // Row indexes of the attribute tables, in file order, for drawing genes.
    virtual const std::vector<int32_t>& FurIndexes() const = 0;
    virtual const std::vector<int32_t>& BaseColorIndexes() const = 0;
    virtual const std::vector<int32_t>& PatternIndexes() const = 0;
    virtual const std::vector<int32_t>& PatternColorIndexes() const = 0;
    virtual const std::vector<int32_t>& EyeIndexes() const = 0;
    virtual const std::vector<int32_t>& PersonalityIndexes() const = 0;
    virtual const std::vector<int32_t>& AccessoryIndexes() const = 0;
    virtual const std::vector<PurebredRow>& Purebreds() const = 0;
};

}  // namespace PawmarkServer
