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
    static const std::vector<Command> commands = {
        {"info", RunInfo, InfoHelp, {"--data"}, {}},
        {"list", RunList, ListHelp, {"--data"}, {"--tsv"}},
        {"export", RunExport, ExportHelp, {"--data"}, {}},
        {"export-all", RunExportAll, ExportAllHelp, {"--data", "--format"}, {"--force"}},
        {"replace",
         RunReplace,
         ReplaceHelp,
         {"--data", "--output", "--size", "--offset"},
         {"--stretch"}},
        {"save", RunSave, SaveHelp, {"--data", "--output"}, {}},
        {"import-all", RunImportAll, ImportAllHelp, {"--data", "--output"}, {}},
        {"mission", RunMission, MissionHelp, {"--data"}, {}},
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

// The options in front of the command: --help and --data, which the command takes over.
struct Front {
    std::vector<std::string> dataOption;
    bool help = false;
    std::size_t commandAt = 0;
};

Front ParseFront(const std::vector<std::string>& args) {
    Front front;
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            front.help = true;
        } else if (arg == "--data" && i + 1 < args.size()) {
            front.dataOption = {arg, args[++i]};
        } else if (arg.starts_with("--data=")) {
            front.dataOption = {arg};
        } else if (arg == "--data") {
            throw CliUsageError("option --data needs a value");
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
    rest.insert(rest.begin(), front.dataOption.begin(), front.dataOption.end());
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
