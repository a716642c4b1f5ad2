// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/QuorvelCli.h"

#include "quorvel-cli/CommandTable.h"
#include "quorvel-cli/Commands.h"
#include "quorvel-cli/HelpTexts.h"
#include "quorvel-cli/HogHelpTexts.h"

#include <new>
#include <set>
#include <string>

namespace quorvel::cli {

namespace {

// Every command loads a resource file: each takes the data file, the palette, a texture patch
// over the file (these given before the command name too) and --quiet.
const std::set<std::string> SharedValued = {"--data", "--palette", "--patch"};

// The shared options with a command's own.
std::set<std::string> WithShared(std::set<std::string> own, const std::set<std::string>& shared) {
    own.insert(shared.begin(), shared.end());
    return own;
}

const std::vector<Command>& Commands() {
    static const std::set<std::string> quiet = {"--quiet"};
    static const std::vector<Command> commands = {
        {"info", RunInfo, InfoHelp, SharedValued, quiet},
        {"list", RunList, ListHelp, SharedValued, WithShared({"--tsv"}, quiet)},
        {"export", RunExport, ExportHelp, SharedValued, quiet},
        {"export-all", RunExportAll, ExportAllHelp, WithShared({"--format"}, SharedValued),
         WithShared({"--force"}, quiet)},
        {"replace", RunReplace, ReplaceHelp,
         WithShared({"--output", "--size", "--offset"}, SharedValued),
         WithShared({"--stretch"}, quiet)},
        {"save", RunSave, SaveHelp, WithShared({"--output"}, SharedValued), quiet},
        {"import-all", RunImportAll, ImportAllHelp, WithShared({"--output"}, SharedValued), quiet},
    };
    return commands;
}

// A group joins by a line here and a table of its subcommands.
const std::vector<CommandGroup>& Groups() {
    static const std::vector<CommandGroup> groups = {
        {"hog", HogHelp, HogCommands},
        {"mission", MissionHelp, MissionCommands},
        {"patch", PatchHelp, PatchCommands},
    };
    return groups;
}

const Command* FindCommand(const std::vector<Command>& commands, const std::string& name) {
    for (const Command& command : commands) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

const CommandGroup* FindGroup(const std::string& name) {
    for (const CommandGroup& group : Groups()) {
        if (name == group.name) {
            return &group;
        }
    }
    return nullptr;
}

// `label` is the command as typed ("list", "hog list"), empty before one is known.
void ReportUsage(std::ostream& err, const std::string& message, const std::string& label) {
    err << ProgramName << ": " << message << '\n'
        << "Try '" << ProgramName << ' ' << (label.empty() ? "" : label + " ")
        << "--help' for more information.\n";
}

// The options in front of the command: --help, and those every command takes (--data, --palette,
// --patch, --quiet), which the command takes over; of one given twice there, the last one counts.
struct Front {
    std::map<std::string, std::vector<std::string>> shared; // by name: the option's arguments
    bool help = false;
    std::size_t commandAt = 0;
};

Front ParseFront(const std::vector<std::string>& args) {
    Front front;
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        const std::string& arg = args[i];
        const std::string name = arg.substr(0, arg.find('='));
        const bool valued = SharedValued.contains(arg);
        const bool shared = SharedValued.contains(name) || arg == "--quiet";
        if (arg == "--help" || arg == "-h") {
            front.help = true;
        } else if (valued && i + 1 < args.size()) {
            front.shared[arg] = {arg, args[++i]};
        } else if (valued) {
            throw CliUsageError("option " + arg + " needs a value");
        } else if (shared) {
            front.shared[name] = {arg};
        } else {
            throw CliUsageError("unknown option " + arg);
        }
    }
    front.commandAt = i;
    return front;
}

// The subcommand of `group` that `rest` begins with; `rest` then holds its arguments. Null when
// the group's help was asked for and shown.
const Command* FindSubcommand(const CommandGroup& group, std::vector<std::string>& rest,
                              CliStreams& io, std::string& label) {
    if (rest.empty()) {
        throw CliUsageError(std::string("missing ") + group.name + " command");
    }
    const std::string name = rest.front();
    if (name == "--help" || name == "-h") {
        io.out << group.help;
        return nullptr;
    }
    const Command* command = FindCommand(group.commands(), name);
    if (command == nullptr) {
        throw CliUsageError(std::string("unknown ") + group.name + " command '" + name + "'");
    }
    rest.erase(rest.begin());
    label += " " + name;
    return command;
}

int RunCommand(const std::vector<std::string>& args, CliStreams& io, std::string& label) {
    const Front front = ParseFront(args);
    if (front.help || front.commandAt == args.size()) {
        if (!front.help) {
            throw CliUsageError("missing COMMAND");
        }
        io.out << ProgramHelp;
        return Success;
    }
    std::string name = args[front.commandAt];
    std::vector<std::string> rest(args.begin() + std::ptrdiff_t(front.commandAt) + 1, args.end());
    if (name == "help") {
        if (rest.empty()) {
            io.out << ProgramHelp;
            return Success;
        }
        // "help hog list" as "hog list --help".
        name = rest.front();
        rest.erase(rest.begin());
        rest.push_back("--help");
    }
    const Command* command = nullptr;
    if (const CommandGroup* group = FindGroup(name)) {
        label = name;
        command = FindSubcommand(*group, rest, io, label);
        if (command == nullptr) {
            return Success;
        }
    } else {
        command = FindCommand(Commands(), name);
        if (command == nullptr) {
            throw CliUsageError("unknown command '" + name + "'");
        }
        label = name;
    }
    for (const auto& [optionName, option] : front.shared) {
        rest.insert(rest.begin(), option.begin(), option.end());
    }
    const ParsedArgs parsed =
        ParseArgs(rest, command->valued, command->flags,
                  {{"-o", "--output"}, {"-h", "--help"}, {"-C", "--directory"}});
    if (parsed.Has("--help")) {
        io.out << command->help;
        return Success;
    }
    return command->run(parsed, io);
}

} // namespace

int RunQuorvelCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool errIsTerminal) {
    CliStreams io{out, err, errIsTerminal};
    std::string label;
    try {
        const int status = RunCommand(args, io, label);
        out.flush();
        if (!out) {
            // A full disk or a closed pipe behind standard output: the results are incomplete.
            ReportFailure(err, "standard output", "Write error");
            return Failure;
        }
        return status;
    } catch (const CliUsageError& error) {
        ReportUsage(err, error.what(), label);
        return UsageError;
    } catch (const CliFailure& failure) {
        ReportFailure(err, failure.Subject(), failure.what());
        return Failure;
    } catch (const std::bad_alloc&) {
        ReportFailure(err, "", "Out of memory");
        return Failure;
    }
}

} // namespace quorvel::cli
