#include "tamble/Tamble.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quorvel::tamble::RunTamble(args, std::cin, std::cout);
}
