/*
 * Checks how table texts are loaded and how far a bad text reaches. A missing or empty text logs
 * one line and the load goes on; a member of the wrong JSON type logs a line and takes its default
 * while its row stays; a text without the table's shape makes the parser throw, and LoadResource
 * then logs the fault, returns false and leaves the later tables unread. Most tests edit the
 * minimal set, load it while a LogCapture lives, and compare the result, the log and the tables. A
 * few call DataParser directly to see its return value or exception.
 */
#include <gtest/gtest.h>

#include "game/resource/ContentFormatError.h"
#include "game/resource/DataParser.h"
#include "tests/game/resource/ContentTestSupport.h"

namespace Pawmark::Resource {
namespace {

using Testing::LogCapture;
using Testing::MinimalTables;
using Testing::ProviderOf;

// The baseline for the tests below: the unedited set logs nothing, so a line logged after an edit
// comes from that edit.
TEST(ContentLoading, MinimalTablesLoadWithoutAnyLogLine) {
    LogCapture log;
    ContentTables tables;
    EXPECT_TRUE(tables.LoadResource(ProviderOf(MinimalTables())));
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(tables.GetCatAttrFurDic().Count(), 2u);
    EXPECT_EQ(tables.SatietyTime(), 3600);
    EXPECT_EQ(tables.PetshopCommissionPercent(), 5);
    EXPECT_EQ(tables.GrowthSecPerValue(), 10);
    EXPECT_EQ(tables.GetDefaultCat()._fur, 1);
    EXPECT_EQ(tables.GetProhibitWordList().size(), 2u);
}

// Every table, when missing or empty, logs its own line and the load goes on with the next table.
TEST(ContentLoading, MissingOrEmptyTableLogsItsPathAndLoadingContinues) {
    for (const char* path : ContentTables::TablePaths()) {
        for (bool empty : {false, true}) {
            // A new copy for each pass, so that one table at a time is missing or empty.
            auto files = MinimalTables();
            if (empty) {
                files[path] = "";
            } else {
                files.erase(path);
            }
            LogCapture log;
            ContentTables tables;
            EXPECT_TRUE(tables.LoadResource(ProviderOf(files))) << path;
            // Asserted because the next line reads element 0. Exactly one line also shows that the
            // gap sets off no further complaints from other tables.
            ASSERT_EQ(log.Lines().size(), 1u) << path;
            EXPECT_EQ(log.Lines()[0], std::string("Parsing Error ") + path);
            // The last table is still read after any missing one (and the first before it).
            if (std::string(path) != "Contents/cat_defaultcat") {
                EXPECT_EQ(tables.GetDefaultCat()._fur, 1) << path;
            }
            if (std::string(path) != "Contents/cattributes_fur") {
                EXPECT_EQ(tables.GetCatAttrFurName(2), "긴 털") << path;
            }
        }
    }
}

TEST(ContentLoading, MissingTablesLeaveTheirValuesAtZero) {
    auto files = MinimalTables();
    files.erase("Contents/shop_commission");
    files.erase("Contents/cat_defaultcat");
    files.erase("Contents/cattributes_eye_color");
    LogCapture log;
    ContentTables tables;
    tables.LoadResource(ProviderOf(files));
    EXPECT_EQ(tables.BreedRegistrationFee(), 0);
    EXPECT_EQ(tables.PetshopCommissionPercent(), 0);
    // This holds because the object is new. ClearResource leaves an earlier starter cat in place,
    // as a test below shows.
    EXPECT_EQ(tables.GetDefaultCat(), DefaultCat{});
    EXPECT_TRUE(tables.GetCatAttrEyeColorDic().Empty());
    EXPECT_TRUE(log.Contains("Parsing Error Contents/cat_defaultcat"));
}

// A table text with one member of the wrong JSON type, and the complete log line it has to cause.
struct WrongTypeCase {
    const char* path;
    const char* text;
    const char* logLine;
};

TEST(ContentLoading, WrongMemberTypeGivesTheDefaultLogsAndKeepsTheRow) {
    // Values are not converted between types: "3" is no int, 1200 is no string and 1 is no bool.
    // 4294967296 is 2^32, a whole number that does not fit int32_t, and it counts as a type error
    // instead of being cut to 0.
    const WrongTypeCase cases[] = {
        {"Contents/cattributes_fur", R"([{"index":1,"grade":"3","name":"짧은 털","modeling":"Cat_Fur_01"}])",
         "JSON Type Error As Int"},
        {"Contents/cattributes_fur", R"([{"index":1,"grade":1,"name":7,"modeling":"Cat_Fur_01"}])",
         "JSON Type Error As String"},
        {"Contents/shop_geminfo",
         R"([{"index":1,"price":1200,"product_id":"p","gem_amount":100,"ui_image":"i","name":"n"}])",
         "JSON Type Error As String"},
        {"Contents/cat_satietystep", R"([{"index":1,"time_min":1,"time_max":8,"hungry":1}])",
         "JSON Type Error As Bool"},
        {"Contents/accessory_info",
         R"([{"index":1,"acc_index":1,"fer_index":1,"modeling":"m","image":"i","bone":"b",
                                        "position_x":"0.5","position_y":0,"position_z":0,"rotation_x":0,
                                        "rotation_y":0,"rotation_z":0}])",
         "JSON Type Error As Float"},
        {"Contents/cattributes_grade", R"([{"index":1,"grade":4294967296,"grade_name":"일반"}])",
         "JSON Type Error As Int"},
    };
    for (const WrongTypeCase& c : cases) {
        auto files = MinimalTables();
        files[c.path] = c.text;
        LogCapture log;
        ContentTables tables;
        EXPECT_TRUE(tables.LoadResource(ProviderOf(files))) << c.text;
        EXPECT_TRUE(log.Contains(c.logLine)) << c.text;
        // "Parsing Error" is the line for a missing or empty table, so its absence shows that the
        // table was accepted.
        EXPECT_FALSE(log.ContainsPart("Parsing Error")) << c.text;
    }

    // Three tables with one bad member each in a single load. The bad member falls to "", 0 or 0.0
    // and its neighbours keep their written values.
    auto files = MinimalTables();
    files["Contents/shop_geminfo"] =
        R"([{"index":1,"price":1200,"product_id":"pawmark.gem.100","gem_amount":100,"ui_image":"i","name":"n"}])";
    files["Contents/cattributes_fur"] =
        R"([{"index":1,"grade":"3","name":"짧은 털","modeling":"Cat_Fur_01"}])";
    files["Contents/accessory_info"] = R"([{"index":1,"acc_index":1,"fer_index":1,"modeling":"m","image":"i",
        "bone":"b","position_x":"0.5","position_y":2,"position_z":0.25,"rotation_x":0,"rotation_y":0,"rotation_z":0}])";
    LogCapture log;
    ContentTables tables;
    tables.LoadResource(ProviderOf(files));
    // The result of Find is dereferenced without a check, so this line also depends on the row
    // having been kept.
    EXPECT_EQ(tables.GetShopGemInfoDic().Find(1)->_price, "");
    EXPECT_EQ(tables.GetShopGemPoductId(1), "pawmark.gem.100");
    EXPECT_EQ(tables.GetCatAttrFurGrade(1), 0);
    EXPECT_EQ(tables.GetCatAttrFurName(1), "짧은 털");
    Accessory placement;
    ASSERT_TRUE(tables.FindAccessoryInfo(1, 1, placement));
    EXPECT_EQ(placement._posX, 0.0f);
    EXPECT_EQ(placement._posY, 2.0f);  // an integer is a valid float
    EXPECT_EQ(placement._posZ, 0.25f);
}

// A colour text and the three channels it gives, before they are narrowed to eight bits.
struct ColorCase {
    const char* text;
    int32_t red, green, blue;
};

TEST(ContentLoading, ColorTexts) {
    // Fewer than three pieces give black, so "12,34" is 0,0,0 and not 12,34,0. Blanks and tabs
    // around a piece are ignored and a plus sign is accepted. 300 passes unchanged, since the cut
    // to eight bits belongs to the colour lookup.
    const ColorCase
        cases[] =
            {
                {" 255,128,0 ", 255, 128, 0}, {"12,34", 0, 0, 0},
                {" 1,2,3,4", 1, 2, 3},        {"", 0, 0, 0},
                {" -1 , +2 ,3\t", -1, 2, 3},  {"300,20,20", 300, 20, 20},
                {"1,2,3,x", 1, 2, 3},  // pieces after the third are not read at all
            };
    for (const ColorCase& c : cases) {
        // -7 is no expected result, so a channel the parser leaves unwritten shows up. Even "" and
        // "12,34" have to write zeros.
        int32_t r = -7, g = -7, b = -7;
        DataParser::ParseColorText(c.text, r, g, b);
        EXPECT_EQ(r, c.red) << c.text;
        EXPECT_EQ(g, c.green) << c.text;
        EXPECT_EQ(b, c.blue) << c.text;
    }
    // These have three pieces, but one of them is not a whole number that fits int32_t. "1,2,"
    // ends in an empty third piece and throws, while "12,34" above has two pieces and gives black.
    for (const char* bad : {"1,x,3", "1,,3", "1.5,2,3", "99999999999,0,0", "1,2,"}) {
        int32_t r = 0, g = 0, b = 0;
        EXPECT_THROW(DataParser::ParseColorText(bad, r, g, b), ContentFormatError) << bad;
    }
}

TEST(ContentLoading, ColorMemberThatIsNotTextIsBlackWithATypeError) {
    auto files = MinimalTables();
    // An array of channels is not read as a colour. The member is treated as a string of the wrong
    // type, and the rest of the row, such as its name, is still read.
    files["Contents/cattributes_base_color"] =
        R"([{"index":1,"grade":1,"name":"흰색","color":[255,255,255]}])";
    LogCapture log;
    ContentTables tables;
    EXPECT_TRUE(tables.LoadResource(ProviderOf(files)));
    EXPECT_TRUE(log.Contains("JSON Type Error As String"));
    EXPECT_EQ(tables.GetCatAttrBaseColorColor(1), (ContentColor{0, 0, 0, 255}));
    EXPECT_EQ(tables.GetCatAttrBaseColorName(1), "흰색");
}

TEST(ContentLoading, EmptyFirstRowTablesChangeNothing) {
    auto files = MinimalTables();
    // "[]" is a valid table without rows. Unlike an empty text it logs nothing, and the values
    // simply stay as they were.
    files["Contents/cat_satietytime"] = "[]";
    files["Contents/shop_commission"] = "[]";
    LogCapture log;
    ContentTables tables;
    EXPECT_TRUE(tables.LoadResource(ProviderOf(files)));
    EXPECT_TRUE(log.Lines().empty());
    // An interval of zero is therefore a possible state after a successful load, and the satiety
    // calculation has to cope with it rather than divide by it.
    EXPECT_EQ(tables.SatietyTime(), 0);
    EXPECT_EQ(tables.BreedRegistrationFee(), 0);
    // No satiety loss while SatietyTime is 0.
    EXPECT_EQ(tables.CalculateCurrentSatiety(20, 1'000'000), 20);
}

TEST(ContentLoading, StarterCatSurvivesAClearAndAReloadWithoutARow) {
    LogCapture log;
    ContentTables tables;
    tables.LoadResource(ProviderOf(MinimalTables()));
    // Clearing resets the satiety time and empties the fur table, but leaves the starter cat
    // alone.
    tables.ClearResource();
    EXPECT_EQ(tables.GetDefaultCat()._fur, 1);
    EXPECT_EQ(tables.SatietyTime(), 0);
    EXPECT_TRUE(tables.GetCatAttrFurDic().Empty());

    auto files = MinimalTables();
    // No row means nothing to overwrite the starter cat with, so fur 1 from the first load is
    // still there.
    files["Contents/cat_defaultcat"] = "[]";
    EXPECT_TRUE(tables.LoadResource(ProviderOf(files)));
    EXPECT_EQ(tables.GetDefaultCat()._fur, 1);
    files["Contents/cat_defaultcat"] = R"([{"index":1,"gen":3,"fur":2,"base_color":1,"pattern":1,
        "eye_color_l":1,"eye_color_r":1,"personality":1},{"index":2,"gen":9,"fur":9,"base_color":9,"pattern":9,
        "eye_color_l":9,"eye_color_r":9,"personality":9}])";
    tables.LoadResource(ProviderOf(files));
    EXPECT_EQ(tables.GetDefaultCat()._gen, 3);  // only the first row counts
    EXPECT_EQ(tables.GetDefaultCat()._fur, 2);
}

TEST(ContentLoading, ProhibitWordsWithoutTitleLoadAsAnEmptyListSilently) {
    auto files = MinimalTables();
    // Valid JSON whose list has another name. This counts as no words, while a first-row table
    // that lacks a member ends the load.
    files["Contents/prohibit_word_info"] = R"({"words":["ADMIN"]})";
    LogCapture log;
    ContentTables tables;
    EXPECT_TRUE(tables.LoadResource(ProviderOf(files)));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(tables.GetProhibitWordList().empty());
    EXPECT_FALSE(tables.IsContainProhibitWord("ADMIN"));
    EXPECT_EQ(tables.GetDefaultCat()._fur, 1);
}

TEST(ContentLoading, ProhibitWordWrittenAsNumberBlocksThatNumberOnly) {
    std::vector<std::string> words;
    // A number in this list is turned into text and kept. In the row tables a number in place of a
    // string logs a type error and gives "".
    EXPECT_TRUE(DataParser::ParsingProhibitWord(R"({"title":["ADMIN",1004]})", words));
    // Asserted because the next line reads element 1.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], "1004");
}

struct FaultCase {
    const char* path;
    const char* text;
    size_t rowsKept;  // rows of the failing table added before the fault
};

// A table that cannot be read as its table ends the whole load: earlier tables stay filled, the
// failing one keeps what it added before the fault, every later one stays empty.
TEST(ContentLoading, UnreadableTableEndsTheLoad) {
    // In order: a second row without "category2", JSON that breaks off, a repeated index, a row
    // that is a bare number, a colour piece that is not a number, an object in place of the array,
    // and blanks, which are not the same as an empty text. Broken JSON keeps no row, not even the
    // complete first one, because the whole text is parsed before rows are added. The other array
    // cases keep the good row that precedes the fault.
    const FaultCase cases[] = {
        {"Contents/cattributes_pattern_color",
         R"([{"index":1,"grade":1,"category2":"검정","color":"1,2,3"},{"index":2,"grade":1,"name":"크림","color":"1,2,3"}])",
         1},
        {"Contents/cattributes_pattern_color", R"([{"index":1,"grade":1,"category2":"검정","color":"1,2"},)",
         0},
        {"Contents/cattributes_pattern_color",
         R"([{"index":1,"grade":1,"category2":"검정","color":"1,2,3"},{"index":1,"grade":1,"category2":"흰색","color":"1,2,3"}])",
         1},
        {"Contents/cattributes_pattern_color",
         R"([{"index":1,"grade":1,"category2":"검정","color":"1,2,3"}, 5])", 1},
        {"Contents/cattributes_pattern_color",
         R"([{"index":1,"grade":1,"category2":"검정","color":"1,2,3"},{"index":2,"grade":1,"category2":"크림","color":"a,2,3"}])",
         1},
        {"Contents/cattributes_pattern_color", R"({"index":1})", 0},
        {"Contents/cattributes_pattern_color", "   ", 0},
    };
    for (const FaultCase& c : cases) {
        auto files = MinimalTables();
        files[c.path] = c.text;
        LogCapture log;
        // A new object for each case, so that empty later tables mean they were not filled by this
        // load.
        ContentTables tables;
        EXPECT_FALSE(tables.LoadResource(ProviderOf(files))) << c.text;
        EXPECT_TRUE(log.ContainsPart("Contents/cattributes_pattern_color")) << c.text;
        EXPECT_FALSE(log.ContainsPart("Parsing Error")) << c.text;
        // Patterns are read just before pattern colours, so their one row is present. Eye colours
        // come next and must be empty.
        EXPECT_EQ(tables.GetCatAttrPatternDic().Count(), 1u) << c.text;
        EXPECT_EQ(tables.GetCatAttrPatternColorDic().Count(), c.rowsKept) << c.text;
        EXPECT_TRUE(tables.GetCatAttrEyeColorDic().Empty()) << c.text;
        EXPECT_EQ(tables.SatietyTime(), 0) << c.text;
        EXPECT_TRUE(tables.GetProhibitWordList().empty()) << c.text;
        EXPECT_EQ(tables.GetDefaultCat(), DefaultCat{}) << c.text;
    }
}

TEST(ContentLoading, FirstRowTableWithoutItsMemberEndsTheLoad) {
    auto files = MinimalTables();
    // "petshop_registration_fee" is left out, although the member that follows it is present.
    files["Contents/shop_commission"] = R"([{"breed_registration_fee":50,"breed_commission_percent":10,
        "petshop_commission_percent":5}])";
    LogCapture log;
    ContentTables tables;
    EXPECT_FALSE(tables.LoadResource(ProviderOf(files)));
    EXPECT_EQ(tables.BreedRegistrationFee(), 50);  // read before the fault
    // The text gives 5 here, yet the value stays 0: members are read in turn, and the missing fee
    // throws before this one is reached.
    EXPECT_EQ(tables.PetshopCommissionPercent(), 0);
    EXPECT_TRUE(tables.GetBreedCooldownDic().Empty());
    EXPECT_TRUE(log.ContainsPart("petshop_registration_fee"));
}

TEST(ContentLoading, ParserGivesFalseOnlyForEmptyText) {
    IndexedTable<CatAttrFur> furs;
    EXPECT_FALSE(DataParser::ParsingCatAttrFur("", furs));
    EXPECT_TRUE(DataParser::ParsingCatAttrFur("[]", furs));
    // 42 is a marker: neither an empty text nor an empty array may write to the output.
    int32_t value = 42;
    EXPECT_FALSE(DataParser::ParsingSatietyTime("", value));
    EXPECT_TRUE(DataParser::ParsingSatietyTime("[]", value));
    EXPECT_EQ(value, 42);
    // A row has to be an object. The bare number 7 throws instead of giving false, which is kept
    // for empty text.
    EXPECT_THROW(DataParser::ParsingSatietyTime("[7]", value), ContentFormatError);
}

}  // namespace
}  // namespace Pawmark::Resource
