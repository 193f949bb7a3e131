/*
 * Loads the content tables as text, parses them into members and answers lookups and small price
 * and satiety calculations from them. LoadResource drives the load: it clears the old data, sends
 * each path's text to ParseTable by position, then indexes the accessory placements. The const
 * getters only read that state, so before a load they find no rows and the calculations work with
 * zero settings. Single-field getters give a neutral value for a missing row, while the
 * whole-record getters give nullopt.
 */
#include "game/resource/ContentTables.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "game/resource/ContentFormatError.h"
#include "game/resource/DataParser.h"

namespace Pawmark::Resource {

namespace {

// The position in this list is the only link between a path and its parser: entry 8, cat_purebred,
// is read by case 8 of ParseTable. Inserting or moving an entry means renumbering the cases too.
// The order also decides which tables are lost when a load stops early.
const std::array<const char*, ContentTables::kTableCount> kPaths = {
    "Contents/cattributes_fur",
    "Contents/cattributes_base_color",
    "Contents/cattributes_pattern",
    "Contents/cattributes_pattern_color",
    "Contents/cattributes_eye_color",
    "Contents/cattributes_accessory",
    "Contents/cattributes_personality",
    "Contents/cattributes_grade",
    "Contents/cat_purebred",
    "Contents/cat_satietystep",
    "Contents/cat_satietytime",
    "Contents/shop_luckybox",
    "Contents/shop_geminfo",
    "Contents/shop_commission",
    "Contents/breed_cooldown",
    "Contents/breed_cooldown_reduce",
    "Contents/cat_feed",
    "Contents/kitten_growth_reduce",
    "Contents/accessory_info",
    "Contents/prohibit_word_info",
    "Contents/cat_defaultcat",
};

// Packs the pair into one map key, accessory in the high 32 bits and fur in the low 32: (2, 3)
// gives 2 * 4294967296 + 3 = 8589934595. The unsigned cast stops a negative fur index from
// spreading its sign bits over the accessory half.
int64_t PlacementKey(int32_t accIndex, int32_t ferIndex) {
    return (static_cast<int64_t>(accIndex) << 32) | static_cast<uint32_t>(ferIndex);
}

// Field of the row with that index, or the neutral value. The field may belong to a base the
// record shares with other tables (the colour rows).
template <typename Record, typename Owner, typename Field>
Field FieldOf(const IndexedTable<Record>& table, int32_t index, Field Owner::*field) {
    // Owner is deduced apart from Record because &CatAttrFur::_grade has the type int32_t
    // CatAttrRow::*. The neutral value is 0 or an empty string, so a caller cannot tell a missing
    // row from one that holds that value.
    const Record* record = table.Find(index);
    return record == nullptr ? Field{} : record->*field;
}

// Returns a copy, which stays valid after the tables are reloaded, and keeps a missing row
// distinct from a row of zeros.
template <typename Record>
std::optional<Record> RecordOf(const IndexedTable<Record>& table, int32_t index) {
    const Record* record = table.Find(index);
    if (record == nullptr) return std::nullopt;
    return *record;
}

template <typename Record>
ContentColor ColorOf(const IndexedTable<Record>& table, int32_t index) {
    const Record* record = table.Find(index);
    // A missing row gives opaque black, the same as an authored 0, 0, 0.
    if (record == nullptr) return ContentColor{};
    return ContentColor::FromChannels(record->_red, record->_green, record->_blue);
}

// Upper case for the prohibited-word check. User ids are ASCII letters and digits, so the ASCII letters
// are the ones that matter; other bytes (Korean text included) have no case and stay as they are.
std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace

const std::array<const char*, ContentTables::kTableCount>& ContentTables::TablePaths() {
    return kPaths;
}

// Returns false only when a table throws ContentFormatError. A parser that merely returns false is
// logged and the load goes on, so true does not promise that every table has rows.
bool ContentTables::LoadResource(const TextProvider& provider) {
    // Clearing first keeps rows of an earlier load from standing in for a table that now fails or
    // is skipped.
    ClearResource();
    bool completed = true;
    for (size_t position = 0; position < kTableCount; ++position) {
        // An unset provider and a path without text both reach the parser as an empty string. The
        // call is outside the try block, so an exception thrown by the provider leaves
        // LoadResource.
        std::optional<std::string> text = provider ? provider(kPaths[position]) : std::nullopt;
        try {
            if (!ParseTable(position, text.value_or(""))) {
                Engine::Debug::Log(std::string("Parsing Error ") + kPaths[position]);
            }
        } catch (const ContentFormatError& error) {
            Engine::Debug::LogError(std::string("Content table ") + kPaths[position] + " cannot be read: " +
                                    error.what() + "; the remaining tables are not loaded");
            // Tables parsed before the bad one keep their rows. An error at position 5 leaves 0 to
            // 4 loaded and 6 onwards unread.
            completed = false;
            break;
        }
    }
    // Runs after a stopped load as well, so the placement map always matches the accessory rows
    // that are present.
    RebuildAccessoryPlacements();
    return completed;
}

// The case numbers are positions in kPaths. Row tables fill an indexed table or list, while the
// settings tables, such as cases 10, 13 and 15, write straight into plain members.
bool ContentTables::ParseTable(size_t position, const std::string& text) {
    switch (position) {
        case 0:
            return DataParser::ParsingCatAttrFur(text, _catAttrFur);
        case 1:
            return DataParser::ParsingCatAttrBaseColor(text, _catAttrBaseColor);
        case 2:
            return DataParser::ParsingCatAttrPattern(text, _catAttrPattern);
        case 3:
            return DataParser::ParsingCatAttrPatternColor(text, _catAttrPatternColor);
        case 4:
            return DataParser::ParsingCatAttrEyeColor(text, _catAttrEyeColor);
        case 5:
            return DataParser::ParsingCatAttrAccessory(text, _catAttrAccessory);
        case 6:
            return DataParser::ParsingCatAttrPersonality(text, _catAttrPersonality);
        case 7:
            return DataParser::ParsingCatAttrGrade(text, _catAttrGrade);
        case 8:
            return DataParser::ParsingCatPurebred(text, _catPurebred);
        case 9:
            return DataParser::ParsingSatietyStep(text, _satietyStep);
        case 10:
            return DataParser::ParsingSatietyTime(text, _satietyTime);
        case 11:
            return DataParser::ParsingShopLuckyBox(text, _shopLuckyBox);
        case 12:
            return DataParser::ParsingShopGemInfo(text, _shopGemInfo);
        case 13:
            return DataParser::ParsingShopCommission(text, _breedRegistrationFee, _breedCommissionPercent,
                                                     _petshopRegistrationFee, _petshopCommissionPercent);
        case 14:
            return DataParser::ParsingBreedCooldown(text, _breedCooldown);
        case 15:
            return DataParser::ParsingBreedCooldownReduce(text, _breedCooldownSec, _breedCooldownSecPerValue);
        case 16:
            return DataParser::ParsingCatFeed(text, _catFeedSatiety, _catFeedBuyValue);
        case 17:
            return DataParser::ParsingGrowthReduce(text, _growthSec, _growthSecPerValue);
        case 18:
            return DataParser::ParsingAccessory(text, _accessory);
        case 19:
            return DataParser::ParsingProhibitWord(text, _prohibitWordList);
        case 20:
            return DataParser::ParsingDefaultCat(text, _defaultCat);
        // A position without a parser counts as a failed parse, which LoadResource logs before
        // going on.
        default:
            return false;
    }
}

void ContentTables::ClearResource() {
    _catAttrFur.Clear();
    _catAttrBaseColor.Clear();
    _catAttrPattern.Clear();
    _catAttrPatternColor.Clear();
    _catAttrEyeColor.Clear();
    _catAttrAccessory.Clear();
    _catAttrPersonality.Clear();
    _catAttrGrade.Clear();
    _catPurebred.Clear();
    _satietyStep.Clear();
    _breedCooldown.Clear();
    _shopLuckyBox.Clear();
    _accessory.Clear();
    _shopGemInfo.Clear();
    _prohibitWordList.clear();
    // Zero is the neutral setting for the calculations below: no satiety is lost over time,
    // feeding adds nothing and the reduce prices are 0.
    _satietyTime = 0;
    _breedRegistrationFee = 0;
    _breedCommissionPercent = 0;
    _petshopRegistrationFee = 0;
    _petshopCommissionPercent = 0;
    _breedCooldownSec = 0;
    _breedCooldownSecPerValue = 0;
    _catFeedSatiety = 0;
    _catFeedBuyValue = 0;
    _growthSec = 0;
    _growthSecPerValue = 0;
    // The map holds positions in the accessory rows, so it must be emptied with them; a leftover
    // position would point past the end.
    _accessoryPlacements.clear();
}

// Maps each accessory and fur pair to a row position. It has to run again after any change to
// _accessory, since FindAccessoryInfo uses the positions unchecked.
void ContentTables::RebuildAccessoryPlacements() {
    _accessoryPlacements.clear();
    const std::vector<Accessory>& rows = _accessory.Records();
    for (size_t i = 0; i < rows.size(); ++i) {
        // try_emplace keeps the first row of a repeated pair: if rows 4 and 9 both place accessory
        // 2 on fur 3, row 4 is used.
        _accessoryPlacements.try_emplace(PlacementKey(rows[i]._accIndex, rows[i]._ferIindex), i);
    }
}

// This and the other single-field getters go through FieldOf, so an unknown index is not an error.
// Strings are returned as copies and survive a reload.
int32_t ContentTables::GetCatAttrFurGrade(int32_t index) const {
    return FieldOf(_catAttrFur, index, &CatAttrFur::_grade);
}
std::string ContentTables::GetCatAttrFurName(int32_t index) const {
    return FieldOf(_catAttrFur, index, &CatAttrFur::_name);
}
std::string ContentTables::GetCatAttrFurModeling(int32_t index) const {
    return FieldOf(_catAttrFur, index, &CatAttrFur::_modeling);
}

int32_t ContentTables::GetCatAttrBaseColorGrade(int32_t index) const {
    return FieldOf(_catAttrBaseColor, index, &CatAttrBaseColor::_grade);
}
std::string ContentTables::GetCatAttrBaseColorName(int32_t index) const {
    return FieldOf(_catAttrBaseColor, index, &CatAttrBaseColor::_name);
}
// The channels are cut to 8 bits, not clamped: an authored 256, 128, 0 comes back as 0, 128, 0.
ContentColor ContentTables::GetCatAttrBaseColorColor(int32_t index) const {
    return ColorOf(_catAttrBaseColor, index);
}

int32_t ContentTables::GetCatAttrPatternGrade(int32_t index) const {
    return FieldOf(_catAttrPattern, index, &CatAttrPattern::_grade);
}
std::string ContentTables::GetCatAttrPatternName(int32_t index) const {
    return FieldOf(_catAttrPattern, index, &CatAttrPattern::_name);
}
std::string ContentTables::GetCatAttrPatternImage(int32_t index) const {
    return FieldOf(_catAttrPattern, index, &CatAttrPattern::_image);
}

int32_t ContentTables::GetCatAttrPatternColorGrade(int32_t index) const {
    return FieldOf(_catAttrPatternColor, index, &CatAttrPatternColor::_grade);
}
std::string ContentTables::GetCatAttrPatternColorName(int32_t index) const {
    return FieldOf(_catAttrPatternColor, index, &CatAttrPatternColor::_name);
}
ContentColor ContentTables::GetCatAttrPatternColorColor(int32_t index) const {
    return ColorOf(_catAttrPatternColor, index);
}

// Both eyes are looked up in this one table; there is no separate one for left and right.
int32_t ContentTables::GetCatAttrEyeGrade(int32_t index) const {
    return FieldOf(_catAttrEyeColor, index, &CatAttrEyeColor::_grade);
}
std::string ContentTables::GetCatAttrEyeName(int32_t index) const {
    return FieldOf(_catAttrEyeColor, index, &CatAttrEyeColor::_name);
}
std::string ContentTables::GetCatAttrEyeImage(int32_t index) const {
    return FieldOf(_catAttrEyeColor, index, &CatAttrEyeColor::_image);
}

int32_t ContentTables::GetCatAttrAccessoryGrade(int32_t index) const {
    return FieldOf(_catAttrAccessory, index, &CatAttrAccessory::_grade);
}
std::string ContentTables::GetCatAttrAccessoryName(int32_t index) const {
    return FieldOf(_catAttrAccessory, index, &CatAttrAccessory::_name);
}
std::string ContentTables::GetCatAttrAccessoryModeling(int32_t index) const {
    return FieldOf(_catAttrAccessory, index, &CatAttrAccessory::_modeling);
}
std::string ContentTables::GetCatAttrAccessoryImage(int32_t index) const {
    return FieldOf(_catAttrAccessory, index, &CatAttrAccessory::_image);
}

int32_t ContentTables::GetCatAttrPersonalityGrade(int32_t index) const {
    return FieldOf(_catAttrPersonality, index, &CatAttrPersonality::_grade);
}
std::string ContentTables::GetCatAttrPersonalityName(int32_t index) const {
    return FieldOf(_catAttrPersonality, index, &CatAttrPersonality::_name);
}
std::string ContentTables::GetCatAttrPersonalitySound(int32_t index) const {
    return FieldOf(_catAttrPersonality, index, &CatAttrPersonality::_sound);
}

// The argument is the row's index, not a grade; the grade returned is whatever that row stores.
int32_t ContentTables::GetCatAttrGradeGrade(int32_t index) const {
    return FieldOf(_catAttrGrade, index, &CatAttrGrade::_grade);
}
std::string ContentTables::GetCatAttrGradeName(int32_t index) const {
    return FieldOf(_catAttrGrade, index, &CatAttrGrade::_name);
}

int32_t ContentTables::GetCatPurebredGrade(int32_t index) const {
    return FieldOf(_catPurebred, index, &CatPurebred::_grade);
}
int32_t ContentTables::GetCatPurebredCount(int32_t index) const {
    return FieldOf(_catPurebred, index, &CatPurebred::_count);
}
int32_t ContentTables::GetCatPurebredPattern(int32_t index) const {
    return FieldOf(_catPurebred, index, &CatPurebred::_pattern);
}
int32_t ContentTables::GetCatPurebredEyeColorL(int32_t index) const {
    return FieldOf(_catPurebred, index, &CatPurebred::_eyeColorL);
}
int32_t ContentTables::GetCatPurebredEyeColorR(int32_t index) const {
    return FieldOf(_catPurebred, index, &CatPurebred::_eyeColorR);
}
int32_t ContentTables::GetCatPurebredPersmality(int32_t index) const {
    return FieldOf(_catPurebred, index, &CatPurebred::_personality);
}
std::string ContentTables::GetCatPurebredName(int32_t index) const {
    return FieldOf(_catPurebred, index, &CatPurebred::_name);
}

// Use the whole-record getters when a missing row must be noticed, or when several fields are
// needed from one lookup.
std::optional<CatAttrFur> ContentTables::GetCatAttrFur(int32_t index) const {
    return RecordOf(_catAttrFur, index);
}
std::optional<CatAttrBaseColor> ContentTables::GetCatAttrBaseColor(int32_t index) const {
    return RecordOf(_catAttrBaseColor, index);
}
std::optional<CatAttrPattern> ContentTables::GetCatAttrPattern(int32_t index) const {
    return RecordOf(_catAttrPattern, index);
}
std::optional<CatAttrPatternColor> ContentTables::GetCatAttrPatternColor(int32_t index) const {
    return RecordOf(_catAttrPatternColor, index);
}
std::optional<CatAttrEyeColor> ContentTables::GetCatAttrEyeColor(int32_t index) const {
    return RecordOf(_catAttrEyeColor, index);
}
std::optional<CatAttrAccessory> ContentTables::GetCatAttrAccessory(int32_t index) const {
    return RecordOf(_catAttrAccessory, index);
}
std::optional<CatAttrPersonality> ContentTables::GetCatAttrPersonality(int32_t index) const {
    return RecordOf(_catAttrPersonality, index);
}
std::optional<CatAttrGrade> ContentTables::GetCatAttrGrade(int32_t index) const {
    return RecordOf(_catAttrGrade, index);
}
std::optional<CatPurebred> ContentTables::GetCatPurebred(int32_t index) const {
    return RecordOf(_catPurebred, index);
}

// Finds how one accessory sits on one fur. The argument order matters, because (2, 3) and (3, 2)
// are different keys.
bool ContentTables::FindAccessoryInfo(int32_t accIndex, int32_t ferIndex, Accessory& accessory) const {
    auto found = _accessoryPlacements.find(PlacementKey(accIndex, ferIndex));
    if (found == _accessoryPlacements.end()) {
        // The output is overwritten on a miss too, so a reused object cannot keep the placement of
        // an earlier call.
        accessory = Accessory{};
        return false;
    }
    accessory = _accessory.Records()[found->second];
    return true;
}

int32_t ContentTables::GetBreedCooldownTime(int32_t index) const {
    return FieldOf(_breedCooldown, index, &BreedCooldown::_time);
}
std::string ContentTables::GetBreedCooldownName(int32_t index) const {
    return FieldOf(_breedCooldown, index, &BreedCooldown::_name);
}

// Steps up the cooldown ladder and stays on the last step: with 14 rows, 13 gives 14 and 14 gives
// 14. The row count serves as the last index, so the rows must be numbered from 1 without gaps.
int32_t ContentTables::GetNextBreedCooldownIndex(int32_t index) const {
    // Both sides are widened to a signed type, so a negative index compares as smaller than the
    // count instead of turning into a huge unsigned number.
    return static_cast<int64_t>(index) < static_cast<int64_t>(_breedCooldown.Count()) ? index + 1 : index;
}

// Returns 0 both for a satiety of zero or less and for one that no step covers.
int32_t ContentTables::FindSatietyStepIndex(int32_t satiety) const {
    if (satiety <= 0) return 0;
    for (const SatietyStep& step : _satietyStep) {
        // Despite their names, the two bounds are compared with satiety. Both are inclusive and
        // the first match wins: with steps 1 to 10 and 10 to 20, a satiety of 10 gives the first.
        if (step._time_min <= satiety && satiety <= step._time_max) return step._index;
    }
    return 0;
}

int32_t ContentTables::GetShopLuckyBoxBuyValue(int32_t index) const {
    return FieldOf(_shopLuckyBox, index, &ShopLuckyBox::_buyValue);
}
int32_t ContentTables::GetShopLuckyBoxTimerCatBoxMinute(int32_t index) const {
    return FieldOf(_shopLuckyBox, index, &ShopLuckyBox::_timerCatBoxMinute);
}
std::string ContentTables::GetShopGemPoductId(int32_t index) const {
    return FieldOf(_shopGemInfo, index, &ShopGem::_productId);
}
int32_t ContentTables::GetShopGemAmount(int32_t index) const {
    return FieldOf(_shopGemInfo, index, &ShopGem::_gemAmount);
}

// Scans the rows because the table is keyed by index, not by product id. The match is exact and
// case-sensitive, and the first matching row is returned as a copy.
std::optional<ShopGem> ContentTables::FindShopGemWithProductId(std::string_view productId) const {
    for (const ShopGem& gem : _shopGemInfo) {
        if (gem._productId == productId) return gem;
    }
    return std::nullopt;
}

// Matches a word anywhere in the text: with CAT listed, "concat7" becomes "CONCAT7" and is
// refused. Only the text is converted here, so a listed word must already have its ASCII letters
// in upper case to match.
bool ContentTables::IsContainProhibitWord(std::string_view text) const {
    std::string upper = ToUpper(text);
    for (const std::string& word : _prohibitWordList) {
        if (upper.find(word) != std::string::npos) return true;
    }
    return false;
}

// Prices the remaining wait by started steps, so a partial step costs as much as a full one. With
// steps of 3600 seconds at value 2, 3600 seconds cost 2 and 3601 seconds cost 4.
uint64_t ContentTables::CalculateReducePrice(int32_t remainSeconds, int32_t stepSeconds, int32_t stepValue) {
    // A step below one second would divide by zero; the server refuses such a table too.
    if (remainSeconds <= 0 || stepSeconds < 1 || stepValue <= 0) return 0;
    // The division must be done in floating point, as an integer division would drop the partial
    // step before ceil sees it. A float holds every whole number exactly only up to 16777216;
    // larger values may be rounded.
    float blocks = std::ceil(static_cast<float>(remainSeconds) / static_cast<float>(stepSeconds));
    float price = blocks * static_cast<float>(stepValue);
    // Two int32_t factors give at most about 2^62, so the conversion cannot overflow.
    return static_cast<uint64_t>(price);
}

// _breedCooldownSec is the length of a step and _breedCooldownSecPerValue the price of one,
// whatever the second name suggests.
uint64_t ContentTables::GetBreedCooldownReducePrice(int32_t remainSeconds) const {
    return CalculateReducePrice(remainSeconds, _breedCooldownSec, _breedCooldownSecPerValue);
}

uint64_t ContentTables::GetGrowthReducePrice(int32_t remainSeconds) const {
    return CalculateReducePrice(remainSeconds, _growthSec, _growthSecPerValue);
}

// Derives the present satiety from a stored value and the time since then, changing nothing
// itself. One point goes for each full _satietyTime: with 300, a satiety of 50 after 650 seconds
// loses 2 and gives 48.
int32_t ContentTables::CalculateCurrentSatiety(int32_t satiety, int64_t elapsedSeconds) const {
    // A period below 1 would divide by zero, and a negative elapsed time would add satiety; both
    // count as no loss.
    int64_t lost = (_satietyTime >= 1 && elapsedSeconds > 0) ? elapsedSeconds / _satietyTime : 0;
    int64_t current = static_cast<int64_t>(satiety) - lost;
    // Stops at 0. The 64-bit value is compared before the cast, so a very long absence cannot wrap
    // around.
    return current <= 0 ? 0 : static_cast<int32_t>(current);
}

// Adds one feeding and caps it: 90 plus 20 with a maximum of 100 gives 100. A satiety already
// above the maximum is brought down to it.
int32_t ContentTables::CalculateFedSatiety(int32_t currentSatiety, int32_t maxSatiety) const {
    // Summed in 64 bits, so the cap is applied to the true sum even near the int32_t limit.
    int64_t fed = static_cast<int64_t>(currentSatiety) + _catFeedSatiety;
    return fed > maxSatiety ? maxSatiety : static_cast<int32_t>(fed);
}

}  // namespace Pawmark::Resource
