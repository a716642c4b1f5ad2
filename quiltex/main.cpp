// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/InterruptCleanup.h"
#include "common/ProgramVersion.h"
#include "doslayer/StandardConsole.h"
#include "quiltex/Quiltex.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A run ended by a termination leaves no temporary file of its own behind.
    quorvel::InstallInterruptCleanup();
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::cout << quorvel::quiltex::QuiltexUsage();
        return quorvel::ExitStatus::Success;
    }
    if (quorvel::AsksForVersion(arguments)) {
        std::cout << quorvel::VersionNotice("quiltex");
        return quorvel::ExitStatus::Success;
    }
    return quorvel::doslayer::RunOnStandardStreams(arguments, quorvel::quiltex::RunQuiltex);
}
