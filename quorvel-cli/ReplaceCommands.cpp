// SPDX-License-Identifier: GPL-3.0-or-later
// replace, save and import-all: new resource files, written by the editor's save.

#include "common/BinaryFile.h"
#include "common/DataError.h"
#include "common/ImportFile.h"
#include "editor/core/SavePIG.h"
#include "editor/core/TexturePatchFile.h"
#include "formats/bmp/BmpReader.h"
#include "formats/png/Png.h"
#include "picture/PictureFile.h"
#include "quorvel-cli/Commands.h"
#include "quorvel-cli/ExportFolder.h"
#include "quorvel-cli/Exporter.h"
#include "quorvel-cli/FilePaths.h"
#include "quorvel-cli/Importer.h"
#include "quorvel-cli/Manifest.h"
#include "quorvel-cli/Progress.h"

namespace quorvel::cli {

namespace {

const std::string& OutputPath(const ParsedArgs& args) {
    const std::string* out = args.Value("--output");
    if (out == nullptr) {
        throw CliUsageError("missing -o OUT.PIG");
    }
    return *out;
}

// A name ending in .pog is a texture patch of the replaced bitmaps; any other a resource file.
void SaveTo(ResourceSet& set, const std::string& path, CliStreams& io) {
    if (IsTexturePatchName(path)) {
        const TexturePatch patch = OnFile(path, [&] { return PatchOfReplacements(set); });
        if (patch.Entries.empty()) {
            // The text names the output: no subject in front of it.
            throw CliFailure("", EmptyTexturePatchText(path));
        }
        OnFile(path, [&] { WriteTexturePatchFile(patch, path); });
        return;
    }
    ProgressLine progress(io, "Saving resource file", SaveMeterMaximum(set));
    OnFile(path, [&] { SavePIG(set, path, [&](std::int32_t done) { progress.Show(done); }); });
}

// The full colour table of an 8-bit BMP file or a palette PNG, as the exports write them; none
// for any other file, or one that cannot be read (which the replacement then reports).
std::optional<ColorTable> ColourTableOf(std::span<const std::uint8_t> file) {
    try {
        std::vector<RgbQuad> colours;
        if (IsPngFile(file)) {
            if (Parsed<RgbPicture> png = ReadPngPicture(file)) {
                colours = png->Palette;
            }
        } else if (Parsed<BmpRows> bmp = BmpRows::Open(file); bmp && bmp->BitCount() == 8) {
            colours.assign(bmp->Colors().begin(), bmp->Colors().end());
        }
        if (colours.size() != ColorTable{}.size()) {
            return std::nullopt;
        }
        ColorTable table{};
        std::transform(colours.begin(), colours.end(), table.begin(), [](RgbQuad colour) {
            colour.reserved = 0; // a PNG's alpha; the exports' tables hold 0 there
            return colour;
        });
        return table;
    } catch (const DataError&) {
        return std::nullopt;
    }
}

// True when the file is not what the export of the entry (a sound) gives now.
bool Changed(const std::string& path, const ExportImage& image) {
    return OnFile(path, [&] { return !image.sound->SameAs(BinaryFile::OpenRead(path)); });
}

// True when a bitmap's file, read whole into `bytes`, is not what its export gives now. A bitmap
// exported in another palette (the game's archive was not beside the file then, or another was
// chosen) and not edited since is the export in other colours: unchanged. Put back, its colours
// would be mapped anew into this palette and its indices change.
bool PictureChanged(const std::string& path, std::span<const std::uint8_t> bytes,
                    const ExportImage& image) {
    const std::vector<std::uint8_t> exported = PictureFileBytes(path, *image.picture);
    if (std::ranges::equal(bytes, exported)) {
        return false;
    }
    if (bytes.size() != exported.size()) {
        return true;
    }
    const std::optional<ColorTable> colours = ColourTableOf(bytes);
    if (!colours) {
        return true;
    }
    Dib recoloured = *image.picture;
    recoloured.Colors = *colours;
    return !std::ranges::equal(PictureFileBytes(path, recoloured), bytes);
}

std::string ReadManifest(const std::string& path) {
    return OnFile(path, [&] {
        // A manifest lists at most 4,400 entries; anything far larger is not one.
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path, 16 << 20);
        return std::string(bytes.begin(), bytes.end());
    });
}

} // namespace

int RunReplace(const ParsedArgs& args, CliStreams& io) {
    const std::string& out = OutputPath(args);
    if (args.operands.size() < 3) {
        throw CliUsageError("missing FILE.PIG, ENTRY or IN");
    }
    if (args.operands.size() % 2 == 0) {
        throw CliUsageError("'" + args.operands.back() + "' has no file to replace it from");
    }
    const FitOptions fit = ParseFitOptions(args);
    ResourceSet set = OpenResourceFile(args, args.operands[0]);
    DataFile data(args, set.MainPIG, io);
    for (std::size_t i = 1; i < args.operands.size(); i += 2) {
        const std::string& in = args.operands[i + 1];
        const EntryPos pos = ResolveEntry(set, args.operands[i], set.MainPIG, KindOfContent(in));
        ReplaceFromFile(set, pos, in, fit, data);
    }
    SaveTo(set, out, io);
    return Success;
}

int RunSave(const ParsedArgs& args, CliStreams& io) {
    const std::string& out = OutputPath(args);
    ExpectOperands(args, 1, "FILE.PIG");
    ResourceSet set = OpenResourceFile(args, args.operands[0]);
    SaveTo(set, out, io);
    return Success;
}

int RunImportAll(const ParsedArgs& args, CliStreams& io) {
    const std::string& out = OutputPath(args);
    ExpectOperands(args, 2, "FILE.PIG or DIR");
    const std::string& dir = args.operands[1];
    UniqueFd folderLock;
    LockImportFolder(dir, folderLock);
    const std::string manifestPath = JoinPath(dir, ManifestFileName);
    const std::vector<ManifestRow> rows = ParseManifest(ReadManifest(manifestPath), manifestPath);
    ResourceSet set = OpenResourceFile(args, args.operands[0]);
    DataFile data(args, set.MainPIG, io);

    if (!set.TextureList.empty()) {
        // Looked up now: its warnings are lines of their own, not cut into the progress line.
        data.CurrentPalette();
    }
    // Every row is checked and every changed file converted before anything is written.
    std::vector<std::string> replaced;
    {
        ProgressLine progress(io, "Comparing", static_cast<long>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            progress.Show(static_cast<long>(i));
            const EntryPos pos = ManifestEntry(set, rows[i], manifestPath);
            const std::string path = JoinPath(dir, rows[i].file);
            const ExportImage image = BuildExport(set, pos, data);
            if (image.sound) {
                if (!Changed(path, image)) {
                    continue;
                }
                ReplaceFromFile(set, pos, path, FitOptions{}, data);
            } else {
                // Read once, for the comparison and the conversion.
                const std::vector<std::uint8_t> bytes =
                    OnFile(path, [&] { return ReadImportFile(path); });
                if (!PictureChanged(path, bytes, image)) {
                    continue;
                }
                ReplaceBitmapFromBytes(set, pos, path, bytes, data);
            }
            replaced.push_back("Replaced " + std::string(KindWord(pos.kind)) + " " +
                               EntryLabel(set, pos) + " (@" + std::to_string(rows[i].index) +
                               ") from " + path);
        }
    }
    if (replaced.empty()) {
        io.out << "No exported file has changed; " << out << " not written\n";
        return Success;
    }
    SaveTo(set, out, io);
    for (const std::string& line : replaced) {
        io.out << line << '\n';
    }
    io.out << replaced.size() << (replaced.size() == 1 ? " entry" : " entries") << " replaced; "
           << out << " written\n";
    return Success;
}

} // namespace quorvel::cli
