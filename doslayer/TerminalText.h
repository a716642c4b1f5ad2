// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text on its way to a terminal, or to a transcript that often ends up on one (through a pipe
// into a pager or tee, or a file shown later). The programs' texts are in the DOS code page:
// control bytes (below 0x20, and DEL) would act on the terminal instead of showing, so a member
// name from an archive could move the cursor or reprogram the terminal; they are shown as "?".
// The bytes from 0x80 up are the code page's characters (CP437), shown as those characters in
// UTF-8, one column each, so that no name shifts a column or sends a sequence.

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::doslayer {

// What a byte of the screen shows as on a UTF-8 terminal.
std::string_view GlyphOnTerminal(std::uint8_t character);

// The text as a terminal shows it, byte by byte.
std::string ShownOnTerminal(std::string_view text);

// Appends the text as a terminal shows it to `shown`, which a caller writing line after line can
// keep from one line to the next.
void AppendShownOnTerminal(std::string& shown, std::string_view text);

} // namespace quorvel::doslayer
