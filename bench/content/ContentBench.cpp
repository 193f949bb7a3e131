// Loading the shipped content tables, and the attribute lookups that drawing and listing cats make.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/Debug.h"
#include "game/resource/ContentTables.h"

namespace {

using Pawmark::Resource::Accessory;
using Pawmark::Resource::ContentTables;

std::string ResourceRoot() {
    const char* root = std::getenv("PAWMARK_RESOURCE_ROOT");
    return root != nullptr ? root : PAWMARK_BENCH_RESOURCE_ROOT;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(ResourceRoot() + "/" + path + ".json", std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The table texts held in memory, so that the parse is measured apart from the disk.
const std::map<std::string, std::string>& TableTexts() {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> result;
        for (const char* path : ContentTables::TablePaths()) result[path] = ReadFile(path).value_or("");
        return result;
    }();
    return texts;
}

void BM_LoadAllTablesFromMemory(benchmark::State& state) {
    const auto& texts = TableTexts();
    ContentTables::TextProvider provider = [&texts](const std::string& path) -> std::optional<std::string> {
        return texts.at(path);
    };
    ContentTables tables;
    for (auto _ : state) {
        bool loaded = tables.LoadResource(provider);
        benchmark::DoNotOptimize(loaded);
    }
    if (tables.GetCatAttrFurDic().Empty()) state.SkipWithError("the shipped tables did not load");
}
BENCHMARK(BM_LoadAllTablesFromMemory);

void BM_LoadAllTablesFromDisk(benchmark::State& state) {
    ContentTables tables;
    for (auto _ : state) {
        bool loaded = tables.LoadResource(ReadFile);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadAllTablesFromDisk);

// One million lookups per iteration across the attribute tables, the way a screen of cats reads
// names, grades, images, colours and placements; a share of them miss.
void BM_MillionAttributeLookups(benchmark::State& state) {
    ContentTables tables;
    tables.LoadResource(ReadFile);
    if (tables.GetCatAttrFurDic().Empty()) {
        state.SkipWithError("the shipped tables did not load");
        return;
    }
    constexpr int kLookups = 1'000'000;
    for (auto _ : state) {
        int64_t sum = 0;
        size_t length = 0;
        Accessory placement;
        for (int i = 0; i < kLookups; i += 8) {
            const int32_t index = i % 14;  // indexes 0 and above the row counts miss
            sum += tables.GetCatAttrFurGrade(index);
            length += tables.GetCatAttrPatternImage(index).size();
            sum += tables.GetCatAttrBaseColorColor(index).r;
            sum += tables.GetCatAttrPatternColorColor(index).g;
            length += tables.GetCatAttrEyeImage(index).size();
            length += tables.GetCatAttrPersonalitySound(index).size();
            sum += tables.FindAccessoryInfo(index, index % 5, placement) ? 1 : 0;
            sum += tables.FindSatietyStepIndex(index * 2);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_MillionAttributeLookups)->Unit(benchmark::kMillisecond);

}  // namespace
