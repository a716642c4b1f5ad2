// SPDX-License-Identifier: GPL-3.0-or-later
#include "tamble/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace quorvel::tamble {
namespace {

// Walks the level arguments as the packing loop does (a "+N" argument takes the next argument
// as its pattern) and refuses a "+" argument without a number before anything is created.
std::optional<std::string> CheckSecretArguments(const std::vector<std::string>& levelArguments) {
    for (std::size_t i = 0; i < levelArguments.size(); ++i) {
        const std::string& argument = levelArguments[i];
        if (argument.starts_with('+')) {
            if (!ParseSecretNumber(std::string_view(argument).substr(1))) {
                return "No level number in secret level argument " + argument + ".";
            }
            // The pattern after a "+N" is passed over unchecked, so it may itself begin with "+".
            ++i;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<long> ParseSecretNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Blanks or a sign with no digit behind them give nothing: "-" is refused, while " -3" gives
    // -3.
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
        return std::nullopt;
    }
    constexpr long limit = INT32_MAX;
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Held at one above the limit, 2147483648, after every digit, so that a 64-bit long cannot
        // overflow however many digits follow. The extra one leaves room for the lowest 32-bit
        // value: "-9999999999" gives -2147483648, while "9999999999" is cut to 2147483647 at the
        // return.
        value = std::min(limit + 1, value * 10 + (text[i] - '0'));
    }
    return negative ? -value : std::min(value, limit);
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine commandLine;
    std::size_t first = 0;
    for (; first < args.size() && args[first].starts_with('-'); ++first) {
        const std::string& option = args[first];
        // A lone "-" has no letter and is refused as the unknown option "-".
        const char letter = option.size() > 1 ? option[1] : '-';
        if (letter != 'h' && letter != 'r') {
            return {std::nullopt, {std::string("Unknown option ") + letter}};
        }
        // The third character is the separator and may be anything: "-h:DIR/" and "-h=DIR/" both
        // give "DIR/". "-h:" passes with an empty directory, and a repeated option replaces the
        // earlier value.
        if (option.size() < 3) {
            return {std::nullopt,
                    {"Option " + option + " needs a separator and a directory, as in " + option +
                     ":" + (letter == 'h' ? DefaultArchiveDirectory : DefaultLevelDirectory)}};
        }
        (letter == 'h' ? commandLine.archiveDirectory : commandLine.levelDirectory) =
            option.substr(3);
    }
    // Counts what follows the options: a mission and at least one level argument must remain,
    // which also makes the indexing below valid.
    if (args.size() - first < 2) {
        return {std::nullopt,
                {"Not enough parameters.", "Try tamble without parameters for usage."}};
    }
    commandLine.mission = args[first];
    commandLine.levelArguments.assign(args.begin() + static_cast<long>(first) + 1, args.end());
    if (auto error = CheckSecretArguments(commandLine.levelArguments)) {
        return {std::nullopt, {*error}};
    }
    return {std::move(commandLine), {}};
}

} // namespace quorvel::tamble
