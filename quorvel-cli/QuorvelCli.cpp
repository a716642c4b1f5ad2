#include "quorvel-cli/QuorvelCli.h"

#include "quorvel-cli/Commands.h"
#include "quorvel-cli/HelpTexts.h"

#include <new>

namespace quorvel::cli {

namespace {

struct Command {
    const char* name;
    int (*run)(const ParsedArgs&, CliStreams&);
    const char* help;
    std::set<std::string> valued;
    std::set<std::string> flags;
};

const std::vector<Command>& Commands() {
    // Every command loads a resource file: each takes the data file, the palette and --quiet.
    static const std::vector<Command> commands = {
        {"info", RunInfo, InfoHelp, {"--data", "--palette"}, {"--quiet"}},
        {"list", RunList, ListHelp, {"--data", "--palette"}, {"--quiet", "--tsv"}},
        {"export", RunExport, ExportHelp, {"--data", "--palette"}, {"--quiet"}},
        {"export-all",
         RunExportAll,
         ExportAllHelp,
         {"--data", "--palette", "--format"},
         {"--quiet", "--force"}},
        {"replace",
         RunReplace,
         ReplaceHelp,
         {"--data", "--palette", "--output", "--size", "--offset"},
         {"--quiet", "--stretch"}},
        {"save", RunSave, SaveHelp, {"--data", "--palette", "--output"}, {"--quiet"}},
        {"import-all",
         RunImportAll,
         ImportAllHelp,
         {"--data", "--palette", "--output"},
         {"--quiet"}},
    };
    return commands;
}

const Command* FindCommand(const std::string& name) {
    for (const Command& command : Commands()) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

void ReportUsage(std::ostream& err, const std::string& message, const Command* command) {
    err << ProgramName << ": " << message << '\n'
        << "Try '" << ProgramName << ' ' << (command ? std::string(command->name) + " " : "")
        << "--help' for more information.\n";
}

// The options in front of the command: --help, and those every command takes (--data, --palette,
// --quiet), which the command takes over; of one given twice there, the last one counts.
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
        const bool shared = name == "--data" || name == "--palette" || arg == "--quiet";
        if (arg == "--help" || arg == "-h") {
            front.help = true;
        } else if ((arg == "--data" || arg == "--palette") && i + 1 < args.size()) {
            front.shared[arg] = {arg, args[++i]};
        } else if (arg == "--data" || arg == "--palette") {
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

int RunCommand(const std::vector<std::string>& args, CliStreams& io, const Command*& command) {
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
        name = rest.front();
        rest = {"--help"};
    }
    command = FindCommand(name);
    if (command == nullptr) {
        throw CliUsageError("unknown command '" + name + "'");
    }
    for (const auto& [optionName, option] : front.shared) {
        rest.insert(rest.begin(), option.begin(), option.end());
    }
    const ParsedArgs parsed =
        ParseArgs(rest, command->valued, command->flags, {{"-o", "--output"}, {"-h", "--help"}});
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
    const Command* command = nullptr;
    try {
        const int status = RunCommand(args, io, command);
        out.flush();
        if (!out) {
            // A full disk or a closed pipe behind standard output: the results are incomplete.
            ReportFailure(err, "standard output", "Write error");
            return Failure;
        }
        return status;
    } catch (const CliUsageError& error) {
        ReportUsage(err, error.what(), command);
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
