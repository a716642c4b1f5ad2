#include "sunderix/MemberName.h"

#include "doslayer/DosPath.h"

#include <string>

namespace sunderix {

bool StaysInCurrentDirectory(std::string_view memberName) {
    const std::string path = doslayer::PosixPath(memberName);
    if (!path.empty() && path.front() == '/') {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find('/', start);
        if (std::string_view(path).substr(start, end - start) == "..") {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

} // namespace sunderix
