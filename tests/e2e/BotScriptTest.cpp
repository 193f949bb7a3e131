/*
 * Checks the text side of the bot: script lines become commands, words become numbers or
 * conditions, and a stream becomes a queue of lines. Conditions are parsed first and evaluated
 * later against a BotFacts object, which lets a table of fixed values stand in for a running game.
 * Parsing reports problems through an error string, whereas evaluating a well-formed condition
 * simply gives true or false.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/bot/BotCondition.h"
#include "tools/bot/BotLineSource.h"
#include "tools/bot/BotScript.h"

namespace PawmarkBot {
namespace {

TEST(BotScriptTest, LinesParseIntoCommandsOrClearErrors) {
    struct Case {
        std::string line;
        std::string name;  // "" for an error, "-" for a line without a command
        std::vector<std::string> args;
    };
    // Quotes keep "bo b" together as one argument, and everything from # on is dropped. The
    // failing lines cover an unknown command, too few and too many arguments, and a quote that is
    // never closed.
    const std::vector<Case> cases = {
        {"feed 12", "feed", {"12"}},
        {"  sell adult 100 3   # offer it", "sell", {"adult", "100", "3"}},
        {"gift \"bo b\"", "gift", {"bo b"}},
        {"wait_until gem >= 300 timeout 5", "wait_until", {"gem", ">=", "300", "timeout", "5"}},
        {"login", "login", {}},
        {"", "-", {}},
        {"   # only a comment", "-", {}},
        {"fly away", "", {}},
        {"feed", "", {}},
        {"feed 1 2", "", {}},
        {"gift \"unclosed", "", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<BotCommand> command = BotScript::ParseLine(c.line, 7, error);
        // An empty result means there is nothing to run, as with a blank line or a comment. A bad
        // line still gives a command, with an empty name and the reason in error, so callers must
        // check the name before running it.
        if (c.name == "-") {
            EXPECT_FALSE(command.has_value()) << c.line;
            continue;
        }
        ASSERT_TRUE(command.has_value()) << c.line;
        EXPECT_EQ(command->name, c.name) << c.line;
        // The line number is kept for bad lines too, so an error can be traced to its place in the
        // script.
        EXPECT_EQ(command->line, 7u);
        if (c.name.empty()) {
            EXPECT_FALSE(error.empty()) << c.line;
        } else {
            EXPECT_TRUE(error.empty()) << c.line << ": " << error;
            EXPECT_EQ(command->args, c.args) << c.line;
        }
    }
    std::string error;
    // The stored text is the line without its outer spaces and comment. It is also kept when
    // parsing fails, as the next check shows.
    EXPECT_EQ(BotScript::ParseLine("  sell adult 100 3   # offer it", 1, error)->text, "sell adult 100 3");
    EXPECT_NE(BotScript::ParseLine("feed", 1, error)->text, "");
    EXPECT_NE(error.find("feed CAT"), std::string::npos) << "the usage is shown: " << error;
}

TEST(BotScriptTest, NumbersAreWholeWordsInRange) {
    EXPECT_EQ(BotScript::ParseInteger("42"), 42);
    EXPECT_EQ(BotScript::ParseInteger("-3"), -3);
    EXPECT_EQ(BotScript::ParseInteger("+5"), 5);
    // The whole word must be a number, so trailing letters, a fraction and even a leading space
    // are refused. The long value has 20 digits, while the largest 64-bit signed integer has 19,
    // so it must be rejected rather than wrapped or clamped.
    for (const char* bad : {"", "4x", "x4", "1.5", "99999999999999999999", " 4"}) {
        EXPECT_FALSE(BotScript::ParseInteger(bad).has_value()) << bad;
    }
    EXPECT_EQ(BotScript::ParseSeconds("0.5"), 0.5);
    EXPECT_EQ(BotScript::ParseSeconds("3"), 3.0);
    // "nan" and "inf" are listed because the standard floating-point parsers accept them, yet
    // neither is a usable duration. Negative times and unit suffixes are refused as well.
    for (const char* bad : {"", "-1", "abc", "2s", "nan", "inf"}) {
        EXPECT_FALSE(BotScript::ParseSeconds(bad).has_value()) << bad;
    }
}

// Answers conditions from fixed values.
class TableFacts : public BotFacts {
public:
    std::map<std::string, long long> numbers;
    std::string scene = "MainScene";
    std::set<long long> cats;
    std::set<long long> errors;
    std::set<long long> mailTypes;
    std::map<std::string, long long> catNames;

    // An unknown name gives no value rather than 0. Otherwise "snack >= 0" would hold for
    // something the table does not contain.
    std::optional<long long> Number(const std::string& name) const override {
        auto found = numbers.find(name);
        return found == numbers.end() ? std::nullopt : std::optional<long long>(found->second);
    }
    std::string SceneName() const override { return scene; }
    std::optional<long long> ResolveCat(const std::string& word) const override {
        // A number is taken as the serial itself without asking whether such a cat is owned; that
        // is left to OwnsCat. Other words are looked up as names, so "newest" becomes 5 and
        // "kitten" gives nothing.
        if (auto number = BotScript::ParseInteger(word)) return number;
        auto found = catNames.find(word);
        return found == catNames.end() ? std::nullopt : std::optional<long long>(found->second);
    }
    bool OwnsCat(long long serial) const override { return cats.count(serial) > 0; }
    bool ErrorShown(long long code) const override { return errors.count(code) > 0; }
    bool HasReceivedMailOfType(long long type) const override { return mailTypes.count(type) > 0; }
};

bool Holds(const std::string& text, const BotFacts& facts) {
    std::vector<std::string> words;
    // EXPECT is used here because the ASSERT macros return without a value and cannot stand in a
    // function that returns bool. A condition that fails to parse is reported and then counts as
    // false.
    EXPECT_TRUE(BotScript::SplitWords(text, words));
    std::string error;
    const std::optional<BotCondition> condition = BotCondition::Parse(words, error);
    EXPECT_TRUE(condition.has_value()) << text << ": " << error;
    return condition && condition->Holds(facts);
}

TEST(BotConditionTest, ConditionsReadTheGameThroughItsFacts) {
    TableFacts facts;
    facts.numbers = {{"gem", 300}, {"cats", 2}, {"spinner", 0}, {"received", 1}};
    facts.cats = {0, 5};
    facts.errors = {12};
    facts.mailTypes = {3};
    facts.catNames = {{"newest", 5}};
    // With gem at exactly 300, the comparisons sit on the boundary: >= holds and > does not. An
    // unresolved cat counts as not owned, so "no_cat kitten" is true and "has_cat kitten" is
    // false. "has_cat 6" does resolve, but 6 is not in the set.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"gem >= 300", true},
        {"gem > 300", false},
        {"gem == 300", true},
        {"gem != 300", false},
        {"gem < 301", true},
        {"gem <= 299", false},
        {"cats == 2", true},
        {"received > 0", true},
        {"snack >= 0", false},  // a value the game does not have never holds
        {"idle", true},
        {"scene MainScene", true},
        {"scene TitleScene", false},
        {"has_cat 5", true},
        {"has_cat newest", true},
        {"has_cat 6", false},
        {"no_cat 6", true},
        {"no_cat kitten", true},
        {"has_cat kitten", false},
        {"error 12", true},
        {"error 3", false},
        {"mail_type 3", true},
        {"mail_type 1", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Holds(text, facts), expected) << text;

    // Idle depends on the spinner value: it held above with 0 and must stop holding once the value
    // is 2.
    facts.numbers["spinner"] = 2;
    EXPECT_FALSE(Holds("idle", facts));
}

TEST(BotConditionTest, MalformedConditionsAreRefusedWithAMessage) {
    // The first entry is an empty word list. "gems" is refused while parsing, unlike "snack"
    // above, which is a known name that merely has no value. "idle now" fails because of its extra
    // word.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{{},
                                                                                       {"gem"},
                                                                                       {"gems", ">", "1"},
                                                                                       {"gem", "=>", "1"},
                                                                                       {"gem", ">", "many"},
                                                                                       {"error", "x"},
                                                                                       {"scene"},
                                                                                       {"idle", "now"}}) {
        std::string error;
        EXPECT_FALSE(BotCondition::Parse(words, error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(BotLineSourceTest, StreamLinesArriveInOrderAndThenTheSourceEnds) {
    // The stream is static, so it outlives both the source reading from it and the test body.
    static std::istringstream input("signup abcd\nlogin\n");
    std::unique_ptr<BotLineSource> source = BotLineSource::FromStream(input);
    std::vector<std::string> lines;
    // Next may have nothing to give yet, so the loop polls it with a pause of a millisecond. The
    // 2000 rounds stop a source that never ends from hanging the test. Both lines must be
    // collected before the loop stops, so Finished may not turn true while a line is still
    // waiting.
    for (int i = 0; i < 2000 && !source->Finished(); ++i) {
        if (auto line = source->Next()) lines.push_back(*line);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(source->Finished());
    EXPECT_EQ(lines, (std::vector<std::string>{"signup abcd", "login"}));
}

}  // namespace
}  // namespace PawmarkBot
