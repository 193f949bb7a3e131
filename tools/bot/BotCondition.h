#pragma once

#include <optional>
#include <string>
#include <vector>

namespace PawmarkBot {

// What a condition can ask of the running game. The bot answers from the live player state; tests
// answer from a table.
class BotFacts {
public:
    virtual ~BotFacts() = default;
    // A counted value by name ("gem", "cats", ...); nothing for a name the bot does not count.
    virtual std::optional<long long> Number(const std::string& name) const = 0;
    virtual std::string SceneName() const = 0;
    // A cat word (a serial or a name such as "newest") as a serial; nothing when it names no cat.
    virtual std::optional<long long> ResolveCat(const std::string& word) const = 0;
    virtual bool OwnsCat(long long serial) const = 0;
    virtual bool ErrorShown(long long code) const = 0;
    virtual bool HasReceivedMailOfType(long long type) const = 0;
};

// A condition of wait_until and expect:
//   NAME OP NUMBER    gem >= 300, cats == 2, received > 0 (OP one of == != < <= > >=)
//   scene NAME        the active scene
//   idle              no request holds the spinner
//   has_cat CAT, no_cat CAT, error CODE (an error popup with that code was
//                     shown, or an own transaction was refused with it), mail_type TYPE
class BotCondition {
public:
    // The counted names a NAME OP NUMBER condition may use.
    static const std::vector<std::string>& NumberNames();

    // Nothing, with a message, for words that are not a condition.
    static std::optional<BotCondition> Parse(const std::vector<std::string>& words, std::string& error);

    bool Holds(const BotFacts& facts) const;
    const std::string& Text() const { return _text; }

private:
    enum class Kind { Compare, Scene, Idle, HasCat, NoCat, Error, MailType };
    Kind _kind = Kind::Idle;
    std::string _name;
    std::string _op;
    std::string _word;
    long long _value = 0;
    std::string _text;
};

}  // namespace PawmarkBot
