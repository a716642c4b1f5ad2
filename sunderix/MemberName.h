#pragma once
// Member files are written into the current directory and nowhere else.

#include <string_view>

namespace sunderix {

// False for a name that is absolute or has a ".." element ("/" and backslash both separate).
bool StaysInCurrentDirectory(std::string_view memberName);

} // namespace sunderix
