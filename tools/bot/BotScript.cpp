/*
 * Turns a line of bot script into a command that the runner can play, and reports what is wrong
 * with it otherwise. ParseLine splits the line into words, looks the first one up in the command
 * table and checks the number of the rest against that row. CheckWords is a second pass over its
 * result, for values that can be judged without a running game. The number parsers reject a word
 * unless all of it is consumed. Mistakes come back as text or an empty result, and no state is
 * kept between calls apart from the constant table.
 */
#include "tools/bot/BotScript.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "tools/bot/BotCondition.h"
#include "tools/bot/BotRunner.h"

namespace PawmarkBot {

// The table is built on the first call and never changes afterwards, so pointers to its rows, such
// as the one FindCommand returns and BotCommand keeps in `form`, stay valid. The two numbers in a
// row bound the words after the command name. The handler also serves as the row's identity in
// CheckWords, so giving a row another handler can switch its early checks off.
const std::vector<BotCommandForm>& BotScript::Commands() {
    static const std::vector<BotCommandForm> commands = {
        {"signup", 1, 1, "signup USER_ID", &BotRunner::CommandSignUp},
        {"login", 0, 2, "login [USER_ID PRIVATE_KEY]", &BotRunner::CommandLogin},
        {"logout", 0, 0, "logout", &BotRunner::CommandLogout},
        {"unregister", 0, 0, "unregister", &BotRunner::CommandUnregister},
        {"free_box", 0, 0, "free_box", &BotRunner::CommandFreeBox},
        {"buy_box", 0, 2, "buy_box [BOX_INDEX [TIMES]]", &BotRunner::CommandBuyBox},
        {"gift", 1, 2, "gift USER_ID [BOX_INDEX]", &BotRunner::CommandGift},
        {"feed", 1, 1, "feed CAT", &BotRunner::CommandFeed},
        {"buy_snack", 1, 1, "buy_snack COUNT", &BotRunner::CommandBuySnack},
        {"growth_reduce", 1, 1, "growth_reduce CAT", &BotRunner::CommandGrowthReduce},
        {"growth_done", 1, 1, "growth_done CAT", &BotRunner::CommandGrowthDone},
        {"breed_wait_reduce", 1, 1, "breed_wait_reduce CAT", &BotRunner::CommandBreedWaitReduce},
        {"shop", 0, 0, "shop", &BotRunner::CommandShop},
        {"sell", 3, 3, "sell CAT PRICE DAYS", &BotRunner::CommandSell},
        {"sell_cancel", 1, 1, "sell_cancel CAT", &BotRunner::CommandSellCancel},
        {"buy", 1, 1, "buy SHOP_CAT", &BotRunner::CommandBuy},
        {"market", 0, 0, "market", &BotRunner::CommandMarket},
        {"breed_register", 3, 3, "breed_register CAT PRICE DAYS", &BotRunner::CommandBreedRegister},
        {"breed_cancel", 1, 1, "breed_cancel CAT", &BotRunner::CommandBreedCancel},
        {"partners", 1, 1, "partners MARKET_CAT", &BotRunner::CommandPartners},
        {"breed", 2, 2, "breed MY_CAT MARKET_CAT", &BotRunner::CommandBreed},
        {"mail", 0, 0, "mail", &BotRunner::CommandMail},
        {"collect", 1, 1, "collect MAIL", &BotRunner::CommandCollect},
        {"delete_sent", 1, 1, "delete_sent MAIL", &BotRunner::CommandDeleteSent},
        {"pedigree", 1, 1, "pedigree CAT", &BotRunner::CommandPedigree},
        {"buy_gem", 1, 1, "buy_gem GEM_SHOP_INDEX", &BotRunner::CommandBuyGem},
        {"press_ok", 0, 0, "press_ok", &BotRunner::CommandPressOk},
        {"wait", 1, 1, "wait SECONDS", &BotRunner::CommandWait},
        {"wait_until", 1, 5, "wait_until CONDITION [timeout SECONDS]", &BotRunner::CommandWaitUntil},
        {"expect", 1, 3, "expect CONDITION", &BotRunner::CommandExpect},
        {"state", 0, 0, "state", &BotRunner::CommandState},
        {"quit", 0, 0, "quit", &BotRunner::CommandQuit},
        {"tap", 1, 1, "tap TARGET", &BotRunner::CommandTap},
        {"hold", 2, 2, "hold TARGET SECONDS", &BotRunner::CommandHold},
        {"type", 2, 2, "type TARGET TEXT", &BotRunner::CommandType},
        {"drag", 3, 4, "drag TARGET DX DY [FRAMES]", &BotRunner::CommandDrag},
        {"key", 1, 1, "key back|return|backspace", &BotRunner::CommandKey},
        {"wait_shown", 1, 3, "wait_shown TARGET [timeout SECONDS]", &BotRunner::CommandWaitShown},
        {"wait_hidden", 1, 3, "wait_hidden TARGET [timeout SECONDS]", &BotRunner::CommandWaitHidden},
        {"wait_text", 2, 4, "wait_text TARGET TEXT [timeout SECONDS]", &BotRunner::CommandWaitText},
        {"expect_shown", 1, 1, "expect_shown TARGET", &BotRunner::CommandExpectShown},
        {"expect_hidden", 1, 1, "expect_hidden TARGET", &BotRunner::CommandExpectHidden},
        {"expect_text", 2, 2, "expect_text TARGET TEXT", &BotRunner::CommandExpectText},
        {"screenshot", 1, 1, "screenshot FILE", &BotRunner::CommandScreenshot},
    };
    return commands;
}

const BotCommandForm* BotScript::FindCommand(const std::string& name) {
    for (const BotCommandForm& form : Commands()) {
        if (name == form.name) return &form;
    }
    return nullptr;
}

// Quotes only switch blank and '#' handling off and may start inside a word: a"b c"d is the single
// word ab cd. There is no escape, so a word cannot contain a double quote. On false, `words` holds
// just the words finished before the unclosed quote.
bool BotScript::SplitWords(const std::string& text, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        // This also ends a line in the middle of a word: CAT#3 without quotes gives the word CAT.
        if (c == '#') break;
        if (c == '"') {
            quoted = true;
            // Set here already, so that "" counts as an empty word instead of vanishing.
            inWord = true;
            continue;
        }
        // A carriage return counts as a blank, so lines with Windows endings split the same way.
        // Runs of blanks add no empty words, because `inWord` is false after the first.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    if (quoted) return false;
    if (inWord) words.push_back(word);
    return true;
}

// A returned command is not a sign of success: callers have to look at `error` first, which is
// emptied on entry.
std::optional<BotCommand> BotScript::ParseLine(const std::string& text, size_t line, std::string& error) {
    error.clear();
    std::vector<std::string> words;
    BotCommand command;
    command.line = line;
    // The command as written, for the report: without its comment and surrounding blanks.
    std::string body = text.substr(0, text.find('#'));
    // On a line with nothing but blanks this is npos, which must not reach substr as a start
    // position.
    const size_t first = body.find_first_not_of(" \t\r\n");
    command.text =
        first == std::string::npos ? "" : body.substr(first, body.find_last_not_of(" \t\r\n") - first + 1);
    if (!SplitWords(text, words)) {
        error = "unclosed quote";
        return command;
    }
    if (words.empty()) return std::nullopt;
    const BotCommandForm* form = FindCommand(words.front());
    if (!form) {
        error = "unknown command \"" + words.front() + "\"";
        return command;
    }
    // The command name is not counted: "buy_box 2 3" has three words and a count of 2, the most
    // its row allows.
    const size_t count = words.size() - 1;
    if (count < form->minArgs || count > form->maxArgs) {
        error = std::string("usage: ") + form->usage;
        return command;
    }
    // Filled in only after every check has passed, so a rejected line keeps an empty name and a
    // null form.
    command.name = words.front();
    command.args.assign(words.begin() + 1, words.end());
    command.form = form;
    return command;
}

// Relies on ParseLine having checked the word count, which is why words[0] is read for wait
// without a test. A command without a form passes, as its error was already reported by ParseLine.
std::string BotScript::CheckWords(const BotCommand& command) {
    if (!command.form) return {};
    const BotCommandHandler handler = command.form->handler;
    std::vector<std::string> words = command.args;
    if (handler == &BotRunner::CommandWait) {
        return ParseSeconds(words[0]) ? "" : "\"" + words[0] + "\" is not a number of seconds";
    }
    // At least three words are needed, so that a condition remains once the timeout is cut off.
    // With the four words A B timeout 5, the third is "timeout", 5 is checked as seconds and A B
    // goes on to the condition parser.
    if (handler == &BotRunner::CommandWaitUntil && words.size() >= 3 &&
        words[words.size() - 2] == "timeout") {
        if (!ParseSeconds(words.back())) return "\"" + words.back() + "\" is not a number of seconds";
        words.resize(words.size() - 2);
    }
    if (handler == &BotRunner::CommandWaitUntil || handler == &BotRunner::CommandExpect) {
        std::string error;
        if (!BotCondition::Parse(words, error)) return error;
    }
    return {};
}

std::optional<long long> BotScript::ParseInteger(const std::string& word) {
    long long value = 0;
    const char* begin = word.data();
    const char* end = begin + word.size();
    // from_chars does not accept a leading plus sign, so it is skipped here.
    if (begin != end && *begin == '+') ++begin;
    auto [last, status] = std::from_chars(begin, end, value);
    // A value too large for long long fails through `status`, and "12x" fails because parsing
    // stops before the end.
    if (begin == end || status != std::errc() || last != end) return std::nullopt;
    return value;
}

std::optional<double> BotScript::ParseSeconds(const std::string& word) {
    // Without this an empty word would pass as 0, since strtod would stop exactly at its end.
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // strtod also reads "inf" and "nan" and turns an overflow into infinity, so the finite test is
    // needed besides the sign test. Zero is accepted.
    if (end != word.c_str() + word.size() || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

}  // namespace PawmarkBot
