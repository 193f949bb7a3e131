#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/resource/Accessory.h"
#include "game/resource/BreedCooldown.h"
#include "game/resource/CatAttrAccessory.h"
#include "game/resource/CatAttrBaseColor.h"
#include "game/resource/CatAttrEyeColor.h"
#include "game/resource/CatAttrFur.h"
#include "game/resource/CatAttrGrade.h"
#include "game/resource/CatAttrPattern.h"
#include "game/resource/CatAttrPatternColor.h"
#include "game/resource/CatAttrPersonality.h"
#include "game/resource/CatPurebred.h"
#include "game/resource/ContentColor.h"
#include "game/resource/DefaultCat.h"
#include "game/resource/IndexedTable.h"
#include "game/resource/SatietyStep.h"
#include "game/resource/ShopGem.h"
#include "game/resource/ShopLuckyBox.h"

namespace Pawmark::Resource {

// The game's twenty-one content tables in memory, with every lookup from a gene value to an attribute
// and the economy rules built on the table values. Engine-free: the client's ResourceManager and the
// server both load the same files through it.
//
// Lookups by an index that no row has give the neutral value: 0, "", opaque black, or nothing.
class ContentTables {
public:
    // Gives the text of a resource path such as "Contents/cat_feed", or nothing when it does not exist.
    using TextProvider = std::function<std::optional<std::string>(const std::string& path)>;

    static constexpr size_t kTableCount = 21;
    // The resource paths of the tables, in load order.
    static const std::array<const char*, kTableCount>& TablePaths();

    ContentTables() = default;
    virtual ~ContentTables() = default;

    // Empties everything (the starter cat excepted) and loads the tables in order. A missing or empty
    // table logs "Parsing Error <path>" and the load goes on; a table that cannot be read as its table
    // logs the fault and ends the load, leaving the later tables empty. Gives false in that case.
    bool LoadResource(const TextProvider& provider);
    // Empties the fourteen maps and the word list and sets the eleven values to 0; the starter cat stays.
    void ClearResource();

    // --- Attributes by gene value ---
    int32_t GetCatAttrFurGrade(int32_t index) const;
    std::string GetCatAttrFurName(int32_t index) const;
    std::string GetCatAttrFurModeling(int32_t index) const;

    int32_t GetCatAttrBaseColorGrade(int32_t index) const;
    std::string GetCatAttrBaseColorName(int32_t index) const;
    ContentColor GetCatAttrBaseColorColor(int32_t index) const;

    int32_t GetCatAttrPatternGrade(int32_t index) const;
    std::string GetCatAttrPatternName(int32_t index) const;
    std::string GetCatAttrPatternImage(int32_t index) const;

    int32_t GetCatAttrPatternColorGrade(int32_t index) const;
    std::string GetCatAttrPatternColorName(int32_t index) const;
    ContentColor GetCatAttrPatternColorColor(int32_t index) const;

    int32_t GetCatAttrEyeGrade(int32_t index) const;
    std::string GetCatAttrEyeName(int32_t index) const;
    std::string GetCatAttrEyeImage(int32_t index) const;

    int32_t GetCatAttrAccessoryGrade(int32_t index) const;
    std::string GetCatAttrAccessoryName(int32_t index) const;
    std::string GetCatAttrAccessoryModeling(int32_t index) const;
    std::string GetCatAttrAccessoryImage(int32_t index) const;

    int32_t GetCatAttrPersonalityGrade(int32_t index) const;
    std::string GetCatAttrPersonalityName(int32_t index) const;
    std::string GetCatAttrPersonalitySound(int32_t index) const;

    int32_t GetCatAttrGradeGrade(int32_t index) const;
    std::string GetCatAttrGradeName(int32_t index) const;

    int32_t GetCatPurebredGrade(int32_t index) const;
    int32_t GetCatPurebredCount(int32_t index) const;
    int32_t GetCatPurebredPattern(int32_t index) const;
    int32_t GetCatPurebredEyeColorL(int32_t index) const;
    int32_t GetCatPurebredEyeColorR(int32_t index) const;
    int32_t GetCatPurebredPersmality(int32_t index) const;
    std::string GetCatPurebredName(int32_t index) const;

    // Whole records: nothing when no row has the index.
    std::optional<CatAttrFur> GetCatAttrFur(int32_t index) const;
    std::optional<CatAttrBaseColor> GetCatAttrBaseColor(int32_t index) const;
    std::optional<CatAttrPattern> GetCatAttrPattern(int32_t index) const;
    std::optional<CatAttrPatternColor> GetCatAttrPatternColor(int32_t index) const;
    std::optional<CatAttrEyeColor> GetCatAttrEyeColor(int32_t index) const;
    std::optional<CatAttrAccessory> GetCatAttrAccessory(int32_t index) const;
    std::optional<CatAttrPersonality> GetCatAttrPersonality(int32_t index) const;
    std::optional<CatAttrGrade> GetCatAttrGrade(int32_t index) const;
    std::optional<CatPurebred> GetCatPurebred(int32_t index) const;

    // The placement of accessory accIndex on fur ferIndex (first row in file order); false and a record
    // of zeros and empty texts when the pair has no row.
    bool FindAccessoryInfo(int32_t accIndex, int32_t ferIndex, Accessory& accessory) const;

    // --- Economy ---
    int32_t GetBreedCooldownTime(int32_t index) const;
    std::string GetBreedCooldownName(int32_t index) const;
    // index + 1 while index is below the number of cooldown rows, else index: the ladder stops at its end.
    int32_t GetNextBreedCooldownIndex(int32_t index) const;
    // The display step (a SatietyType value) of a satiety: 0 for 0 or less and for values no row covers.
    int32_t FindSatietyStepIndex(int32_t satiety) const;
    int32_t GetShopLuckyBoxBuyValue(int32_t index) const;
    int32_t GetShopLuckyBoxTimerCatBoxMinute(int32_t index) const;
    std::string GetShopGemPoductId(int32_t index) const;
    int32_t GetShopGemAmount(int32_t index) const;
    // The gem product sold under a store product id, or nothing.
    std::optional<ShopGem> FindShopGemWithProductId(std::string_view productId) const;
    // Whether the text, in upper case, contains one of the prohibited words (compared as stored).
    bool IsContainProhibitWord(std::string_view text) const;
    DefaultCat GetDefaultCat() const { return _defaultCat; }

    // Gems to end a wait early: every started block of stepSeconds costs stepValue gems, computed in
    // single precision and cut to a whole gem count. No remaining time, or a step below one second (a
    // broken table), costs 0.
    static uint64_t CalculateReducePrice(int32_t remainSeconds, int32_t stepSeconds, int32_t stepValue);
    uint64_t GetBreedCooldownReducePrice(int32_t remainSeconds) const;
    uint64_t GetGrowthReducePrice(int32_t remainSeconds) const;

    // Satiety after elapsedSeconds without food: one point lost per SatietyTime seconds, never below 0;
    // no loss while SatietyTime is below 1.
    int32_t CalculateCurrentSatiety(int32_t satiety, int64_t elapsedSeconds) const;
    // Satiety after one feeding: current + CatFeedSatiety, at most maxSatiety.
    int32_t CalculateFedSatiety(int32_t currentSatiety, int32_t maxSatiety = 24) const;

    // --- Whole tables ---
    const IndexedTable<CatAttrFur>& GetCatAttrFurDic() const { return _catAttrFur; }
    const IndexedTable<CatAttrBaseColor>& GetCatAttrBaseColorDic() const { return _catAttrBaseColor; }
    const IndexedTable<CatAttrPattern>& GetCatAttrPatternDic() const { return _catAttrPattern; }
    const IndexedTable<CatAttrPatternColor>& GetCatAttrPatternColorDic() const {
        return _catAttrPatternColor;
    }
    const IndexedTable<CatAttrEyeColor>& GetCatAttrEyeColorDic() const { return _catAttrEyeColor; }
    const IndexedTable<CatAttrAccessory>& GetCatAttrAccessoryDic() const { return _catAttrAccessory; }
    const IndexedTable<CatAttrPersonality>& GetCatAttrPersonalityDic() const { return _catAttrPersonality; }
    const IndexedTable<CatAttrGrade>& GetCatAttrGradeDic() const { return _catAttrGrade; }
    const IndexedTable<CatPurebred>& GetCatPurebredDic() const { return _catPurebred; }
    const IndexedTable<SatietyStep>& GetSatietyStepDic() const { return _satietyStep; }
    const IndexedTable<BreedCooldown>& GetBreedCooldownDic() const { return _breedCooldown; }
    const IndexedTable<ShopLuckyBox>& GetShopLuckyBoxDic() const { return _shopLuckyBox; }
    const IndexedTable<Accessory>& GetAccessoryDic() const { return _accessory; }
    const IndexedTable<ShopGem>& GetShopGemInfoDic() const { return _shopGemInfo; }
    const std::vector<std::string>& GetProhibitWordList() const { return _prohibitWordList; }

    // --- Table values ---
    int32_t SatietyTime() const { return _satietyTime; }
    int32_t BreedRegistrationFee() const { return _breedRegistrationFee; }
    int32_t BreedCommissionPercent() const { return _breedCommissionPercent; }
    int32_t PetshopRegistrationFee() const { return _petshopRegistrationFee; }
    int32_t PetshopCommissionPercent() const { return _petshopCommissionPercent; }
    int32_t BreedCooldownSec() const { return _breedCooldownSec; }
    int32_t BreedCooldownSecPerValue() const { return _breedCooldownSecPerValue; }
    int32_t CatFeedSatiety() const { return _catFeedSatiety; }
    int32_t CatFeedBuyValue() const { return _catFeedBuyValue; }
    int32_t GrowthSec() const { return _growthSec; }
    int32_t GrowthSecPerValue() const { return _growthSecPerValue; }

private:
    // Parses table number `position` (0-based load order) from its text.
    bool ParseTable(size_t position, const std::string& text);
    void RebuildAccessoryPlacements();

    IndexedTable<CatAttrFur> _catAttrFur;
    IndexedTable<CatAttrBaseColor> _catAttrBaseColor;
    IndexedTable<CatAttrPattern> _catAttrPattern;
    IndexedTable<CatAttrPatternColor> _catAttrPatternColor;
    IndexedTable<CatAttrEyeColor> _catAttrEyeColor;
    IndexedTable<CatAttrAccessory> _catAttrAccessory;
    IndexedTable<CatAttrPersonality> _catAttrPersonality;
    IndexedTable<CatAttrGrade> _catAttrGrade;
    IndexedTable<CatPurebred> _catPurebred;
    IndexedTable<SatietyStep> _satietyStep;
    IndexedTable<BreedCooldown> _breedCooldown;
    IndexedTable<ShopLuckyBox> _shopLuckyBox;
    IndexedTable<Accessory> _accessory;
    IndexedTable<ShopGem> _shopGemInfo;
    std::vector<std::string> _prohibitWordList;
    DefaultCat _defaultCat;
    int32_t _satietyTime = 0;
    int32_t _breedRegistrationFee = 0;
    int32_t _breedCommissionPercent = 0;
    int32_t _petshopRegistrationFee = 0;
    int32_t _petshopCommissionPercent = 0;
    int32_t _breedCooldownSec = 0;
    int32_t _breedCooldownSecPerValue = 0;
    int32_t _catFeedSatiety = 0;
    int32_t _catFeedBuyValue = 0;
    int32_t _growthSec = 0;
    int32_t _growthSecPerValue = 0;

    // First placement row of each (accessory, fur) pair, for the per-frame model lookups.
    std::unordered_map<int64_t, size_t> _accessoryPlacements;
};

}  // namespace Pawmark::Resource
