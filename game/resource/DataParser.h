#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
#include "game/resource/DefaultCat.h"
#include "game/resource/IndexedTable.h"
#include "game/resource/SatietyStep.h"
#include "game/resource/ShopGem.h"
#include "game/resource/ShopLuckyBox.h"

namespace Pawmark::Resource {

// Reads the text of one content table into its records. Every operation gives false, and changes
// nothing, when the text is empty (a missing resource); otherwise it gives true. Member values of the
// wrong JSON type take 0, "" or false with a logged type error and the row is still added.
//
// A text that does not have the table's shape throws ContentFormatError: malformed JSON, a top level of
// the wrong kind, a row that is not an object, a row lacking a member the table reads, a colour piece
// that is not a 32-bit integer, or an index already in the table. Rows added before the fault stay.
//
// List tables add one record per array element under its "index". First-row tables read only the first
// element of the array and leave their outputs untouched when the array is empty.
class DataParser {
public:
    static bool ParsingCatAttrFur(const std::string& text, IndexedTable<CatAttrFur>& target);
    static bool ParsingCatAttrBaseColor(const std::string& text, IndexedTable<CatAttrBaseColor>& target);
    static bool ParsingCatAttrPattern(const std::string& text, IndexedTable<CatAttrPattern>& target);
    static bool ParsingCatAttrPatternColor(const std::string& text,
                                           IndexedTable<CatAttrPatternColor>& target);
    static bool ParsingCatAttrEyeColor(const std::string& text, IndexedTable<CatAttrEyeColor>& target);
    static bool ParsingCatAttrAccessory(const std::string& text, IndexedTable<CatAttrAccessory>& target);
    static bool ParsingCatAttrPersonality(const std::string& text, IndexedTable<CatAttrPersonality>& target);
    static bool ParsingCatAttrGrade(const std::string& text, IndexedTable<CatAttrGrade>& target);
    static bool ParsingCatPurebred(const std::string& text, IndexedTable<CatPurebred>& target);
    static bool ParsingSatietyStep(const std::string& text, IndexedTable<SatietyStep>& target);
    static bool ParsingSatietyTime(const std::string& text, int32_t& satietyTime);
    static bool ParsingShopLuckyBox(const std::string& text, IndexedTable<ShopLuckyBox>& target);
    static bool ParsingShopGemInfo(const std::string& text, IndexedTable<ShopGem>& target);
    static bool ParsingShopCommission(const std::string& text, int32_t& breedFee, int32_t& breedPercent,
                                      int32_t& petShopFee, int32_t& petShopPercent);
    static bool ParsingBreedCooldown(const std::string& text, IndexedTable<BreedCooldown>& target);
    static bool ParsingBreedCooldownReduce(const std::string& text, int32_t& reduceSec, int32_t& reduceValue);
    static bool ParsingCatFeed(const std::string& text, int32_t& satietyValue, int32_t& feedBuyValue);
    static bool ParsingGrowthReduce(const std::string& text, int32_t& reduceSec, int32_t& reduceValue);
    static bool ParsingAccessory(const std::string& text, IndexedTable<Accessory>& target);
    // An object whose member "title" lists the words; without "title" nothing is added (still true).
    static bool ParsingProhibitWord(const std::string& text, std::vector<std::string>& target);
    static bool ParsingDefaultCat(const std::string& text, DefaultCat& target);

    // A colour text "r,g,b": trimmed, split at ","; fewer than three pieces give 0, 0, 0; the first three
    // pieces must be decimal 32-bit integers (sign and blanks allowed), later pieces are ignored.
    static void ParseColorText(std::string_view text, int32_t& red, int32_t& green, int32_t& blue);
};

}  // namespace Pawmark::Resource
