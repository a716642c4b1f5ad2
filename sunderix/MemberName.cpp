/*
 * Masks control bytes one for one in a copy of the name, which keeps its length.
 */
#include "sunderix/MemberName.h"

namespace quorvel::sunderix {

std::string NameForLog(std::string_view memberName) {
    std::string shown(memberName);
    for (char& c : shown) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and be
        // masked too.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return shown;
}

} // namespace quorvel::sunderix
