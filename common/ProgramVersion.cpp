#include "common/ProgramVersion.h"

namespace quorvel {

std::string_view VersionText() {
    return QUORVEL_VERSION_TEXT;
}

bool AsksForVersion(const std::vector<std::string>& args) {
    return args.size() == 1 && args.front() == "--version";
}

std::string VersionLine(std::string_view program) {
    std::string line(program);
    line += " (Quorvel) ";
    line += VersionText();
    line += '\n';
    return line;
}

} // namespace quorvel
