// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/BitmapDialogs.h"

#include "common/TextRoutines.h"
#include "editor/core/HelpContexts.h"

namespace quorvel {

namespace {

// Labels and patterns alternate between the bars. BMP comes first, matching the extension that
// SaveBitmapDialog proposes.
constexpr const char* SaveBitmapFilter = "Bitmap (*.bmp)|*.bmp|PNG picture (*.png)|*.png";
constexpr const char* OpenBitmapFilter =
    "Pictures (*.bmp;*.png)|*.bmp;*.png|Bitmap (*.bmp)|*.bmp|PNG picture (*.png)|*.png";
constexpr const char* BitmapExtension = ".bmp";

} // namespace

FileDialogRequest SaveBitmapDialog(const TTexture& texture) {
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = "Save bitmap";
    request.filter = SaveBitmapFilter;
    // The extension is joined on before the cut, so MaxDialogFileName limits the whole proposed
    // name and not just the entry's part.
    request.fileName = LeftText(texture.EntryName + BitmapExtension, MaxDialogFileName);
    request.overwritePrompt = true;
    request.pathMustExist = true;
    request.helpContext = HelpImageManager;
    request.folder = DialogFolder::BitmapExport;
    return request;
}

FileDialogRequest ReplaceBitmapDialog() {
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = "Replace bitmap with:";
    request.filter = OpenBitmapFilter;
    request.fileMustExist = true;
    request.pathMustExist = true;
    request.helpContext = HelpImageManager;
    request.folder = DialogFolder::BitmapImport;
    return request;
}

// A dot anywhere in the file name counts as an extension, so "wall.png" and "wall.v2" stay as they
// are. A dot in a folder's name does not count: "out.d/wall" becomes "out.d/wall.bmp".
std::string WithBitmapExtension(const std::string& path) {
    return NamePart(path).find('.') == std::string::npos ? path + BitmapExtension : path;
}

} // namespace quorvel
