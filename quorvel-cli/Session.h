// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a command works on: the loaded resource file and, when it needs them, the program data
// file (the descriptions) and the palette in use.

#include "editor/core/PaletteInUse.h"
#include "editor/core/PaletteLookup.h"
#include "editor/core/ProgramData.h"
#include "editor/core/ResourceSet.h"
#include "quorvel-cli/CliSupport.h"

#include <optional>
#include <string>

namespace quorvel::cli {

// Loads a resource file with the editor's load. A file that cannot be opened gives the run
// time's text ("File not found"), one that is not a PIG file "PATH is not a Descent PIG file" (or,
// for the later game's file of another version, "PATH is a Descent 2 resource file of version N,
// which this version does not read (it reads version 2)"), one shorter than its directory "Read
// beyond end of file": all as CliFailure.
ResourceSet OpenResourceFile(const std::string& path);

// OpenResourceFile of the command's resource file, then, with `--patch FILE.POG`, that texture
// patch opened over it (ApplyTexturePatch): its bitmaps are the replaced entries, which a save to
// a name ending in .pog writes as a patch anew. A patch that cannot be read or applied is a
// CliFailure on the patch.
ResourceSet OpenResourceFile(const ParsedArgs& args, const std::string& path);

// Whether `--patch` was given and patched `index` of the bitmaps (list marks them).
bool Patched(const ResourceSet& set, const ParsedArgs& args, std::size_t index);

// The program data file and the palette of one resource file, each found on first use. The data
// file: `--data FILE` when given, else the editor's own search for quorvel.dat. The palette:
// `--palette FILE` (a palette file or a HOG archive), else the game's files beside the resource
// file, else the data file's palette, with one warning line on standard error unless `--quiet`.
// A source that was tried and refused is a warning line of its own, always.
class DataFile {
public:
    DataFile(const ParsedArgs& args, const std::string& resourceFile, CliStreams& io);

    const ProgramData& Get();
    const PaletteInUse& CurrentPalette();
    const ColorTable& Colors() { return CurrentPalette().Colors; }
    // Where the palette comes from, the data file not read for it: for info.
    PaletteSource CurrentPaletteSource();

private:
    std::string path_;
    std::string chosenPalette_;
    std::string resourceFile_;
    bool quiet_;
    CliStreams& io_;
    std::optional<ProgramData> data_;
    std::optional<GamePaletteSearch> search_;
    std::optional<PaletteInUse> palette_;

    // The game's palette searched for once, its faults said as it is.
    const GamePaletteSearch& Search();
};

} // namespace quorvel::cli
