// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/Session.h"

#include "common/BinaryFile.h"
#include "editor/core/DataFileLocation.h"
#include "editor/core/TexturePatchFile.h"
#include "editor/core/sounds/SoundCollection.h"

namespace quorvel::cli {

// Loads the resource file a command works on, lays a texture patch over it if one was given, and
// finds the program data and palette that go with it. DataFile settles its paths when constructed
// but reads nothing until asked. Get, Search and CurrentPalette each keep their result, so a file
// is read and a warning written once per object. CurrentPalette goes through Search first and
// falls back on Get.
ResourceSet OpenResourceFile(const std::string& path) {
    return OnFile(path, [&] {
        // Opened here, and not by the editor's acceptance test, which says only "no" for a file
        // that cannot be opened: the failure names why.
        PigCandidate candidate = IdentifyPIG(BinaryFile::OpenRead(path));
        // Tested before Accepted(), so a file of sounds alone goes to its own reader whatever that
        // answer would be.
        if (HoldsSoundsAlone(candidate)) {
            return ReadSoundCollection(std::move(*candidate.File), path);
        }
        if (!candidate.Accepted()) {
            throw CliFailure("", PigRefusalText(candidate));
        }
        return ReadPIG(std::move(candidate));
    });
}

ResourceSet OpenResourceFile(const ParsedArgs& args, const std::string& path) {
    ResourceSet set = OpenResourceFile(path);
    // The resource file is already loaded here, so its failure is reported ahead of an empty
    // --patch.
    if (const std::string* patch = args.Value("--patch")) {
        if (patch->empty()) {
            throw CliUsageError("--patch needs a file");
        }
        OnFile(*patch, [&] { ApplyTexturePatch(set, ReadTexturePatchFile(*patch), *patch); });
    }
    return set;
}

// Ask before the command makes replacements of its own, which would count as patched too. An index
// past the bitmaps gives false.
bool Patched(const ResourceSet& set, const ParsedArgs& args, std::size_t index) {
    // Each command opens the patch over a file just loaded: its only replacements are the patch's.
    return args.Has("--patch") && index < set.TextureList.size() &&
           set.TextureList[index].ReplacementData.has_value();
}

DataFile::DataFile(const ParsedArgs& args, const std::string& resourceFile, CliStreams& io)
    : path_(args.Value("--data") ? *args.Value("--data") : LocateProgramData(ProgramDir())),
      chosenPalette_(args.Value("--palette") ? *args.Value("--palette") : std::string()),
      resourceFile_(resourceFile), quiet_(args.Has("--quiet")), io_(io) {
    // From here on an empty chosenPalette_ means that no --palette was given, so an empty value
    // has to be refused now or it would pass for a missing option.
    if (args.Value("--palette") && chosenPalette_.empty()) {
        throw CliUsageError("--palette needs a file");
    }
}

const ProgramData& DataFile::Get() {
    if (!data_) {
        data_ = OnFile(path_, [&] { return ReadProgramData(path_); });
    }
    return *data_;
}

const GamePaletteSearch& DataFile::Search() {
    // The result is kept even when no palette was found, so a later call neither searches nor
    // repeats the faults.
    if (!search_) {
        search_ = FindGamePalette(chosenPalette_, resourceFile_);
        for (const PaletteFault& fault : search_->Faults) {
            io_.err << ProgramName << ": warning: " << fault.Line() << '\n';
        }
    }
    return *search_;
}

const PaletteInUse& DataFile::CurrentPalette() {
    if (!palette_) {
        if (const GamePaletteSearch& search = Search(); search.Found) {
            palette_ = *search.Found;
        } else {
            // Only this branch needs the data file; if reading it fails, the exception leaves
            // before the warning and palette_ stays unset.
            palette_ = DataFilePalette(Get(), path_);
            if (!quiet_) {
                io_.err << ProgramName << ": warning: no palette of the game found beside "
                        << resourceFile_ << ": the colours are the data file's palette (" << path_
                        << "); --palette with the game's "
                        << GameArchivesText(PaletteRuleOf(resourceFile_))
                        << " or a palette file gives the game's\n";
            }
        }
    }
    return *palette_;
}

PaletteSource DataFile::CurrentPaletteSource() {
    if (palette_) {
        return palette_->Source;
    }
    // The answer is not stored in palette_, so a later CurrentPalette still loads the fallback and
    // gives its warning. The search itself can write fault warnings here.
    const GamePaletteSearch& search = Search();
    return search.Found ? search.Found->Source
                        : PaletteSource{PaletteOrigin::DataFile, path_, false};
}

} // namespace quorvel::cli
