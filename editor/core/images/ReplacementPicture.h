// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture file chosen for a bitmap's Replace..., read and decoded once for the import dialog.

#include "editor/core/Dialogs.h"
#include "picture/PictureFile.h"

#include <optional>
#include <string>

namespace quorvel {

// The picture, or nothing once its refusal has been shown: the bitmap error box with the file's
// path in front of the reader's text ("PATH: TEXT"; a file too short for a bitmap's headers gets
// ShortBitmapFileText, as quorvel-cli says it). A file that ends inside its rows throws DataError
// "Read beyond end of file" with the path; a failing read of the file its IoError.
std::optional<RgbPicture> ReadReplacementPicture(Dialogs& dialogs, const std::string& path);

} // namespace quorvel
