/*
 * Loads the economy tables from JSON files under the Contents folder into lists, a map and single
 * numbers that the rules then look up. Load reads the tables one by one and goes on past a bad
 * one: it is logged and leaves its lists empty or its numbers at 0. Row order is kept, which
 * matters because the box rules take the first box row as the paid one.
 */
#include "server/rules/ContentEconomy.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"

namespace PawmarkServer {
namespace {

// Only an array or an object counts as a table; a file with a bare number or broken JSON is logged
// just like a missing one.
std::optional<Engine::JsonValue> ReadTable(const std::string& root, const std::string& name) {
    const std::string path = root + "/Contents/" + name + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Engine::Debug::LogError("Parsing Error Contents/" + name);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = Engine::JsonValue::Parse(text.str());
    if (!parsed || !(parsed->IsArray() || parsed->IsObject())) {
        Engine::Debug::LogError("Parsing Error Contents/" + name);
        return std::nullopt;
    }
    return parsed;
}

// A value that is not an integer, such as a text or 1.5, reads as 0, so one bad member doesn't
// stop the load.
int64_t Int(const Engine::JsonValue& row, const char* name) {
    const auto& value = row[name];
    return (value.IsInt() || value.IsLong()) ? value.AsLong() : 0;
}

// Negative numbers become 0, since casting -1 would give the highest unsigned price.
uint64_t UInt(const Engine::JsonValue& row, const char* name) {
    const int64_t value = Int(row, name);
    return value < 0 ? 0 : static_cast<uint64_t>(value);
}

// An empty result is allowed: CatFactory then draws 0 for the slots of that table.
std::vector<int32_t> Indexes(const std::string& root, const std::string& name) {
    std::vector<int32_t> indexes;
    if (const auto table = ReadTable(root, name); table && table->IsArray()) {
        for (const auto& row : table->Elements()) indexes.push_back(static_cast<int32_t>(Int(row, "index")));
    }
    return indexes;
}

// The first row of a first-row table, or a None value.
Engine::JsonValue FirstRow(const std::string& root, const std::string& name) {
    const auto table = ReadTable(root, name);
    if (!table || !table->IsArray() || table->Count() == 0) return {};
    // The typed size_t picks access by position; a plain 0 could also be taken as a null name.
    return (*table)[size_t{0}];
}

}  // namespace

ContentEconomy ContentEconomy::Load(const std::string& root) {
    ContentEconomy economy;
    economy._fur = Indexes(root, "cattributes_fur");
    economy._baseColor = Indexes(root, "cattributes_base_color");
    economy._pattern = Indexes(root, "cattributes_pattern");
    economy._patternColor = Indexes(root, "cattributes_pattern_color");
    economy._eye = Indexes(root, "cattributes_eye_color");
    economy._accessory = Indexes(root, "cattributes_accessory");
    economy._personality = Indexes(root, "cattributes_personality");
    if (const auto table = ReadTable(root, "cat_purebred"); table && table->IsArray()) {
        for (const auto& row : table->Elements()) {
            PurebredRow purebred;
            purebred.index = static_cast<int32_t>(Int(row, "index"));
            purebred.count = static_cast<int32_t>(Int(row, "count"));
            purebred.pattern = static_cast<int32_t>(Int(row, "pattern"));
            purebred.eyeColorL = static_cast<int32_t>(Int(row, "eye_color_l"));
            purebred.eyeColorR = static_cast<int32_t>(Int(row, "eye_color_r"));
            purebred.personality = static_cast<int32_t>(Int(row, "personality"));
            economy._purebreds.push_back(purebred);
        }
    }
    // Without this row the step is 0, and CurrentSatiety then takes nothing off.
    economy._satietyTime = static_cast<int32_t>(Int(FirstRow(root, "cat_satietytime"), "satiety_time_sec"));
    if (const auto table = ReadTable(root, "shop_luckybox"); table && table->IsArray()) {
        for (const auto& row : table->Elements()) {
            economy._boxes.push_back({static_cast<int32_t>(Int(row, "index")), UInt(row, "buy_value"),
                                      static_cast<int32_t>(Int(row, "timer_cat_box_minute"))});
        }
    }
    if (const auto table = ReadTable(root, "shop_geminfo"); table && table->IsArray()) {
        for (const auto& row : table->Elements()) {
            economy._gems.push_back({static_cast<int32_t>(Int(row, "index")), row["product_id"].AsString(),
                                     UInt(row, "gem_amount")});
        }
    }
    const auto commission = FirstRow(root, "shop_commission");
    economy._breedRegistrationFee = UInt(commission, "breed_registration_fee");
    // Capped at 100 so that a commission can't exceed the price: a row with 250 counts as 100.
    economy._breedCommissionPercent =
        static_cast<uint32_t>(std::min<uint64_t>(100, UInt(commission, "breed_commission_percent")));
    economy._petshopRegistrationFee = UInt(commission, "petshop_registration_fee");
    economy._petshopCommissionPercent =
        static_cast<uint32_t>(std::min<uint64_t>(100, UInt(commission, "petshop_commission_percent")));
    if (const auto table = ReadTable(root, "breed_cooldown"); table && table->IsArray()) {
        for (const auto& row : table->Elements()) {
            // Keyed by the row's own index, so a repeated index keeps its last time. The breeding
            // rules count rows upward from 1, so the table must be numbered that way without gaps.
            economy._breedCooldown[static_cast<int32_t>(Int(row, "index"))] = Int(row, "cooldown_time_sec");
        }
    }
    const auto breedReduce = FirstRow(root, "breed_cooldown_reduce");
    // These two are the step length and the gems per step for WaitPrice: 60 and 5 would charge 5
    // gems for each started minute.
    economy._breedCooldownSec = Int(breedReduce, "reduce_time_sec");
    economy._breedCooldownSecPerValue = UInt(breedReduce, "reduce_time_value");
    const auto feed = FirstRow(root, "cat_feed");
    economy._catFeedSatiety = static_cast<int32_t>(Int(feed, "satiety_value"));
    economy._catFeedBuyValue = UInt(feed, "feed_buy_value");
    const auto growthReduce = FirstRow(root, "kitten_growth_reduce");
    economy._growthSec = Int(growthReduce, "reduce_time_sec");
    economy._growthSecPerValue = UInt(growthReduce, "reduce_time_value");
    return economy;
}

// A row that isn't in the table means a wait of 0 seconds.
int64_t ContentEconomy::BreedCooldownTime(int32_t row) const {
    const auto found = _breedCooldown.find(row);
    return found == _breedCooldown.end() ? 0 : found->second;
}

std::optional<BoxRow> ContentEconomy::Box(int32_t index) const {
    for (const auto& box : _boxes) {
        if (box.index == index) return box;
    }
    return std::nullopt;
}

std::optional<GemProduct> ContentEconomy::GemProductById(const std::string& productId) const {
    // An empty id is refused first, so it can't match a row whose product id is empty too. With
    // repeated ids the first row wins.
    if (productId.empty()) return std::nullopt;
    for (const auto& gem : _gems) {
        if (gem.productId == productId) return gem;
    }
    return std::nullopt;
}

}  // namespace PawmarkServer
