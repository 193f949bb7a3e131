/*
 * Times creating a popup's object tree from a template and destroying it again. The template is
 * built once from JSON, partly through JsonValue calls and partly from parsed text, and each
 * iteration then instantiates it, destroys the root and steps the world. The label component has
 * to be registered before instantiation, since the template refers to it by its type name.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/JsonValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace {

class BenchLabel : public Engine::Component {
public:
    // The names given here are the keys used under "fields" in the template's JSON, so renaming
    // one means changing MakePopup too.
    static void RegisterMembers(Engine::TypeInfo<BenchLabel>& t) {
        t.Field("text", &BenchLabel::text)
            .Field("color", &BenchLabel::color)
            .Field("target", &BenchLabel::target);
    }
    std::string text;
    Engine::Color color;
    Engine::GameObject* target = nullptr;
};

// A popup-sized template: a frame with `rows` rows of three labelled cells, each label pointing at
// its row.
std::shared_ptr<Engine::Template> MakePopup(int rows) {
    Engine::JsonValue rowsJson = Engine::JsonValue::MakeArray();
    for (int r = 0; r < rows; ++r) {
        Engine::JsonValue cells = Engine::JsonValue::MakeArray();
        for (int c = 0; c < 3; ++c) {
            // The raw strings are cut where the numbers go in. For column 0 of row 2 the result
            // names the object Cell0 and sets its target to the path Frame/Row2.
            auto text = Engine::JsonValue::Parse(
                R"({"name": "Cell)" + std::to_string(c) +
                R"(", "components": [{"type": "BenchLabel", "fields": {"text": "Nabi",
                                                 "color": [1, 0.5, 0.5, 1], "target": "Frame/Row)" +
                std::to_string(r) + R"("}}]})");
            cells.Add(*text);
        }
        Engine::JsonValue row = Engine::JsonValue::MakeObject();
        row.Set("name", "Row" + std::to_string(r));
        row.Set("children", std::move(cells));
        rowsJson.Add(std::move(row));
    }
    Engine::JsonValue frame = Engine::JsonValue::MakeObject();
    frame.Set("name", "Frame");
    frame.Set("children", std::move(rowsJson));
    Engine::JsonValue root = Engine::JsonValue::MakeObject();
    root.Set("name", "Popup");
    Engine::JsonValue children = Engine::JsonValue::MakeArray();
    children.Add(std::move(frame));
    root.Set("children", std::move(children));
    return Engine::Template::FromJson(std::move(root), "Bench/Popup");
}

void BM_InstantiateTemplate(benchmark::State& state) {
    Engine::World::Reset();
    Engine::RegisterComponent<BenchLabel>();
    auto popup = MakePopup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Engine::GameObject* root = popup->Instantiate();
        benchmark::DoNotOptimize(root);
        Engine::GameObject::Destroy(root);
        // The step after Destroy is inside the timed loop, so the figure includes a world step for
        // each popup.
        Engine::World::Step(0.016f);
    }
    // Counts objects, not popups: each row is one object plus three cells, and the frame and root
    // add two, so 10 rows make 42.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (state.range(0) * 4 + 2));
    Engine::World::Reset();
}
BENCHMARK(BM_InstantiateTemplate)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
