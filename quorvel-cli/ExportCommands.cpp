// SPDX-License-Identifier: GPL-3.0-or-later
// export and export-all: entries out of a resource file, as the editor's Save... buttons write
// them.

#include "common/AtomicFile.h"
#include "common/FileFault.h"
#include "quorvel-cli/Commands.h"
#include "quorvel-cli/ExportFolder.h"
#include "quorvel-cli/ExportNames.h"
#include "quorvel-cli/Exporter.h"
#include "quorvel-cli/FilePaths.h"
#include "quorvel-cli/MadeAhead.h"
#include "quorvel-cli/Manifest.h"
#include "quorvel-cli/Progress.h"

#include <array>
#include <functional>
#include <span>
#include <sys/stat.h>

namespace quorvel::cli {

namespace {

// Nothing in the directory is overwritten without --force, and the resource file never; all
// names are checked before the first file is written. A link counts as a file, even one that
// points nowhere, and is never written through: with --force it is refused, as a name that is no
// regular file is.
void RefuseExisting(const ExportFolder& folder, const std::vector<std::string>& names, bool force,
                    const std::string& pig) {
    for (const std::string& name : names) {
        if (!folder.Existing().contains(name)) {
            continue;
        }
        const std::string path = folder.ShownPath(name);
        struct stat info {};
        const bool listed = ::lstat(path.c_str(), &info) == 0;
        if (SameFile(path, pig)) {
            throw CliFailure(path, WouldOverwriteResourceFileText);
        }
        if (!force) {
            throw CliFailure(path, "File exists (use --force to overwrite)");
        }
        if (listed && S_ISLNK(info.st_mode)) {
            throw CliFailure(path, SymbolicLinkText);
        }
        if (listed && !S_ISREG(info.st_mode)) {
            throw CliFailure(path, "Not a regular file");
        }
    }
}

// A name the folder did not hold is created in place; one that exists (or came to exist since)
// is replaced by a complete new file through a temporary one, the name itself replaced: a link
// planted there meanwhile is replaced, not followed. `write` fills the new file; its errors name
// the file as the user knows it, unless they were met reading the resource file.
void WriteExportIn(const ExportFolder& folder, const std::string& name,
                   const std::function<void(BinaryFile&)>& write) {
    const std::string path = folder.WritePath(name);
    try {
        if (folder.Existing().contains(name) || !WriteNewFile(path, write)) {
            AtomicFile file(path, Durability::Deferred, LinkRule::Refuse);
            write(file.File());
            file.Commit();
        }
    } catch (const FileFault& error) {
        throw CliFailure(error.InSourceFile() ? error.Path() : folder.ShownPath(name),
                         error.what());
    }
}

// An output named .bmp or .png for a sound, or .wav for a bitmap, would hold the other kind's
// format.
std::string OtherKindText(const ResourceSet& set, const EntryPos& pos) {
    const bool bitmap = pos.kind == EntryKind::Bitmap;
    return std::string(KindWord(pos.kind)) + " " + EntryLabel(set, pos) + " is exported as a " +
           (bitmap ? "BMP or PNG" : "WAV") + " file; give the output the extension " +
           (bitmap ? ".bmp or .png" : ".wav");
}

// "Left out 2 packed sounds, which cannot be converted: laser01, laser02"; nothing without one.
void ReportLeftOut(std::ostream& out, const ResourceSet& set) {
    std::size_t count = 0;
    std::string names;
    for (std::size_t i = 0; i < set.SoundList.size(); ++i) {
        if (set.SoundList[i].Packed()) {
            names += (count++ == 0 ? "" : ", ") + EntryLabel(set, {EntryKind::Sound, i});
        }
    }
    if (count > 0) {
        out << "Left out " << count << (count == 1 ? " packed sound" : " packed sounds")
            << ", which cannot be converted: " << names << '\n';
    }
}

// The extension of the bitmaps' files: --format bmp (the default) or png.
std::string PictureExtension(const ParsedArgs& args) {
    const std::string* format = args.Value("--format");
    if (format == nullptr || *format == "bmp") {
        return ".bmp";
    }
    if (*format == "png") {
        return ".png";
    }
    throw CliUsageError("--format must be bmp or png");
}

} // namespace

int RunExport(const ParsedArgs& args, CliStreams& io) {
    ExpectOperands(args, 3, "FILE.PIG, ENTRY or OUT");
    const ResourceSet set = OpenResourceFile(args, args.operands[0]);
    const std::string& out = args.operands[2];
    const std::optional<EntryKind> outKind = KindOfExtension(out);
    const EntryPos pos = ResolveEntry(set, args.operands[1], set.MainPIG, outKind);
    if (outKind && *outKind != pos.kind) {
        throw CliFailure(out, OtherKindText(set, pos));
    }
    DataFile data(args, set.MainPIG, io);
    if (SameFile(out, set.MainPIG)) {
        throw CliFailure(out, WouldOverwriteResourceFileText);
    }
    const ExportImage image = BuildExport(set, pos, data);
    WriteExport(image, out);
    return ReportFaults(io, set, pos, image) ? Failure : Success;
}

int RunExportAll(const ParsedArgs& args, CliStreams& io) {
    ExpectOperands(args, 2, "FILE.PIG or DIR");
    const ResourceSet set = OpenResourceFile(args, args.operands[0]);
    WarnOfSharedBodies(io, set);
    const std::string& dir = args.operands[1];
    DataFile data(args, set.MainPIG, io);

    const std::string extension = PictureExtension(args);
    const std::vector<ExportFile> files = ExportFiles(set, extension);
    ExportFolder folder(dir);
    std::vector<std::string> targets;
    for (const ExportFile& file : files) {
        targets.push_back(file.name);
    }
    targets.push_back(ManifestFileName);
    RefuseExisting(folder, targets, args.Has("--force"), set.MainPIG);

    // Thousands of small files: each is flushed with the others in one step at the end, not on
    // its own.
    RemoveStaleSaveLeftovers(dir);
    if (!set.TextureList.empty()) {
        // Looked up now: its warnings are lines of their own, not cut into the progress line.
        data.CurrentPalette();
    }
    bool faulty = false;
    std::vector<ManifestRow> manifest;
    {
        // The next entry is read, decoded and made into its file while this one is written; a
        // bitmap's file lies in one of the two buffers until the one after the next is made.
        std::array<ExportBuffers, 2> buffers;
        MadeAhead<ExportImage> images(files.size(), [&](std::size_t i) {
            return BuildFileExport(set, files[i].pos, data, buffers[i % 2], files[i].name);
        });
        ProgressLine progress(io, "Exporting", static_cast<long>(files.size()));
        for (std::size_t i = 0; i < files.size(); ++i) {
            progress.Show(static_cast<long>(i));
            const ExportImage image = images.Take();
            WriteExportIn(folder, files[i].name,
                          [&](BinaryFile& out) { image.WriteTo(out, files[i].name); });
            if (!image.faults.empty()) {
                progress.Clear();
                ReportFaults(io, set, files[i].pos, image);
                faulty = true;
            }
            manifest.push_back(ManifestRowFor(set, files[i].pos, files[i].name));
        }
    }
    const std::string text = ManifestText(manifest, set.MainPIG);
    WriteExportIn(folder, ManifestFileName, [&](BinaryFile& out) {
        out.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    });
    folder.Finish();
    // Every bitmap is exported; the sounds are those not left out.
    io.out << "Exported " << set.TextureList.size() << " bitmaps and "
           << files.size() - set.TextureList.size() << " sounds to " << dir << " (manifest "
           << ManifestFileName << ")\n";
    ReportLeftOut(io.out, set);
    return faulty ? Failure : Success;
}

} // namespace quorvel::cli
