// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/PaletteLookup.h"

#include "common/BinaryFile.h"
#include "common/FileFault.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"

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

} // namespace

Parsed<Palette> ReadChosenPalette(const std::string& path) {
    const Parsed<std::vector<std::uint8_t>> bytes = ReadSourceFile(path);
    if (const InputFault* fault = bytes.Fault()) {
        return *fault;
    }
    return ReadPaletteOrHog(*bytes);
}

std::vector<std::string> GameArchivesIn(const std::string& folder,
                                        std::vector<PaletteFault>& faults) {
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
        if (lowered == GameArchiveName) {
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
    GamePaletteSearch search;
    if (!chosenFile.empty()) {
        const Parsed<std::vector<std::uint8_t>> bytes = ReadSourceFile(chosenFile);
        const Parsed<Palette> palette =
            bytes ? ReadPaletteOrHog(*bytes) : Parsed<Palette>(*bytes.Fault());
        if (palette) {
            // Read as an archive exactly when the archive holds the member it was read from.
            const bool inHog = FindHogPaletteMember(*bytes).has_value();
            search.Found = MakePaletteInUse(*palette, {PaletteOrigin::Chosen, chosenFile, inHog});
            return search;
        }
        search.Faults.push_back({chosenFile, palette.Fault()->Text});
    }
    const std::vector<std::string> archives =
        GameArchivesIn(DirectoryPart(resourceFile), search.Faults);
    // Every descent.hog is the game's and must hold the palette; of the other archives only those
    // that hold a member of that name are the game's.
    const bool named =
        !archives.empty() && LowerText(NamePart(archives.front())) == GameArchiveName;
    for (const std::string& archive : archives) {
        const Parsed<std::vector<std::uint8_t>> bytes = ReadSourceFile(archive);
        if (const InputFault* fault = bytes.Fault()) {
            search.Faults.push_back({archive, fault->Text});
            continue;
        }
        if (!named && !FindHogPaletteMember(*bytes)) {
            continue;
        }
        const Parsed<Palette> palette = ReadHogPalette(*bytes);
        if (palette) {
            search.Found = MakePaletteInUse(*palette, {PaletteOrigin::GameFiles, archive, true});
            return search;
        }
        search.Faults.push_back({archive, palette.Fault()->Text});
    }
    return search;
}

} // namespace quorvel
