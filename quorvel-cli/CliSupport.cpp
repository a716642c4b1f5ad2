// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/CliSupport.h"

namespace quorvel::cli {

// Splits a command's arguments into operands, valued options and flags, and supplies the padding
// and failure-line helpers for printed text. ParseArgs fills a ParsedArgs in one pass from left to
// right and throws CliUsageError at the first argument it cannot accept, so a caller gets a
// complete result or none. Value then looks an option up under the name left after alias mapping.
void Field(std::string& text, std::string_view field, std::size_t width) {
    text += field;
    if (field.size() < width) {
        text.append(width - field.size(), ' ');
    }
}

void ReportFailure(std::ostream& err, const std::string& subject, const std::string& reason) {
    err << ProgramName << ": ";
    if (!subject.empty()) {
        err << subject << ": ";
    }
    err << reason << '\n';
}

// The pointer refers into `values`, so it must not outlive this ParsedArgs. A flag that was given
// also yields null, since flags are kept apart; Has covers both.
const std::string* ParsedArgs::Value(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::set<std::string>& valued,
                     const std::set<std::string>& flags,
                     const std::map<std::string, std::string>& aliases) {
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is an operand, as is everything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::string inlineValue;
        bool hasInlineValue = false;
        // Only the first "=" splits, so "--name=a=b" has the value "a=b".
        if (const auto equals = arg.find('=');
            arg.starts_with("--") && equals != std::string::npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
            hasInlineValue = true;
        }
        if (const auto alias = aliases.find(name); alias != aliases.end()) {
            name = alias->second;
        }
        // Checked after the alias is mapped, so a short and a long spelling of one option count as
        // the same option given twice.
        if (parsed.Has(name)) {
            throw CliUsageError("option " + name + " given twice");
        }
        if (valued.count(name)) {
            if (hasInlineValue) {
                parsed.values[name] = inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, even "--" or another option;
                // advancing `i` keeps the loop from parsing it again.
                parsed.values[name] = args[++i];
            } else {
                throw CliUsageError("option " + name + " needs a value");
            }
        } else if (flags.count(name) || name == "--help") {
            if (hasInlineValue) {
                throw CliUsageError("option " + name + " takes no value");
            }
            parsed.flags.insert(name);
        } else {
            throw CliUsageError("unknown option " + arg);
        }
    }
    return parsed;
}

} // namespace quorvel::cli
