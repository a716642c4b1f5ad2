// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names for exporting a whole resource file into one directory: each entry exported gets a
// name that is safe (letters, digits, '_', '-' and '.', never hidden, never a path) and unique
// without regard to case, so that a case-insensitive file system keeps them apart too. A sound
// stored packed cannot be converted, so it is not exported and takes no name.
//
// A single picture or a sound is NAME.bmp (or NAME.png) or NAME.wav, frame N of an animation
// NAME#N.bmp; every
// other byte of a name becomes '_', and a name met again gets ~2, ~3, ... before its extension.

#include "editor/core/ResourceSet.h"
#include "quorvel-cli/EntryRef.h"

#include <string>
#include <vector>

namespace quorvel::cli {

struct ExportFile {
    EntryPos pos;
    std::string name;

    friend bool operator==(const ExportFile&, const ExportFile&) = default;
};

// The files of the entries exported, in directory order: every bitmap, then every sound that is
// not stored packed. Bitmaps take `pictureExtension` (".bmp" or ".png").
std::vector<ExportFile> ExportFiles(const ResourceSet& set,
                                    const std::string& pictureExtension = ".bmp");

// The safe stem of an entry name: "_" for an empty one.
std::string SafeFileStem(const std::string& entryName);

} // namespace quorvel::cli
