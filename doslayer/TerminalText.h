#pragma once
// Text on its way to a terminal. Control bytes (below 0x20, DEL, and 0x80 to 0x9F, which a
// terminal in 8-bit mode takes as controls) would act on the terminal instead of showing: a
// member name from an archive must not be able to move the cursor or reprogram the terminal.
// They are shown as "?".

#include <cstdint>
#include <string>

namespace quorvel::doslayer {

inline bool ActsOnTerminal(std::uint8_t character) {
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

inline std::string ShownOnTerminal(std::string text) {
    for (char& c : text) {
        if (ActsOnTerminal(static_cast<std::uint8_t>(c))) {
            c = '?';
        }
    }
    return text;
}

} // namespace quorvel::doslayer
