// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ProgramVersion.h"

namespace quorvel {

// Supplies the version text of the build, the test for a lone --version argument, and the notice,
// which takes its number from VersionText().
std::string_view VersionText() {
    return QUORVEL_VERSION_TEXT;
}

bool AsksForVersion(const std::vector<std::string>& args) {
    // The size is tested first because front() on an empty vector is undefined.
    return args.size() == 1 && args.front() == "--version";
}

std::string VersionNotice(std::string_view program) {
    std::string text(program);
    text += " (Quorvel) ";
    text += VersionText();
    text += "\nCopyright (C) 2026 the Quorvel maintainers\nLicense ";
    text += LicenceName;
    text += ": GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n";
    return text;
}

} // namespace quorvel
