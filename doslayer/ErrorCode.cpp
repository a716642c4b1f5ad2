#include "doslayer/ErrorCode.h"

#include "doslayer/TextOps.h"

#include <string>

namespace quorvel::doslayer {

void ShowErrorCode(ConsoleState& console, const DosFiles& files) {
    // The digits go into a 17-character text from its 13th character on: at most 5 digits, which
    // every 16-bit error number fits.
    std::string text = "Error code:      ";
    text.replace(12, std::string::npos, NumberToText(files.LastDosError(), 10));
    WriteText(console, text);
}

void ShowError(ConsoleState& console, const DosFiles& files, std::string_view text) {
    WriteText(console, text);
    ShowErrorCode(console, files);
}

} // namespace quorvel::doslayer
