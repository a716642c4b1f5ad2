#pragma once
// A member's name as the log shows it.

#include <string>
#include <string_view>

namespace quorvel::sunderix {

// The name with every control byte (below 0x20, and DEL) as "?": an escape sequence or a line end
// in a name must not reach whoever reads the log. The member file keeps the name's own bytes.
std::string NameForLog(std::string_view memberName);

} // namespace quorvel::sunderix
