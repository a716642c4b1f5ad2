// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arguments of a DOS program, read by the rules of the DOS command tail from each argument
// that the shell passes: "," ";" and "+" separate arguments (a delimiter before any character
// gives an empty argument), blanks inside one shell argument belong to it, and a "/" begins a new
// argument only at the start of a word, never inside a path.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::doslayer {

class CommandTail {
public:
    explicit CommandTail(const std::vector<std::string>& shellArguments);

    // The number of arguments from the start; the position does not move.
    std::size_t CountArguments() const { return arguments_.size(); }
    // The next argument, or nothing at the end (and from then on).
    std::optional<std::string> NextArgument();

private:
    std::vector<std::string> arguments_;
    std::size_t position_ = 0;
};

} // namespace quorvel::doslayer
