// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/CommandTail.h"

namespace quorvel::doslayer {

namespace {

bool IsDelimiter(char c) {
    return c == ',' || c == ';' || c == '+';
}

// One shell argument read as a command tail of its own. Its first character starts an argument,
// so a "/" there begins one, as on DOS; inside the word a "/" is part of a path.
void SplitShellArgument(const std::string& text, std::vector<std::string>& arguments) {
    std::size_t position = 0;
    while (position < text.size()) {
        std::string argument;
        while (position < text.size() && !IsDelimiter(text[position])) {
            argument += text[position++];
        }
        ++position; // the delimiter belongs to neither argument
        arguments.push_back(argument);
    }
}

} // namespace

CommandTail::CommandTail(const std::vector<std::string>& shellArguments) {
    for (const std::string& text : shellArguments) {
        SplitShellArgument(text, arguments_);
    }
}

std::optional<std::string> CommandTail::NextArgument() {
    if (position_ >= arguments_.size()) {
        return std::nullopt;
    }
    return arguments_[position_++];
}

} // namespace quorvel::doslayer
