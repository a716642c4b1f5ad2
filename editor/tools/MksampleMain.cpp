#include "editor/tools/SamplePig.h"

#include <iostream>

int main(int argc, char** argv) {
    return quorvel::tools::RunSampleGenerator(std::vector<std::string>(argv + 1, argv + argc),
                                              std::cout, std::cerr);
}
