/*
 * Builds controllers from JSON and looks up their states and parameters by name or hash. Loading
 * runs from the resource loader through FromText to FromJson, which reads parameters, then states,
 * then transitions, because each step turns names into indices of lists read before it. A faulty
 * item is logged and then dropped or given a fallback, while an unreadable document or one without
 * a usable state gives null. Entries are appended and not removed or reordered during the load, so
 * the stored indices stay valid.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/animation/AnimatorHash.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"

namespace Engine {

namespace {

bool IsNumber(const JsonValue& v) {
    // A number may be held in any of three kinds, so a threshold written 1 must pass as well as
    // 1.5.
    return v.IsInt() || v.IsLong() || v.IsDouble();
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The parameter is unsigned because std::tolower is undefined for negative values, which bytes
    // beyond ASCII become where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Reads the whole controller, logging every item it has to drop.
class ControllerReader {
public:
    explicit ControllerReader(std::string where) : _where(std::move(where)) {}

    // The prefix tells which source a message is about, as one reader serves one document.
    void Problem(const std::string& what) { Debug::LogError(_where + ": " + what); }

    // An optional number member: its value, the fallback when absent, the fallback and a log line
    // when it has another kind or is not finite.
    float Number(const JsonValue& node, std::string_view key, float fallback, const std::string& item) {
        // Relies on a missing key giving a None value, which separates an absent member, silently
        // defaulted, from a wrong one, which is logged.
        const JsonValue& v = node[key];
        if (v.IsNone()) return fallback;
        if (!IsNumber(v) || !std::isfinite(v.AsDouble())) {
            Problem(item + ": \"" + std::string(key) + "\" must be a number");
            return fallback;
        }
        return static_cast<float>(v.AsDouble());
    }
    bool Boolean(const JsonValue& node, std::string_view key, bool fallback, const std::string& item) {
        const JsonValue& v = node[key];
        if (v.IsNone()) return fallback;
        if (!v.IsBoolean()) {
            Problem(item + ": \"" + std::string(key) + "\" must be true or false");
            return fallback;
        }
        return v.AsBool();
    }
    // An absent member and one of the wrong kind both come back empty; only the second is logged.
    std::string Text(const JsonValue& node, std::string_view key, const std::string& item) {
        const JsonValue& v = node[key];
        if (v.IsNone()) return {};
        if (!v.IsString()) {
            Problem(item + ": \"" + std::string(key) + "\" must be a text");
            return {};
        }
        return v.AsString();
    }

    // Appends the usable parameters in file order. The position in `out` is the index that
    // conditions and speedParameter store later.
    void ReadParameters(const JsonValue& list, std::vector<AnimatorParameter>& out) {
        if (list.IsNone()) return;
        if (!list.IsArray()) {
            Problem("\"parameters\" must be a list");
            return;
        }
        for (size_t i = 0; i < list.Count(); ++i) {
            const JsonValue& p = list[i];
            std::string item = "parameter " + std::to_string(i);
            if (!p.IsObject() || !p["name"].IsString() || p["name"].AsString().empty()) {
                Problem(item + ": needs a \"name\"");
                continue;
            }
            AnimatorParameter param;
            param.name = p["name"].AsString();
            item = "parameter \"" + param.name + "\"";
            // Case is ignored. A missing type arrives as an empty text and ends in the last
            // branch, so the type is mandatory.
            std::string type = Lower(Text(p, "type", item));
            if (type == "float")
                param.type = AnimatorParameterType::Float;
            else if (type == "int" || type == "integer")
                param.type = AnimatorParameterType::Int;
            else if (type == "bool" || type == "boolean")
                param.type = AnimatorParameterType::Bool;
            else if (type == "trigger")
                param.type = AnimatorParameterType::Trigger;
            else {
                Problem(item + ": \"type\" must be trigger, int, bool or float");
                continue;
            }
            // Names must be unique because lookups by name stop at the first match and would not
            // reach a second one.
            if (std::any_of(out.begin(), out.end(),
                            [&](const AnimatorParameter& o) { return o.name == param.name; })) {
                Problem(item + ": named twice (the later one is dropped)");
                continue;
            }
            switch (param.type) {
                case AnimatorParameterType::Float:
                    param.defaultFloat = Number(p, "default", 0.0f, item);
                    break;
                case AnimatorParameterType::Int:
                    // The clamp keeps the cast within the range of int: 5e9 becomes 2e9. The cast
                    // cuts fractions off, so 2.9 gives 2.
                    param.defaultInt =
                        static_cast<int>(std::clamp(Number(p, "default", 0.0f, item), -2.0e9f, 2.0e9f));
                    break;
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger:
                    param.defaultBool = Boolean(p, "default", false, item);
                    break;
            }
            out.push_back(std::move(param));
        }
    }

    // Reads a transition list once every state is known.
    void ReadTransitions(const JsonValue& list, const std::string& from, bool anyState,
                         const AnimatorController& c, const std::vector<AnimatorParameter>& params,
                         std::vector<AnimatorTransition>& out) {
        // An absent list is legal and means no transitions.
        if (list.IsNone()) return;
        if (!list.IsArray()) {
            Problem(from + ": transitions must be a list");
            return;
        }
        for (size_t i = 0; i < list.Count(); ++i) {
            const JsonValue& t = list[i];
            std::string item = from + " transition " + std::to_string(i);
            if (!t.IsObject()) {
                Problem(item + ": must be an object");
                continue;
            }
            AnimatorTransition tr;
            std::string to = Text(t, "to", item);
            // A missing "to" is looked up as an empty name, which no state can have, so it is
            // dropped like an unknown one.
            tr.destination = c.FindState(to);
            if (tr.destination < 0) {
                Problem(item + ": no state \"" + to + "\" to go to (dropped)");
                continue;
            }
            item += " to \"" + to + "\"";
            tr.hasExitTime = Boolean(t, "hasExitTime", false, item);
            // Negative times are raised to 0. The default of 1 lets a transition with an exit time
            // leave at the end of the first play.
            tr.exitTime = std::max(0.0f, Number(t, "exitTime", 1.0f, item));
            tr.duration = std::max(0.0f, Number(t, "duration", 0.0f, item));
            tr.offset = Number(t, "offset", 0.0f, item);
            // Read for any-state transitions alone, since the animator does not consult the flag
            // for a state's own.
            if (anyState) tr.canTransitionToSelf = Boolean(t, "canTransitionToSelf", false, item);
            bool conditionsOk = ReadConditions(t["conditions"], item, params, tr.conditions);
            if (!conditionsOk) continue;
            // With nothing to wait for, it would fire on the first frame it is tested.
            if (tr.conditions.empty() && !tr.hasExitTime) {
                Problem(item + ": has neither a condition nor an exit time (dropped)");
                continue;
            }
            out.push_back(std::move(tr));
        }
    }

    // False when the transition must go: a condition it cannot test would make it fire wrongly.
    bool ReadConditions(const JsonValue& list, const std::string& item,
                        const std::vector<AnimatorParameter>& params, std::vector<AnimatorCondition>& out) {
        // No list is a success with no conditions; the caller then insists on an exit time.
        if (list.IsNone()) return true;
        if (!list.IsArray()) {
            Problem(item + ": \"conditions\" must be a list (dropped)");
            return false;
        }
        for (size_t i = 0; i < list.Count(); ++i) {
            const JsonValue& c = list[i];
            std::string what = item + " condition " + std::to_string(i);
            // An entry that is not an object gets an empty name, which matches no parameter, so
            // the check below rejects it too.
            std::string name = c.IsObject() ? Text(c, "parameter", what) : std::string();
            auto it = std::find_if(params.begin(), params.end(),
                                   [&](const AnimatorParameter& p) { return p.name == name; });
            if (it == params.end()) {
                Problem(what + ": no parameter \"" + name + "\" (transition dropped)");
                return false;
            }
            AnimatorCondition cond;
            cond.parameter = static_cast<int>(it - params.begin());
            std::string mode = Lower(Text(c, "mode", what));
            // The mode may be left out, which suits bools and triggers.
            if (mode.empty() || mode == "if")
                cond.mode = AnimatorConditionMode::If;
            else if (mode == "ifnot")
                cond.mode = AnimatorConditionMode::IfNot;
            else if (mode == "greater")
                cond.mode = AnimatorConditionMode::Greater;
            else if (mode == "less")
                cond.mode = AnimatorConditionMode::Less;
            else if (mode == "equals")
                cond.mode = AnimatorConditionMode::Equals;
            else if (mode == "notequal")
                cond.mode = AnimatorConditionMode::NotEqual;
            else {
                Problem(what + ": unknown mode \"" + mode + "\" (transition dropped)");
                return false;
            }
            bool comparison =
                cond.mode != AnimatorConditionMode::If && cond.mode != AnimatorConditionMode::IfNot;
            bool numeric = it->type == AnimatorParameterType::Int || it->type == AnimatorParameterType::Float;
            // Comparisons need an int or float, If takes a bool or trigger, and IfNot a bool
            // alone. An int condition without a mode counts as If, does not fit, and drops its
            // transition.
            bool fits = comparison ? numeric
                                   : (it->type == AnimatorParameterType::Bool ||
                                      (it->type == AnimatorParameterType::Trigger &&
                                       cond.mode == AnimatorConditionMode::If));
            if (!fits) {
                Problem(what + ": mode \"" + mode + "\" does not fit parameter \"" + name +
                        "\" (transition dropped)");
                return false;
            }
            // A comparison without a threshold compares with 0.
            if (comparison) cond.threshold = Number(c, "threshold", 0.0f, what);
            out.push_back(cond);
        }
        return true;
    }

private:
    std::string _where;
};

}  // namespace

// Returns the position in the state list, the form in which transitions and the animator refer to
// states, or -1 when the name is unknown.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Compares the hashes stored at load. Should two names share a hash, the earlier state is
// returned.
int AnimatorController::FindStateByHash(int nameHash) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameterByHash(int nameHash) const {
    // The hashes run parallel to _parameters, so a position found here is also the parameter's
    // index.
    for (size_t i = 0; i < _parameterHashes.size(); ++i)
        if (_parameterHashes[i] == nameHash) return static_cast<int>(i);
    return -1;
}

// Returns null when the root is not an object, "states" is not a list or no state survives. Other
// problems are logged through the reader and leave a usable controller.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const JsonValue& json,
                                                                 const std::string& where) {
    ControllerReader reader(where);
    if (!json.IsObject()) {
        reader.Problem("an animator controller must be a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->_name = reader.Text(json, "name", "controller");
    reader.ReadParameters(json["parameters"], c->_parameters);
    // Filled once the parameter list is final, which keeps both lists equal in length and order.
    for (const AnimatorParameter& p : c->_parameters) c->_parameterHashes.push_back(AnimatorHash(p.name));

    const JsonValue& states = json["states"];
    if (!states.IsArray()) {
        reader.Problem("\"states\" must be a list");
        return nullptr;
    }
    // States first (so transitions may lead to later ones), then every transition list.
    std::vector<const JsonValue*> sources;
    for (size_t i = 0; i < states.Count(); ++i) {
        const JsonValue& s = states[i];
        std::string item = "state " + std::to_string(i);
        if (!s.IsObject() || !s["name"].IsString() || s["name"].AsString().empty()) {
            reader.Problem(item + ": needs a \"name\" (dropped)");
            continue;
        }
        AnimatorState state;
        state.name = s["name"].AsString();
        item = "state \"" + state.name + "\"";
        // Checked against the states kept so far, so the first of a name wins and every transition
        // to that name has one meaning.
        if (c->FindState(state.name) >= 0) {
            reader.Problem(item + ": named twice (the later one is dropped)");
            continue;
        }
        state.nameHash = AnimatorHash(state.name);
        state.clip = reader.Text(s, "clip", item);
        state.clipSource = reader.Text(s, "clipSource", item);
        if (!state.clipSource.empty() && !Resources::IsSafePath(state.clipSource)) {
            reader.Problem(item + ": \"clipSource\" is not a resource path");
            // With the source cleared, the animator looks the clip up in its model's library
            // instead.
            state.clipSource.clear();
        }
        state.speed = reader.Number(s, "speed", 1.0f, item);
        std::string speedParameter = reader.Text(s, "speedParameter", item);
        if (!speedParameter.empty()) {
            state.speedParameter = c->FindParameter(speedParameter);
            // The test for -1 must come first, because the type test uses the value as an index.
            if (state.speedParameter < 0 ||
                c->_parameters[state.speedParameter].type != AnimatorParameterType::Float) {
                reader.Problem(item + ": \"speedParameter\" must name a float parameter");
                state.speedParameter = -1;
            }
        }
        // Three outcomes are possible: true, false or unset. Left unset, the clip's own loop flag
        // decides during play.
        if (s["loop"].IsBoolean())
            state.loop = s["loop"].AsBool();
        else if (!s["loop"].IsNone())
            reader.Problem(item + ": \"loop\" must be true or false");
        state.cycleOffset = reader.Number(s, "cycleOffset", 0.0f, item);
        c->_states.push_back(std::move(state));
        // Grows only with the states that are kept, so sources[i] is the JSON of _states[i]: if
        // the second of three entries is dropped, _states[1] pairs with the third. The pointers
        // refer into `json`, which is not changed here.
        sources.push_back(&s);
    }
    if (c->_states.empty()) {
        reader.Problem("no states");
        return nullptr;
    }
    for (size_t i = 0; i < c->_states.size(); ++i) {
        std::vector<AnimatorTransition> list;
        // The sources index is used instead of the position in "states", which shifts as soon as
        // an entry has been dropped.
        reader.ReadTransitions((*sources[i])["transitions"], "state \"" + c->_states[i].name + "\"", false,
                               *c, c->_parameters, list);
        c->_states[i].transitions = std::move(list);
    }
    reader.ReadTransitions(json["anyStateTransitions"], "any state", true, *c, c->_parameters,
                           c->_anyStateTransitions);

    std::string defaultState = reader.Text(json, "defaultState", "controller");
    // When the member is absent, _defaultState keeps its initial value and nothing is logged.
    if (!defaultState.empty()) {
        c->_defaultState = c->FindState(defaultState);
        if (c->_defaultState < 0) {
            reader.Problem("no default state \"" + defaultState + "\" (the first state is used)");
            // Index 0 exists, since an empty state list has already returned null.
            c->_defaultState = 0;
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(std::string_view text,
                                                                 const std::string& where) {
    auto parsed = JsonValue::Parse(text);
    if (!parsed) {
        Debug::LogError(where + ": an animator controller must be JSON");
        return nullptr;
    }
    return FromJson(*parsed, where);
}

// Registers the loader for files with this ending. `file` is what gets opened; `path` serves as
// the label in log messages, both here and in the reader.
void AnimatorController::RegisterResourceLoader() {
    Resources::RegisterLoader<AnimatorController>(
        {".controller.json"},
        [](const std::string& file, const std::string& path) -> std::shared_ptr<AnimatorController> {
            auto text = Files::ReadAll(file);
            if (!text) {
                Debug::LogError(path + ": the animator controller cannot be read");
                return nullptr;
            }
            return FromText(*text, path);
        });
}

}  // namespace Engine
