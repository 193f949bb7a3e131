/*
 * Supplies table texts to the content tests in the form LoadResource takes: a function from a path
 * to an optional text, where nullopt means a missing table. One provider answers from a map,
 * usually the minimal set with some entries edited, and the other reads JSON files from disk.
 * Tests assert many of the minimal values directly, so an edit to that set has to be carried into
 * their expectations.
 */
#pragma once

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/resource/ContentTables.h"
#include "tests/game/resource/LogCapture.h"
#include "tests/support/TestPaths.h"

namespace Pawmark::Resource::Testing {

using Pawmark::Testing::LogCapture;

// A small but complete set of the twenty-one tables, one or two rows each, that tests change one
// table at a time.
inline std::map<std::string, std::string> MinimalTables() {
    // The keys are the paths the loader asks for, without the ".json" ending. References stay
    // inside the set: the purebred, the starter cat and the accessory placement point to index 1,
    // which the tables they refer to contain. The satiety rows 1-8, 9-16 and 17-24 meet without a
    // gap. The prohibited words are an object with a "title" list, while the other tables are
    // arrays of rows, even those that hold a single row of settings.
    return {
        {"Contents/cattributes_fur", R"([{"index":1,"grade":1,"name":"짧은 털","modeling":"Cat_Fur_01"},
                                        {"index":2,"grade":2,"name":"긴 털","modeling":"Cat_Fur_02"}])"},
        {"Contents/cattributes_base_color", R"([{"index":1,"grade":1,"name":"흰색","color":"250,250,247"}])"},
        {"Contents/cattributes_pattern", R"([{"index":1,"grade":1,"name":"줄무늬","image":"pattern_01"}])"},
        {"Contents/cattributes_pattern_color",
         R"([{"index":1,"grade":1,"category2":"검정","color":"30,28,32"},
                                                  {"index":2,"grade":2,"category2":"크림","color":"240,222,186"}])"},
        {"Contents/cattributes_eye_color", R"([{"index":1,"grade":1,"name":"갈색","image":"eye_01"}])"},
        {"Contents/cattributes_accessory",
         R"([{"index":1,"grade":1,"name":"리본","modeling":"acc_01","image":"acc_01"}])"},
        {"Contents/cattributes_personality",
         R"([{"index":1,"grade":1,"name":"온순한","sound":"ef_0101.mp3"}])"},
        {"Contents/cattributes_grade", R"([{"index":1,"grade":1,"grade_name":"일반"}])"},
        {"Contents/cat_purebred", R"([{"index":1,"grade":5,"count":20,"pattern":1,"eye_color_l":1,
                                       "eye_color_r":1,"personality":1,"name":"샴"}])"},
        {"Contents/cat_satietystep", R"([{"index":1,"time_min":1,"time_max":8,"hungry":true},
                                         {"index":2,"time_min":9,"time_max":16,"hungry":false},
                                         {"index":3,"time_min":17,"time_max":24,"hungry":false}])"},
        {"Contents/cat_satietytime", R"([{"satiety_time_sec":3600}])"},
        {"Contents/shop_luckybox",
         R"([{"index":1,"name":"고급 고양이 상자","buy_value":300,"timer_cat_box_minute":0},
                                       {"index":2,"name":"무료 고양이 상자","buy_value":0,"timer_cat_box_minute":240}])"},
        {"Contents/shop_geminfo",
         R"([{"index":1,"price":"₩1,200","product_id":"pawmark.gem.100","gem_amount":100,
                                       "ui_image":"Icn_Gem_01","name":"보석 100개"}])"},
        {"Contents/shop_commission", R"([{"breed_registration_fee":50,"breed_commission_percent":10,
                                          "petshop_registration_fee":30,"petshop_commission_percent":5}])"},
        {"Contents/breed_cooldown", R"([{"index":1,"cooldown_name":"번개","cooldown_time_sec":60},
                                        {"index":2,"cooldown_name":"보통","cooldown_time_sec":7200}])"},
        {"Contents/breed_cooldown_reduce", R"([{"reduce_time_sec":1800,"reduce_time_value":5}])"},
        {"Contents/cat_feed", R"([{"satiety_value":8,"feed_buy_value":10}])"},
        {"Contents/kitten_growth_reduce", R"([{"reduce_time_sec":600,"reduce_time_value":10}])"},
        {"Contents/accessory_info",
         R"([{"index":1,"acc_index":1,"fer_index":1,"modeling":"acc_01","image":"acc_01",
                                         "bone":"Bip01 HeadNub","position_x":0,"position_y":0.02,"position_z":0.03,
                                         "rotation_x":0,"rotation_y":0,"rotation_z":15.5}])"},
        {"Contents/prohibit_word_info", R"({"title":["ADMIN","GAMEMASTER"]})"},
        {"Contents/cat_defaultcat", R"([{"index":1,"gen":0,"fur":1,"base_color":1,"pattern":1,
                                        "eye_color_l":1,"eye_color_r":1,"personality":1}])"},
    };
}

// The lambda keeps its own copy of the map, so it outlives the caller's map, and later edits to
// that map need a new provider. An entry with empty text gives an empty string, not nullopt; the
// loader sees both cases.
inline ContentTables::TextProvider ProviderOf(const std::map<std::string, std::string>& tables) {
    return [tables](const std::string& path) -> std::optional<std::string> {
        auto found = tables.find(path);
        if (found == tables.end()) return std::nullopt;
        return found->second;
    };
}

// The shipped tables, read straight from the resource folder.
inline ContentTables::TextProvider ShippedTables() {
    // The root is looked up once, when the provider is made, and copied into the lambda.
    std::string base = PawmarkTest::TestPaths::ResourceRoot();
    return [base](const std::string& path) -> std::optional<std::string> {
        // "Contents/cat_feed" opens base/Contents/cat_feed.json. Binary mode hands the bytes to
        // the parser without translating line endings.
        std::ifstream file(base + "/" + path + ".json", std::ios::binary);
        // A file that cannot be opened counts as a missing table, the same answer the map provider
        // gives for an absent key.
        if (!file) return std::nullopt;
        std::ostringstream text;
        // An empty file inserts nothing and sets the stream's fail bit, but str() still gives an
        // empty string, so it is reported as empty and not as missing.
        text << file.rdbuf();
        return text.str();
    };
}

}  // namespace Pawmark::Resource::Testing
