#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace PawmarkBot {

class BotRunner;
struct BotCommandForm;

// One line of a bot script: a command name and its words. Words are separated by blanks; a word may
// be quoted with double quotes to hold blanks. Everything from an unquoted '#' on is a comment.
struct BotCommand {
    size_t line = 0;
    std::string text;  // the line as written, without the comment
    std::string name;
    std::vector<std::string> args;
    // The command's row of the command table; null for a line that names no command.
    const BotCommandForm* form = nullptr;
};

// Plays one parsed command in the running game.
using BotCommandHandler = void (BotRunner::*)(const BotCommand& command);

// A command: its name, how many words it takes, a short usage text for errors, and the runner's
// handler that plays it. The table of these is the only place a command is named.
struct BotCommandForm {
    const char* name;
    size_t minArgs;
    size_t maxArgs;
    const char* usage;
    BotCommandHandler handler;
};

class BotScript {
public:
    // Every command the bot knows.
    static const std::vector<BotCommandForm>& Commands();
    static const BotCommandForm* FindCommand(const std::string& name);

    // Nothing for a blank or comment line. A line with an unknown command, the wrong number of words or
    // an unclosed quote gives a command with the name "" and the error in `error`.
    static std::optional<BotCommand> ParseLine(const std::string& text, size_t line, std::string& error);

    // The words of a parsed command that can be checked before the game runs: the seconds of wait and
    // of a timeout, the condition of expect and wait_until. "" when they are well formed.
    static std::string CheckWords(const BotCommand& command);

    // Splits a line into words (quotes and comments as above); false for an unclosed quote.
    static bool SplitWords(const std::string& text, std::vector<std::string>& words);

    // An integer word (decimal, optional sign); nothing when the word is not wholly a number in range.
    static std::optional<long long> ParseInteger(const std::string& word);
    // A number of seconds ("2", "0.5"); nothing for negative or malformed values.
    static std::optional<double> ParseSeconds(const std::string& word);
};

}  // namespace PawmarkBot
