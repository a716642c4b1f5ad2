#include "common/ExitStatus.h"
#include "common/ProgramVersion.h"
#include "tamble/Tamble.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (quorvel::AsksForVersion(args)) {
        std::cout << quorvel::VersionLine("tamble");
        return quorvel::ExitStatus::Success;
    }
    return quorvel::tamble::RunTamble(args, std::cin, std::cout);
}
