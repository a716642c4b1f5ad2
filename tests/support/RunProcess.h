#pragma once
// Runs a shell command and gives its exit status and everything it wrote on standard output.

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <utility>

namespace testing_dos {

inline std::pair<int, std::string> RunProcess(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (pipe == nullptr) {
        return {-1, out};
    }
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

} // namespace testing_dos
