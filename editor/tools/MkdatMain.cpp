#include "common/InterruptCleanup.h"
#include "editor/tools/DataCompiler.h"

#include <iostream>

int main(int argc, char** argv) {
    quorvel::InstallInterruptCleanup();
    return quorvel::tools::RunDataCompiler(std::vector<std::string>(argv + 1, argv + argc),
                                           std::cout, std::cerr);
}
