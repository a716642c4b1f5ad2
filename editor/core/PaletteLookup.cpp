// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/PaletteLookup.h"

#include "common/BinaryFile.h"
#include "common/FileFault.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"
#include "editor/core/HogFile.h"
#include "formats/hog/Hog.h"
#include "formats/pig/PigIdentity.h"

#include <algorithm>
#include <filesystem>

namespace quorvel {

namespace {

// Far more than the game's archive (a few megabytes) or any mission's: a file beyond it is not
// read into memory for its palette.
constexpr std::int64_t LargestPaletteSource = std::int64_t{256} << 20;

// The file's bytes, or the fault's text: the system's, or "too large".
Parsed<std::vector<std::uint8_t>> ReadSourceFile(const std::string& path) {
    try {
        BinaryFile file = BinaryFile::OpenRead(path);
        const std::int64_t size = file.Size();
        if (size > LargestPaletteSource) {
            return InputFault{"File too large (" + std::to_string(size) +
                              " bytes) to hold the game's palette"};
        }
        return file.Read(static_cast<std::size_t>(size));
    } catch (const FileFault& error) {
        return InputFault{error.what()};
    }
}

// More than any palette member holds (768 bytes, or 9,472 with the light tables behind them).
constexpr std::uint32_t LargestPaletteMember = 64 << 10;

// An archive beside the resource file may be a mission's or a data archive of hundreds of
// megabytes, and every command looks at each of them: only the entries' headers are read, up to
// the member palette.256. What comes back is a small archive of its own for the palette's
// readers: the signature, that member's header and its data as far as the file holds it (so that
// a member cut short is still told), the signature alone when it holds no such member, nothing
// when it is no archive.
Parsed<std::vector<std::uint8_t>> ReadArchivePaletteMember(const std::string& path,
                                                           const std::string& member) {
    try {
        const BinaryFile file = BinaryFile::OpenRead(path);
        std::vector<std::uint8_t> found(formats::HogSignature.begin(), formats::HogSignature.end());
        const HogFileWalk walk = WalkHogFile(file, 0, [&](const HogFileEntry& entry) {
            if (!SameTextWithoutCase(entry.header.Name(), member)) {
                return true;
            }
            formats::HogEntryHeader header = entry.header;
            if (entry.held == header.size && header.size > LargestPaletteMember) {
                header.size = static_cast<std::uint32_t>(PaletteSize); // all the palette is
            }
            const std::vector<std::uint8_t> data = file.ReadAt(
                entry.headerOffset + static_cast<std::int64_t>(formats::HogEntryHeaderSize),
                static_cast<std::size_t>(std::min<std::int64_t>(entry.held, header.size)));
            const auto encoded = header.Encode();
            found.insert(found.end(), encoded.begin(), encoded.end());
            found.insert(found.end(), data.begin(), data.end());
            return false;
        });
        if (walk.end == HogFileEnd::NoSignature) {
            return std::vector<std::uint8_t>{};
        }
        return found;
    } catch (const FileFault& error) {
        return InputFault{error.what()};
    }
}

// The published pairs of the later game's resource files and palettes; the demo's file is the one
// named otherwise. A resource file of another name (a mission's own) has its own name too.
struct PalettePair {
    std::string_view resourceFile;
    std::string_view palette;
};
constexpr PalettePair PublishedPalettePairs[] = {
    {"d2demo", "groupa"}, {"groupa", "groupa"}, {"water", "water"},   {"fire", "fire"},
    {"ice", "ice"},       {"alien1", "alien1"}, {"alien2", "alien2"},
};

bool StartsWithLaterGameSignature(const std::string& path) {
    try {
        const BinaryFile file = BinaryFile::OpenRead(path);
        if (file.Size() < std::int64_t(LaterGameSignature.size())) {
            return false;
        }
        const std::vector<std::uint8_t> leading = file.ReadAt(0, LaterGameSignature.size());
        return std::equal(leading.begin(), leading.end(), LaterGameSignature.begin());
    } catch (const FileFault&) {
        return false;
    }
}

} // namespace

std::string LaterGamePaletteMember(const std::string& resourceFileName) {
    std::string stem = LowerText(resourceFileName);
    if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos) {
        stem.erase(dot);
    }
    for (const PalettePair& pair : PublishedPalettePairs) {
        if (stem == pair.resourceFile) {
            return std::string(pair.palette) + ".256";
        }
    }
    return stem + ".256";
}

GamePaletteRule PaletteRuleOf(HeaderLayout layout, const std::string& resourceFile) {
    if (layout != HeaderLayout::LaterGame) {
        return {{GameArchiveName}, HogPaletteMember};
    }
    return {{std::begin(LaterGameArchiveNames), std::end(LaterGameArchiveNames)},
            LaterGamePaletteMember(NamePart(resourceFile))};
}

GamePaletteRule PaletteRuleOf(const std::string& resourceFile) {
    return PaletteRuleOf(StartsWithLaterGameSignature(resourceFile) ? HeaderLayout::LaterGame
                                                                    : HeaderLayout::FirstGame,
                         resourceFile);
}

std::string GameArchivesText(const GamePaletteRule& rule) {
    std::string text;
    for (std::string name : rule.ArchiveNames) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
        text += (text.empty() ? "" : " or ") + name;
    }
    return text;
}

Parsed<PaletteInUse> ReadChosenPalette(const std::string& path, std::string_view member) {
    const Parsed<std::vector<std::uint8_t>> bytes = ReadSourceFile(path);
    if (const InputFault* fault = bytes.Fault()) {
        return *fault;
    }
    const Parsed<Palette> palette = ReadPaletteOrHog(*bytes, member);
    if (const InputFault* fault = palette.Fault()) {
        return *fault;
    }
    // Read as an archive exactly when the archive holds the member it was read from.
    const bool inHog = FindHogPaletteMember(*bytes, member).has_value();
    return MakePaletteInUse(*palette, {PaletteOrigin::Chosen, path, inHog, std::string(member)});
}

std::vector<std::string> GameArchivesIn(const std::string& folder,
                                        std::vector<PaletteFault>& faults,
                                        const std::vector<std::string>& gameArchives) {
    const std::filesystem::path listed = folder.empty() ? "." : folder;
    std::vector<std::string> named;
    std::vector<std::string> others;
    std::error_code error;
    std::filesystem::directory_iterator entries(listed, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code typeError;
        if (!entries->is_regular_file(typeError)) {
            continue;
        }
        const std::string name = entries->path().filename().string();
        const std::string lowered = LowerText(name);
        if (std::find(gameArchives.begin(), gameArchives.end(), lowered) != gameArchives.end()) {
            named.push_back(name);
        } else if (lowered.size() > 4 && lowered.ends_with(".hog")) {
            others.push_back(name);
        }
    }
    if (error) {
        faults.push_back({listed.string(), IoErrorText(error.value())});
        return {};
    }
    std::vector<std::string>& tried = named.empty() ? others : named;
    std::sort(tried.begin(), tried.end());
    for (std::string& name : tried) {
        name = folder + name;
    }
    return tried;
}

GamePaletteSearch FindGamePalette(const std::string& chosenFile, const std::string& resourceFile) {
    return FindGamePalette(chosenFile, resourceFile, PaletteRuleOf(resourceFile));
}

GamePaletteSearch FindGamePalette(const std::string& chosenFile, const std::string& resourceFile,
                                  const GamePaletteRule& rule) {
    GamePaletteSearch search;
    if (!chosenFile.empty()) {
        Parsed<PaletteInUse> chosen = ReadChosenPalette(chosenFile, rule.Member);
        if (chosen) {
            search.Found = std::move(*chosen);
            return search;
        }
        search.Faults.push_back({chosenFile, chosen.Fault()->Text});
    }
    const std::vector<std::string> archives =
        GameArchivesIn(DirectoryPart(resourceFile), search.Faults, rule.ArchiveNames);
    // Every archive named as the game's must hold the palette; of the other archives only those
    // that hold a member of that name are the game's.
    const bool named = !archives.empty() &&
                       std::find(rule.ArchiveNames.begin(), rule.ArchiveNames.end(),
                                 LowerText(NamePart(archives.front()))) != rule.ArchiveNames.end();
    for (const std::string& archive : archives) {
        const Parsed<std::vector<std::uint8_t>> bytes =
            ReadArchivePaletteMember(archive, rule.Member);
        if (const InputFault* fault = bytes.Fault()) {
            search.Faults.push_back({archive, fault->Text});
            continue;
        }
        if (!named && !FindHogPaletteMember(*bytes, rule.Member)) {
            continue;
        }
        const Parsed<Palette> palette = ReadHogPalette(*bytes, rule.Member);
        if (palette) {
            search.Found =
                MakePaletteInUse(*palette, {PaletteOrigin::GameFiles, archive, true, rule.Member});
            return search;
        }
        search.Faults.push_back({archive, palette.Fault()->Text});
    }
    return search;
}

} // namespace quorvel
