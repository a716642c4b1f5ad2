#include "common/ExitStatus.h"
#include "common/InterruptCleanup.h"
#include "common/ProgramVersion.h"
#include "quorvel-cli/QuorvelCli.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    quorvel::InstallInterruptCleanup();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (quorvel::AsksForVersion(args)) {
        std::cout << quorvel::VersionLine("quorvel-cli");
        return quorvel::ExitStatus::Success;
    }
    return quorvel::cli::RunQuorvelCli(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
