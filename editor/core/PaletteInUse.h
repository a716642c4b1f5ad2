// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The palette the pictures of a resource file are shown, exported and mapped in: read from the
// game's own files where they can be found, the data file's palette only as the last choice. One
// value, held by whoever loaded the file (the editor's session, a command of quorvel-cli), so
// that display, import and export always agree.

#include "editor/core/ProgramData.h"
#include "formats/palette/Palette.h"
#include "picture/PaletteMapping.h"

#include <memory>
#include <string>

namespace quorvel {

enum class PaletteOrigin {
    Chosen,    // a palette file or a HOG archive the user chose
    GameFiles, // palette.256 of the game's HOG archive beside the resource file
    DataFile,  // the data file's own palette
};

// Where a palette was read.
struct PaletteSource {
    PaletteOrigin Origin = PaletteOrigin::DataFile;
    std::string File;   // the chosen file, the game's HOG archive, or the data file
    bool InHog = false; // read from the member palette.256 of File
    // The member read when InHog: palette.256, or the later game's one (groupa.256, ...).
    std::string Member = HogPaletteMember;

    friend bool operator==(const PaletteSource&, const PaletteSource&) = default;
};

struct PaletteInUse {
    Palette Bytes{};     // 6-bit values, as read
    ColorTable Colors{}; // GameColorTableOf(Bytes): the colour table of every picture
    PaletteSource Source;
    // The mapping into Colors, made by MappingOf for the first picture imported and kept for
    // every later one; copies of this value share it.
    mutable std::shared_ptr<PaletteMapping> Mapping{};
};

// The mapping every picture imported in this palette goes through.
PaletteMapping& MappingOf(const PaletteInUse& palette);

PaletteInUse MakePaletteInUse(const Palette& bytes, PaletteSource source);

// The data file's palette as the palette in use.
PaletteInUse DataFilePalette(const ProgramData& data, const std::string& dataFile);

// Short, for a status line: "Palette: the game's (DESCENT.HOG)", "Palette: chosen (x.256)",
// "Palette: the data file's, not from the game's files".
std::string PaletteStatusText(const PaletteSource& source);

// Whole, with the path: "the game's palette, palette.256 of /games/DESCENT.HOG beside the
// resource file", "the chosen palette file /home/me/x.256", "the data file's palette
// (/usr/share/quorvel/quorvel.dat): no palette of the game beside the resource file".
std::string PaletteSourceText(const PaletteSource& source);

} // namespace quorvel
