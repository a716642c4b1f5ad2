#include "editor/tools/DataCompiler.h"

#include <iostream>

int main(int argc, char** argv) {
    return quorvel::tools::RunDataCompiler(std::vector<std::string>(argv + 1, argv + argc),
                                           std::cout, std::cerr);
}
