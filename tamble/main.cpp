// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ExitStatus.h"
#include "common/InterruptCleanup.h"
#include "common/ProgramVersion.h"
#include "doslayer/HeldOutput.h"
#include "tamble/Tamble.h"

#include <csignal>
#include <iostream>
#include <ostream>
#include <unistd.h>

int main(int argc, char** argv) {
    // A reader of the report that goes away (a pipe into head) must not stop the packing half
    // done: the archive and the mission file are what counts. Writes to the report then fail
    // quietly.
    std::signal(SIGPIPE, SIG_IGN);
    // A run ended by Ctrl+C or a termination leaves no temporary file of its own behind.
    quorvel::InstallInterruptCleanup();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (quorvel::AsksForVersion(args)) {
        std::cout << quorvel::VersionNotice("tamble");
        return quorvel::ExitStatus::Success;
    }
    if (isatty(STDOUT_FILENO)) {
        return quorvel::tamble::RunTamble(args, std::cin, std::cout);
    }
    // Into a pipe or a file the report is held and written in blocks, not a write a line.
    quorvel::doslayer::HeldOutput held(STDOUT_FILENO);
    std::ostream out(&held);
    return quorvel::tamble::RunTamble(args, std::cin, out, false);
}
