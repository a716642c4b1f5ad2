// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/ReplacementPicture.h"

#include "common/DataError.h"
#include "common/ImportFile.h"
#include "editor/core/images/MessageHooks.h"
#include "formats/bmp/BmpCheck.h"

namespace quorvel {

std::optional<RgbPicture> ReadReplacementPicture(Dialogs& dialogs, const std::string& path) {
    const std::vector<std::uint8_t> file = ReadImportFile(path);
    Parsed<RgbPicture> picture = [&] {
        try {
            return ReadImportPicture(file);
        } catch (const DataError& error) {
            // The bytes were handed in: the error box names the file they came from.
            throw DataError(error.what(), path);
        }
    }();
    if (const InputFault* fault = picture.Fault()) {
        ShowBitmapFault(dialogs, InputFault{path + ": " +
                                            (fault->Silent() ? ShortBitmapFileText : fault->Text)});
        return std::nullopt;
    }
    return std::move(*picture);
}

} // namespace quorvel
