// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file dialogs of a bitmap: Save... writes the type of the chosen name's extension (BMP or
// PNG), Replace... reads either by its content.

#include "editor/core/Dialogs.h"
#include "editor/core/ResourceSet.h"

#include <string>

namespace quorvel {

// "Save bitmap", the entry's name with ".bmp" proposed, BMP or PNG.
FileDialogRequest SaveBitmapDialog(const TTexture& texture);

// "Replace bitmap with:", pictures of either type.
FileDialogRequest ReplaceBitmapDialog();

// The save's default extension: a chosen name without one gets ".bmp".
std::string WithBitmapExtension(const std::string& path);

} // namespace quorvel
