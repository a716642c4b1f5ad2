// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/InterruptCleanup.h"
#include "editor/tools/SamplePig.h"

#include <iostream>

// The program name is dropped from the arguments, and the generator's result becomes the exit
// status.
int main(int argc, char** argv) {
    quorvel::InstallInterruptCleanup();
    return quorvel::tools::RunSampleGenerator(std::vector<std::string>(argv + 1, argv + argc),
                                              std::cout, std::cerr);
}
