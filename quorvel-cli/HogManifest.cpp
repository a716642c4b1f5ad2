// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/HogManifest.h"

#include "formats/hog/Hog.h"
#include "quorvel-cli/CliSupport.h"
#include "quorvel-cli/EntryRef.h"

#include <sstream>

namespace quorvel::cli {

// Turns stored name fields into the lines of a text manifest and reads such lines back into
// fields, so that an archive can be rebuilt in the same order. Both directions go through the
// program's printable escapes, which keep every entry on one line.
std::string HogManifestText(const std::vector<std::array<std::uint8_t, 13>>& nameFields,
                            const std::string& archivePath) {
    std::string text = "# The members of " + PrintableText(archivePath) +
                       " in archive order, one name field a line\n";
    for (const auto& field : nameFields) {
        std::string line = PrintableText(formats::HogNameFieldText(field));
        // Unescaped, the parser would skip this member as a comment.
        if (line.starts_with("#")) {
            line.replace(0, 1, "\\x23");
        }
        text += line + '\n';
    }
    return text;
}

std::vector<std::string> ParseHogManifest(const std::string& text, const std::string& subject) {
    std::vector<std::string> fields;
    std::istringstream lines(text);
    std::size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Comment lines count too, so the number matches what an editor shows.
        ++number;
        // A manifest saved by an editor of DOS text files.
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        if (line.starts_with("#")) {
            continue;
        }
        const std::string where = subject + ": line " + std::to_string(number);
        const std::optional<std::string> field = ReadPrintableText(line);
        if (!field) {
            throw CliFailure(where, "bad escape (a byte is written \\xHH)");
        }
        // Only the part before a zero byte is the name; a field that starts with \x00 has none and
        // is refused.
        const std::string_view name = std::string_view(*field).substr(0, field->find('\0'));
        if (name.empty()) {
            throw CliFailure(where, "no member name");
        }
        if (!formats::HogNameFits(*field)) {
            throw CliFailure(where, PrintableText(std::string(name)) +
                                        " does not fit the 13-byte name field");
        }
        fields.push_back(*field);
    }
    return fields;
}

} // namespace quorvel::cli
