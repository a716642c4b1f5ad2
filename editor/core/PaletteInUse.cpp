// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/PaletteInUse.h"

#include "common/TextRoutines.h"

namespace quorvel {

namespace {

// "palette.256 of PATH" for an archive, else the path.
std::string WhereIn(const PaletteSource& source, const std::string& path) {
    // Names the member that was actually read, so a later game's palette shows as "groupa.256 of
    // PATH".
    return source.InHog ? source.Member + " of " + path : path;
}

} // namespace

PaletteInUse MakePaletteInUse(const Palette& bytes, PaletteSource source) {
    // Colors is derived here from the same bytes, which keeps the two in step. The mapping stays
    // null until MappingOf is first called.
    return {bytes, GameColorTableOf(bytes), std::move(source), nullptr};
}

PaletteMapping& MappingOf(const PaletteInUse& palette) {
    // Built on first use, which is why Mapping is mutable. Copies taken after this call share the
    // mapping; a copy taken before it still holds null and builds its own.
    if (!palette.Mapping) {
        palette.Mapping = std::make_shared<PaletteMapping>(palette.Colors);
    }
    return *palette.Mapping;
}

PaletteInUse DataFilePalette(const ProgramData& data, const std::string& dataFile) {
    // Not read from an archive, so Member keeps its default and goes unused.
    return MakePaletteInUse(data.PaletteBytes, {PaletteOrigin::DataFile, dataFile, false});
}

std::string PaletteStatusText(const PaletteSource& source) {
    switch (source.Origin) {
    case PaletteOrigin::Chosen:
        return "Palette: chosen (" + NamePart(source.File) + ")";
    case PaletteOrigin::GameFiles:
        return "Palette: the game's (" + NamePart(source.File) + ")";
    case PaletteOrigin::DataFile:
        // Leaves the switch for the return below it, so the function has a result on every path.
        break;
    }
    return "Palette: the data file's, not from the game's files";
}

std::string PaletteSourceText(const PaletteSource& source) {
    switch (source.Origin) {
    case PaletteOrigin::Chosen:
        return std::string("the chosen palette, ") + WhereIn(source, source.File);
    case PaletteOrigin::GameFiles:
        return "the game's palette, " + WhereIn(source, source.File) + " beside the resource file";
    case PaletteOrigin::DataFile:
        break;
    }
    // Gives the path directly instead of through WhereIn, as DataFilePalette sets InHog to false.
    return "the data file's palette (" + source.File +
           "): no palette of the game beside the resource file";
}

} // namespace quorvel
