// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ExitStatus.h"
#include "common/InterruptCleanup.h"
#include "common/ProgramVersion.h"
#include "editor/tools/DataCompiler.h"

#include <iostream>

// A request for the version is answered here, before RunDataCompiler, whose ParseArgs would refuse
// it as an unknown option. Otherwise the compiler's result becomes the exit status.
int main(int argc, char** argv) {
    quorvel::InstallInterruptCleanup();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (quorvel::AsksForVersion(args)) {
        std::cout << quorvel::VersionNotice("quorvel-mkdat");
        return quorvel::ExitStatus::Success;
    }
    return quorvel::tools::RunDataCompiler(args, std::cout, std::cerr);
}
