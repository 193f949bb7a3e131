/*
 * Turns the JSON text of a content table into records. Two templates drive the table parsers:
 * ParseList for tables with a record per element and ParseFirstRow for tables of single settings.
 * A parser hands one of them a lambda that names the members to read; only the word table, an
 * object at its top level, walks its own path. Control runs from the empty-text check through
 * parsing and shape checks to the lambda and, for lists, on to AddRow. Nothing is caught here, so
 * a ContentFormatError reaches the caller and whatever was stored before it remains.
 */
#include "game/resource/DataParser.h"

#include <optional>

#include "engine/base/JsonValue.h"
#include "game/helper/JsonHelper.h"
#include "game/resource/ContentFormatError.h"
#include "game/resource/DecimalParser.h"

namespace Pawmark::Resource {

namespace {

using Engine::JsonValue;

// Turns a failed parse into the same exception as the other shape faults, so callers have a single
// error type to handle.
JsonValue ParseText(const std::string& text) {
    std::optional<JsonValue> parsed = JsonValue::Parse(text);
    if (!parsed) throw ContentFormatError("the text is not valid JSON");
    // The explicit move is needed because *parsed is not itself a local variable, so a plain
    // return would copy the whole tree.
    return std::move(*parsed);
}

// Hands back the reference it was given, so the root must outlive the result; callers keep it in a
// named local for that reason.
const JsonValue& RequireArray(const JsonValue& root) {
    if (!root.IsArray()) throw ContentFormatError("the table is not a JSON array");
    return root;
}

const JsonValue& RequireObject(const JsonValue& row, size_t position) {
    if (!row.IsObject()) {
        // The position counts from 0: a bad third element is reported as row 2.
        throw ContentFormatError("row " + std::to_string(position) + " is not a JSON object");
    }
    return row;
}

// The member a table reads; a row without it cannot be read.
const JsonValue& Member(const JsonValue& row, std::string_view name) {
    // Only absence is a fault here. A member that is found passes whatever its kind, and the
    // getters below deal with a wrong one.
    const JsonValue* member = row.Find(name);
    if (member == nullptr) throw ContentFormatError("a row has no member \"" + std::string(name) + "\"");
    return *member;
}

// Values are read with the value getters, whose type-error lines carry no member name.
using Helper::JsonHelper;
// The two kinds of fault part ways here: a row without the member throws and ends the table, while
// a value of the wrong kind costs only that value.
int32_t Int(const JsonValue& row, std::string_view name) {
    return JsonHelper::GetInt(Member(row, name), 0);
}
float Float(const JsonValue& row, std::string_view name) {
    return JsonHelper::GetFloat(Member(row, name), 0.0f);
}
bool Bool(const JsonValue& row, std::string_view name) {
    return JsonHelper::GetBool(Member(row, name), false);
}
std::string Text(const JsonValue& row, std::string_view name) {
    return JsonHelper::GetString(Member(row, name), "");
}

// Files the record under its own index, which must be new to the table. With two rows of index 5
// the first stays and the second throws.
template <typename Record>
void AddRow(IndexedTable<Record>& target, Record record) {
    // Copied out first, because the record is moved away in the next statement and the message
    // still needs the number.
    int32_t index = record._index;
    if (!target.Add(index, std::move(record))) {
        throw ContentFormatError("the index " + std::to_string(index) + " appears twice");
    }
}

// Runs readRow for every element of a list table, in order.
template <typename Record, typename ReadRow>
bool ParseList(const std::string& text, IndexedTable<Record>& target, ReadRow readRow) {
    // Tested before parsing so that a missing resource gives false instead of a JSON fault. A text
    // of blanks is not empty and goes on to the parser.
    if (text.empty()) return false;
    // Owns the tree that rows refers to, so it has to live until the loop ends.
    JsonValue root = ParseText(text);
    const JsonValue& rows = RequireArray(root);
    // The target is not cleared first and nothing is rolled back, so parsing the same rows twice
    // into one table throws at the first repeated index. An empty array adds nothing and still
    // gives true.
    for (size_t i = 0; i < rows.Count(); ++i) {
        // The record is complete before AddRow sees it, so a row that lacks a member leaves no
        // half-filled entry.
        AddRow(target, readRow(RequireObject(rows[i], i)));
    }
    return true;
}

// Runs readRow on the first element of a first-row table, when there is one.
template <typename ReadRow>
bool ParseFirstRow(const std::string& text, ReadRow readRow) {
    if (text.empty()) return false;
    JsonValue root = ParseText(text);
    const JsonValue& rows = RequireArray(root);
    // Later elements are not looked at, not even for their kind.
    if (rows.Count() > 0) readRow(RequireObject(rows[0], 0));
    return true;
}

// Index, grade and name, read first in every attribute table; tables differ in the member that holds
// the name.
template <typename Record>
Record ReadAttributeRow(const JsonValue& row, std::string_view nameMember = "name") {
    // Fills only the three shared members; the caller sets the rest. Record appears only in the
    // return type, so each call must name it explicitly.
    Record record;
    record._index = Int(row, "index");
    record._grade = Int(row, "grade");
    record._name = Text(row, nameMember);
    return record;
}

// The colour tables differ only in the member that names a row.
template <typename Record>
Record ReadColorRow(const JsonValue& row, std::string_view nameMember) {
    Record record = ReadAttributeRow<Record>(row, nameMember);
    // An empty colour text has a single piece and gives 0, 0, 0 without a fault, while "10,x,30"
    // throws and the row is not added.
    DataParser::ParseColorText(Text(row, "color"), record._red, record._green, record._blue);
    return record;
}

}  // namespace

// Example: " 255, 128,0" is trimmed and split into "255", " 128" and "0", giving 255, 128, 0. The
// channels are not limited to 0 to 255, so 300 is stored as 300.
void DataParser::ParseColorText(std::string_view text, int32_t& red, int32_t& green, int32_t& blue) {
    text = DecimalParser::Trim(text);
    std::string_view pieces[3];
    size_t found = 0;
    size_t start = 0;
    // Stops at the third piece or the last comma, whichever comes first: "1,2,3,4" yields "1",
    // "2", "3". After "1,2," start equals the length, which find and substr accept, so the third
    // piece is empty but still counted.
    while (found < 3) {
        size_t comma = text.find(',', start);
        pieces[found++] =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Decided on the count alone, before a piece is read as a number, so "x,y" gives 0, 0, 0 and
    // does not throw.
    if (found < 3) {
        red = green = blue = 0;
        return;
    }
    // Channels are written in order, so a fault in the third piece leaves red and green already
    // changed.
    int32_t* channels[3] = {&red, &green, &blue};
    for (size_t i = 0; i < 3; ++i) {
        if (!DecimalParser::TryParseInt32(pieces[i], *channels[i])) {
            throw ContentFormatError("the colour piece \"" + std::string(pieces[i]) + "\" is not an integer");
        }
    }
}

bool DataParser::ParsingCatAttrFur(const std::string& text, IndexedTable<CatAttrFur>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        CatAttrFur record = ReadAttributeRow<CatAttrFur>(row);
        record._modeling = Text(row, "modeling");
        return record;
    });
}

bool DataParser::ParsingCatAttrBaseColor(const std::string& text, IndexedTable<CatAttrBaseColor>& target) {
    return ParseList(text, target,
                     [](const JsonValue& row) { return ReadColorRow<CatAttrBaseColor>(row, "name"); });
}

bool DataParser::ParsingCatAttrPattern(const std::string& text, IndexedTable<CatAttrPattern>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        CatAttrPattern record = ReadAttributeRow<CatAttrPattern>(row);
        record._image = Text(row, "image");
        return record;
    });
}

bool DataParser::ParsingCatAttrPatternColor(const std::string& text,
                                            IndexedTable<CatAttrPatternColor>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        // This table names its rows under "category2", so a member called "name" would be ignored.
        return ReadColorRow<CatAttrPatternColor>(row, "category2");
    });
}

bool DataParser::ParsingCatAttrEyeColor(const std::string& text, IndexedTable<CatAttrEyeColor>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        CatAttrEyeColor record = ReadAttributeRow<CatAttrEyeColor>(row);
        // Eye colours carry an image instead of colour channels, hence the plain attribute reader
        // and not ReadColorRow.
        record._image = Text(row, "image");
        return record;
    });
}

bool DataParser::ParsingCatAttrAccessory(const std::string& text, IndexedTable<CatAttrAccessory>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        CatAttrAccessory record = ReadAttributeRow<CatAttrAccessory>(row);
        record._modeling = Text(row, "modeling");
        record._image = Text(row, "image");
        return record;
    });
}

bool DataParser::ParsingCatAttrPersonality(const std::string& text,
                                           IndexedTable<CatAttrPersonality>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        CatAttrPersonality record = ReadAttributeRow<CatAttrPersonality>(row);
        record._sound = Text(row, "sound");
        return record;
    });
}

bool DataParser::ParsingCatAttrGrade(const std::string& text, IndexedTable<CatAttrGrade>& target) {
    return ParseList(text, target,
                     [](const JsonValue& row) { return ReadAttributeRow<CatAttrGrade>(row, "grade_name"); });
}

// Pattern, eye colours and personality are kept as bare numbers; nothing here checks that the
// other tables have rows for them.
bool DataParser::ParsingCatPurebred(const std::string& text, IndexedTable<CatPurebred>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        CatPurebred record;
        record._index = Int(row, "index");
        record._grade = Int(row, "grade");
        record._count = Int(row, "count");
        record._pattern = Int(row, "pattern");
        record._eyeColorL = Int(row, "eye_color_l");
        record._eyeColorR = Int(row, "eye_color_r");
        record._personality = Int(row, "personality");
        record._name = Text(row, "name");
        return record;
    });
}

// The bounds are stored as read. Neither their order nor an overlap between steps is checked.
bool DataParser::ParsingSatietyStep(const std::string& text, IndexedTable<SatietyStep>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        SatietyStep record;
        record._index = Int(row, "index");
        record._time_min = Int(row, "time_min");
        record._time_max = Int(row, "time_max");
        record._hungry = Bool(row, "hungry");
        return record;
    });
}

bool DataParser::ParsingSatietyTime(const std::string& text, int32_t& satietyTime) {
    // Capturing by reference is sound because the lambda runs before ParseFirstRow returns.
    return ParseFirstRow(text, [&](const JsonValue& row) { satietyTime = Int(row, "satiety_time_sec"); });
}

bool DataParser::ParsingShopLuckyBox(const std::string& text, IndexedTable<ShopLuckyBox>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        ShopLuckyBox record;
        record._index = Int(row, "index");
        record._name = Text(row, "name");
        record._buyValue = Int(row, "buy_value");
        record._timerCatBoxMinute = Int(row, "timer_cat_box_minute");
        return record;
    });
}

bool DataParser::ParsingShopGemInfo(const std::string& text, IndexedTable<ShopGem>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        ShopGem record;
        record._index = Int(row, "index");
        // The price is read as text, so one written as a bare JSON number counts as a type error.
        record._price = Text(row, "price");
        record._productId = Text(row, "product_id");
        record._gemAmount = Int(row, "gem_amount");
        record._uiImage = Text(row, "ui_image");
        record._name = Text(row, "name");
        return record;
    });
}

bool DataParser::ParsingShopCommission(const std::string& text, int32_t& breedFee, int32_t& breedPercent,
                                       int32_t& petShopFee, int32_t& petShopPercent) {
    // Writes straight into the caller's values, member by member. If "petshop_registration_fee" is
    // missing, both breed values have already been replaced when the exception leaves.
    return ParseFirstRow(text, [&](const JsonValue& row) {
        breedFee = Int(row, "breed_registration_fee");
        breedPercent = Int(row, "breed_commission_percent");
        petShopFee = Int(row, "petshop_registration_fee");
        petShopPercent = Int(row, "petshop_commission_percent");
    });
}

bool DataParser::ParsingBreedCooldown(const std::string& text, IndexedTable<BreedCooldown>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        BreedCooldown record;
        record._index = Int(row, "index");
        record._name = Text(row, "cooldown_name");
        record._time = Int(row, "cooldown_time_sec");
        return record;
    });
}

bool DataParser::ParsingBreedCooldownReduce(const std::string& text, int32_t& reduceSec,
                                            int32_t& reduceValue) {
    // The growth table uses the same two member names, so a text passed to the wrong one of these
    // parsers would load without a fault.
    return ParseFirstRow(text, [&](const JsonValue& row) {
        reduceSec = Int(row, "reduce_time_sec");
        reduceValue = Int(row, "reduce_time_value");
    });
}

bool DataParser::ParsingCatFeed(const std::string& text, int32_t& satietyValue, int32_t& feedBuyValue) {
    return ParseFirstRow(text, [&](const JsonValue& row) {
        satietyValue = Int(row, "satiety_value");
        feedBuyValue = Int(row, "feed_buy_value");
    });
}

bool DataParser::ParsingGrowthReduce(const std::string& text, int32_t& reduceSec, int32_t& reduceValue) {
    return ParseFirstRow(text, [&](const JsonValue& row) {
        reduceSec = Int(row, "reduce_time_sec");
        reduceValue = Int(row, "reduce_time_value");
    });
}

bool DataParser::ParsingAccessory(const std::string& text, IndexedTable<Accessory>& target) {
    return ParseList(text, target, [](const JsonValue& row) {
        Accessory record;
        // Uniqueness applies to this row index only; two rows may repeat the same acc_index and
        // fer_index pair.
        record._index = Int(row, "index");
        record._accIndex = Int(row, "acc_index");
        record._ferIindex = Int(row, "fer_index");
        record._modeling = Text(row, "modeling");
        record._image = Text(row, "image");
        record._bone = Text(row, "bone");
        record._posX = Float(row, "position_x");
        record._posY = Float(row, "position_y");
        record._posZ = Float(row, "position_z");
        record._rotateX = Float(row, "rotation_x");
        record._rotateY = Float(row, "rotation_y");
        record._rotateZ = Float(row, "rotation_z");
        return record;
    });
}

bool DataParser::ParsingProhibitWord(const std::string& text, std::vector<std::string>& target) {
    if (text.empty()) return false;
    JsonValue root = ParseText(text);
    if (!root.IsObject()) throw ContentFormatError("the word table is not a JSON object");
    const JsonValue* title = root.Find("title");
    // An absent list counts as an empty one, but a "title" of another kind is a shape fault.
    if (title == nullptr) return true;
    if (!title->IsArray()) throw ContentFormatError("the member \"title\" is not a JSON array");
    // Words are appended in file order to whatever the list already holds, with no check for
    // duplicates, so a second run adds them all again.
    for (const JsonValue& word : title->Elements()) {
        // A word written as a number still blocks that number; it never becomes "", which would
        // match every text.
        target.push_back(word.IsString() ? word.AsString() : word.ToJson());
    }
    return true;
}

bool DataParser::ParsingDefaultCat(const std::string& text, DefaultCat& target) {
    // Overwrites the given cat in place, so an empty array keeps its earlier values and a missing
    // member leaves it partly updated.
    return ParseFirstRow(text, [&](const JsonValue& row) {
        target._index = Int(row, "index");
        target._gen = Int(row, "gen");
        target._fur = Int(row, "fur");
        target._base_color = Int(row, "base_color");
        target._pattern = Int(row, "pattern");
        target._eye_color_l = Int(row, "eye_color_l");
        target._eye_color_r = Int(row, "eye_color_r");
        target._personality = Int(row, "personality");
    });
}

}  // namespace Pawmark::Resource
