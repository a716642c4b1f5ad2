// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ExitStatus.h"
#include "common/InterruptCleanup.h"
#include "common/ProgramVersion.h"
#include "quorvel-cli/QuorvelCli.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    // Output that is no terminal goes through the standard stream's own buffer rather than
    // through C stdio one insertion at a time (a list of thousands of rows made tens of thousands
    // of calls); a terminal keeps stdio's line buffering, so that each line shows as it is made.
    // The error stream stays tied to the output, which it flushes first.
    if (::isatty(STDOUT_FILENO) != 1) {
        std::ios::sync_with_stdio(false);
    }
    quorvel::InstallInterruptCleanup();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (quorvel::AsksForVersion(args)) {
        std::cout << quorvel::VersionNotice("quorvel-cli");
        return quorvel::ExitStatus::Success;
    }
    return quorvel::cli::RunQuorvelCli(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
