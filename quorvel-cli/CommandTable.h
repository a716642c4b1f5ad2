// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table the command line is dispatched on: plain commands ("list") and groups of subcommands
// ("hog list"), each group a table of its own with a help of its own.

#include "quorvel-cli/CliSupport.h"

#include <set>
#include <string>
#include <vector>

namespace quorvel::cli {

struct Command {
    const char* name;
    int (*run)(const ParsedArgs&, CliStreams&);
    const char* help;
    std::set<std::string> valued;
    std::set<std::string> flags;
};

struct CommandGroup {
    const char* name;
    const char* help; // the group's own: what it is for and its subcommands
    const std::vector<Command>& (*commands)();
};

// The subcommands of "hog".
const std::vector<Command>& HogCommands();
// The subcommands of "mission".
const std::vector<Command>& MissionCommands();
// The subcommands of "patch".
const std::vector<Command>& PatchCommands();

} // namespace quorvel::cli
