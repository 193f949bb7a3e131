#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "engine/base/JsonValue.h"

namespace Pawmark::GameData {
class OwnedCat;
class PlayerState;
}  // namespace Pawmark::GameData

namespace PawmarkBot {

// Writes the bot's events as JSON lines, one compact object per line with its kind in "event",
// flushed at once so that a driving process sees each event as it happens.
class BotReport {
public:
    explicit BotReport(std::ostream& out) : _out(out) {}

    // Writes {"event": kind, ...members of fields}.
    void Emit(const std::string& kind, const Engine::JsonValue& fields = Engine::JsonValue::MakeObject());

    // Lets a test or a caller see every event as it is written.
    void SetListener(std::function<void(const Engine::JsonValue&)> listener) {
        _listener = std::move(listener);
    }

    // The player state as the screens would show it: name, gems, snacks, the free box, own cats, both
    // markets, both mail lists, the near-relation list and the pedigree view. satietyTime is the
    // content table's seconds per satiety point (for the current satiety of each cat).
    static Engine::JsonValue StateJson(const Pawmark::GameData::PlayerState& state, int satietyTime);
    static Engine::JsonValue CatJson(const Pawmark::GameData::OwnedCat& cat, int satietyTime);

private:
    std::ostream& _out;
    std::function<void(const Engine::JsonValue&)> _listener;
};

}  // namespace PawmarkBot
