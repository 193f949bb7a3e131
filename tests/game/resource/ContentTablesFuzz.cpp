// libFuzzer target: any text handed to the table parsers, as any of the twenty-one tables, must load,
// fail as a missing table or end the load with a logged fault, and never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Debug.h"
#include "game/resource/ContentTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetQuiet(true);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    // The first byte picks the table that reads the rest; every other table is missing.
    const size_t table = data[0] % Pawmark::Resource::ContentTables::kTableCount;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = Pawmark::Resource::ContentTables::TablePaths()[table];
    Pawmark::Resource::ContentTables tables;
    tables.LoadResource([&](const std::string& requested) -> std::optional<std::string> {
        if (requested == path) return text;
        return std::nullopt;
    });
    // Exercise the lookups on whatever was loaded.
    Pawmark::Resource::Accessory placement;
    for (int32_t index = -1; index < 4; ++index) {
        (void)tables.GetCatAttrBaseColorColor(index);
        (void)tables.FindAccessoryInfo(index, index, placement);
        (void)tables.FindSatietyStepIndex(index * 8);
        (void)tables.GetNextBreedCooldownIndex(index);
        (void)tables.GetBreedCooldownReducePrice(index * 1000);
    }
    (void)tables.IsContainProhibitWord(text);
    return 0;
}
