#pragma once
// File names for exporting a whole resource file into one directory: each entry gets a name that
// is safe (letters, digits, '_', '-' and '.', never hidden, never a path) and unique without
// regard to case, so that a case-insensitive file system keeps them apart too.
//
// A single picture or a sound is NAME.bmp or NAME.wav, frame N of an animation NAME#N.bmp; every
// other byte of a name becomes '_', and a name met again gets ~2, ~3, ... before its extension.

#include "editor/resfile/ResourceSet.h"

#include <string>
#include <vector>

namespace quorvel::cli {

// One name per entry in directory order: the bitmaps, then the sounds.
std::vector<std::string> ExportFileNames(const ResourceSet& set);

// The safe stem of an entry name: "_" for an empty one.
std::string SafeFileStem(const std::string& entryName);

} // namespace quorvel::cli
