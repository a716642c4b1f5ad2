// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the game's palette for a resource file, in this order: the file the user chose (a
// palette file or a HOG archive), then the game's files in the resource file's folder. The data
// file's palette (DataFilePalette) is the caller's last choice when neither gives one.
//
// The game's files: the HOG archive named descent.hog in any case (several such names are tried
// sorted by name, byte by byte); only when the folder has none, every *.hog there (any case), in
// the same order, the first one holding a member palette.256 winning. Archives without that
// member are skipped without a word: a mission's archive lies there as well.
//
// The later game's resource files (they begin with "PPIG") each have a palette of their own,
// named after them, in the game's archive descent2.hog (the demo's d2demo.hog): groupa.pig has
// groupa.256, and the demo's d2demo.pig has groupa.256 too. The same search, with those archive
// names and that member; never palette.256 or the archive's default.256, which are the first
// game's colours.

#include "editor/core/PaletteInUse.h"
#include "formats/InputFault.h"
#include "formats/pig/PigFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The name of the first game's archive, compared without regard to case.
inline constexpr const char* GameArchiveName = "descent.hog";

// The later game's archives, compared without regard to case: the full game's and the demo's.
inline constexpr const char* LaterGameArchiveNames[] = {"descent2.hog", "d2demo.hog"};

// Where a resource file's palette is looked for in the game's archives.
struct GamePaletteRule {
    std::vector<std::string> ArchiveNames; // the game's own archives (lower case)
    std::string Member;                    // the palette member (lower case)

    friend bool operator==(const GamePaletteRule&, const GamePaletteRule&) = default;
};

// The palette member of a later-game resource file, by its name without the folder: d2demo.pig
// has groupa.256, any other its own name with .256 (water.pig, water.256). Lower case.
std::string LaterGamePaletteMember(const std::string& resourceFileName);

// The rule of a resource file of the layout, at `resourceFile`.
GamePaletteRule PaletteRuleOf(HeaderLayout layout, const std::string& resourceFile);
// The rule of the resource file at `resourceFile`, read from it: the later game's when its first
// bytes are "PPIG", else the first game's (also when it cannot be read: opening it says why).
GamePaletteRule PaletteRuleOf(const std::string& resourceFile);

// The rule's archives as the user is told of them: "DESCENT.HOG", "DESCENT2.HOG or D2DEMO.HOG".
std::string GameArchivesText(const GamePaletteRule& rule);

// A source that was tried and refused; the next one was used.
struct PaletteFault {
    std::string File;
    std::string Text;

    // "FILE: TEXT".
    std::string Line() const { return File + ": " + Text; }

    friend bool operator==(const PaletteFault&, const PaletteFault&) = default;
};

struct GamePaletteSearch {
    std::optional<PaletteInUse> Found; // nothing: the data file's palette is the one left
    std::vector<PaletteFault> Faults;  // in the order the sources were tried
};

// Tries `chosenFile` (none when empty), then the game's files beside `resourceFile`. A file that
// cannot be read, one that is no palette file or HOG archive, a member palette.256 shorter than
// 768 bytes or with a byte above 63: each is a fault naming the file, and the search goes on.
// The rule is the file's own (PaletteRuleOf), or the one given for a file already read.
GamePaletteSearch FindGamePalette(const std::string& chosenFile, const std::string& resourceFile);
GamePaletteSearch FindGamePalette(const std::string& chosenFile, const std::string& resourceFile,
                                  const GamePaletteRule& rule);

// The archives of the folder (with its '/', or empty for the current one) that the search tries
// in this order: those named as one of `gameArchives` (descent.hog unless given) when there are
// any, else every *.hog. Regular files only (links followed). A folder that cannot be listed is
// a fault.
std::vector<std::string>
GameArchivesIn(const std::string& folder, std::vector<PaletteFault>& faults,
               const std::vector<std::string>& gameArchives = {GameArchiveName});

// A chosen file read as a palette file or a HOG archive (ReadPaletteOrHog, an archive's `member`),
// as the palette in use with its source; the fault's text is what the user sees beside the file's
// name ("File not found", "member palette.256: ...").
Parsed<PaletteInUse> ReadChosenPalette(const std::string& path,
                                       std::string_view member = HogPaletteMember);

} // namespace quorvel
