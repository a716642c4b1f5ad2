// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/ErrorCode.h"

#include "doslayer/TextOps.h"

#include <string>

namespace quorvel::doslayer {

// Prints the file layer's stored error, so call it before another file operation can replace that
// number.
void ShowErrorCode(ConsoleState& console, const DosFiles& files) {
    WriteText(console, "Error code: " + NumberToText(files.LastDosError(), 10));
}

void ShowError(ConsoleState& console, const DosFiles& files, std::string_view text) {
    // No separator is added after the text.
    WriteText(console, text);
    ShowErrorCode(console, files);
}

} // namespace quorvel::doslayer
