/*
 * Turns the words of a script condition into a BotCondition and later tests it against the game's
 * facts. Parse picks the form by word count and first word, and checks names, operators and
 * numbers there, so that Holds can rely on them. Holds asks a BotFacts for the current values at
 * each call and stores nothing, so one parsed condition can be tested frame after frame.
 */
#include "tools/bot/BotCondition.h"

#include <algorithm>

#include "tools/bot/BotScript.h"

namespace PawmarkBot {

// Parse accepts just these names in a comparison. A name added here needs an answer in
// BotFacts::Number too, or its condition parses and then does not hold.
const std::vector<std::string>& BotCondition::NumberNames() {
    static const std::vector<std::string> names = {
        "gem",          "snack",    "cats",    "kittens",        "shop_my",          "shop_user",
        "breed_market", "received", "sent",    "near",           "pedigree_parents", "pedigree_children",
        "spinner",      "errors",   "notices", "free_box_remain"};
    return names;
}

namespace {
// An operator that matches none of the tests is taken as >=, so callers must have passed it
// through IsOperator first.
bool Compare(long long left, const std::string& op, long long right) {
    if (op == "==") return left == right;
    if (op == "!=") return left != right;
    if (op == "<") return left < right;
    if (op == "<=") return left <= right;
    if (op == ">") return left > right;
    return left >= right;
}

bool IsOperator(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}
}  // namespace

std::optional<BotCondition> BotCondition::Parse(const std::vector<std::string>& words, std::string& error) {
    BotCondition condition;
    // The text is joined before any check, because the last error message quotes it.
    for (const std::string& word : words) condition._text += (condition._text.empty() ? "" : " ") + word;
    if (words.empty()) {
        error = "empty condition";
        return std::nullopt;
    }
    const std::string& head = words[0];
    if (words.size() == 1 && head == "idle") {
        condition._kind = Kind::Idle;
        return condition;
    }
    if (words.size() == 2 && head == "scene") {
        condition._kind = Kind::Scene;
        condition._word = words[1];
        return condition;
    }
    if (words.size() == 2 && (head == "has_cat" || head == "no_cat")) {
        condition._kind = head == "has_cat" ? Kind::HasCat : Kind::NoCat;
        condition._word = words[1];
        return condition;
    }
    if (words.size() == 2 && (head == "error" || head == "mail_type")) {
        const std::optional<long long> value = BotScript::ParseInteger(words[1]);
        if (!value) {
            error = head + " needs a number";
            return std::nullopt;
        }
        condition._kind = head == "error" ? Kind::Error : Kind::MailType;
        condition._value = *value;
        return condition;
    }
    // For gem >= 300 this stores the name gem, the operator >= and the value 300. With two words,
    // as in gem 300, no form fits and the message at the end is used.
    if (words.size() == 3) {
        const auto& names = NumberNames();
        if (std::find(names.begin(), names.end(), head) == names.end()) {
            error = "unknown value \"" + head + "\"";
            return std::nullopt;
        }
        if (!IsOperator(words[1])) {
            error = "unknown comparison \"" + words[1] + "\"";
            return std::nullopt;
        }
        const std::optional<long long> value = BotScript::ParseInteger(words[2]);
        if (!value) {
            error = "\"" + words[2] + "\" is not a number";
            return std::nullopt;
        }
        condition._kind = Kind::Compare;
        condition._name = head;
        condition._op = words[1];
        condition._value = *value;
        return condition;
    }
    error = "not a condition: " + condition._text;
    return std::nullopt;
}

bool BotCondition::Holds(const BotFacts& facts) const {
    switch (_kind) {
        case Kind::Compare: {
            const std::optional<long long> value = facts.Number(_name);
            // Without a value the condition is false whatever the operator, so even != does not
            // hold then.
            return value && Compare(*value, _op, _value);
        }
        case Kind::Scene:
            return facts.SceneName() == _word;
        case Kind::Idle: {
            const std::optional<long long> keys = facts.Number("spinner");
            return keys && *keys == 0;
        }
        case Kind::HasCat: {
            const std::optional<long long> serial = facts.ResolveCat(_word);
            return serial && facts.OwnsCat(*serial);
        }
        case Kind::NoCat: {
            const std::optional<long long> serial = facts.ResolveCat(_word);
            // The exact opposite of HasCat: a word that resolves to no cat, such as newest for a
            // player without cats, also satisfies it.
            return !serial || !facts.OwnsCat(*serial);
        }
        case Kind::Error:
            return facts.ErrorShown(_value);
        case Kind::MailType:
            return facts.HasReceivedMailOfType(_value);
    }
    return false;
}

}  // namespace PawmarkBot
