// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every command of quorvel-cli shares: its streams, the two ways a run ends early (a failure
// on one file, a command line that cannot be used) and the parsing of a command's options.

#include "common/ExitStatus.h"

#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::cli {

inline constexpr const char* ProgramName = "quorvel-cli";

struct CliStreams {
    std::ostream& out;
    std::ostream& err;
    bool progress = false; // standard error is a terminal: show progress lines
};

// A failure on one file: reported as "quorvel-cli: SUBJECT: REASON", status 1.
class CliFailure : public std::runtime_error {
public:
    CliFailure(std::string subject, const std::string& reason)
        : std::runtime_error(reason), subject_(std::move(subject)) {}
    const std::string& Subject() const { return subject_; }

private:
    std::string subject_;
};

// A command line that cannot be used: reported with a pointer to the help, status 2.
class CliUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line of a failure: "quorvel-cli: SUBJECT: REASON", or "quorvel-cli: REASON" without one.
void ReportFailure(std::ostream& err, const std::string& subject, const std::string& reason);

// Appends `field` as a left-aligned column of the width: the text, then blanks up to the width;
// a longer text whole.
void Field(std::string& text, std::string_view field, std::size_t width);

// Runs `action` and turns an IoError or a DataError into a CliFailure on the file the error names,
// else on `subject` (the file the action is about, for data handed in as bytes).
template <typename Action> auto OnFile(const std::string& subject, Action&& action);

// A command's arguments split into operands and options. `valued` options take the next argument
// (or the text after "="), `flags` take none; "--help" is always known; "--" ends the options.
struct ParsedArgs {
    std::vector<std::string> operands;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    bool Has(const std::string& name) const { return values.count(name) || flags.count(name); }
    const std::string* Value(const std::string& name) const;
};

// Throws CliUsageError for an unknown option, a value missing or an option given twice. Short
// aliases map to their long names.
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::set<std::string>& valued,
                     const std::set<std::string>& flags,
                     const std::map<std::string, std::string>& aliases = {});

} // namespace quorvel::cli

#include "common/FileFault.h"

namespace quorvel::cli {

template <typename Action> auto OnFile(const std::string& subject, Action&& action) {
    try {
        return action();
    } catch (const FileFault& error) {
        throw CliFailure(error.Path().empty() ? subject : error.Path(), error.what());
    }
}

} // namespace quorvel::cli
