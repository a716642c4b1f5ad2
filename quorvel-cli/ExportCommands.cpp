// export and export-all: entries out of a resource file, as the editor's Save... buttons write
// them.

#include "common/AtomicFile.h"
#include "common/IoError.h"
#include "quorvel-cli/Commands.h"
#include "quorvel-cli/ExportNames.h"
#include "quorvel-cli/Exporter.h"
#include "quorvel-cli/FilePaths.h"
#include "quorvel-cli/Manifest.h"
#include "quorvel-cli/Progress.h"

#include <dirent.h>
#include <filesystem>
#include <span>
#include <sys/stat.h>
#include <unordered_set>

namespace quorvel::cli {

namespace {

// Makes the directory, and those it lies in, unless it exists.
void EnsureDirectory(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        throw CliFailure(dir, error == std::errc::file_exists || error == std::errc::not_a_directory
                                  ? "Not a directory"
                                  : IoErrorText(error.value()));
    }
}

// The names the directory holds, from one listing: the files of an export into a fresh folder are
// then checked and created without a status call each.
std::unordered_set<std::string> ExistingNames(const std::string& dir) {
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) {
        throw CliFailure(dir, IoErrorText(errno));
    }
    std::unordered_set<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        names.emplace(entry->d_name);
    }
    ::closedir(folder);
    return names;
}

// Nothing in the directory is overwritten without --force, and the resource file never; all
// names are checked before the first file is written. A link counts as a file, even one that
// points nowhere.
void RefuseExisting(const std::string& dir, const std::vector<std::string>& names,
                    const std::unordered_set<std::string>& existing, bool force,
                    const std::string& pig) {
    for (const std::string& name : names) {
        if (!existing.contains(name)) {
            continue;
        }
        const std::string path = JoinPath(dir, name);
        if (SameFile(path, pig)) {
            throw CliFailure(path, WouldOverwriteResourceFileText);
        }
        if (!force) {
            throw CliFailure(path, "File exists (use --force to overwrite)");
        }
    }
}

// A name the listing did not hold is created in place; one that exists (or came to exist since)
// is replaced by a complete new file through a temporary one.
// `bytes` is made inside, so that its errors name the file too.
template <typename MakeBytes>
void WriteExportIn(const std::string& path, bool exists, MakeBytes&& makeBytes) {
    OnFile(path, [&] {
        const auto bytes = makeBytes();
        if (exists || !WriteNewFile(path, bytes)) {
            AtomicFile file(path, Durability::Deferred);
            file.File().Write(bytes);
            file.Commit();
        }
    });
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
    const ResourceSet set = OpenResourceFile(args.operands[0]);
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
    const ResourceSet set = OpenResourceFile(args.operands[0]);
    const std::string& dir = args.operands[1];
    DataFile data(args, set.MainPIG, io);

    const std::vector<ExportFile> files = ExportFiles(set, PictureExtension(args));
    EnsureDirectory(dir);
    std::vector<std::string> targets;
    for (const ExportFile& file : files) {
        targets.push_back(file.name);
    }
    targets.push_back(ManifestFileName);
    const std::unordered_set<std::string> existing = ExistingNames(dir);
    RefuseExisting(dir, targets, existing, args.Has("--force"), set.MainPIG);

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
        ProgressLine progress(io, "Exporting", static_cast<long>(files.size()));
        for (std::size_t i = 0; i < files.size(); ++i) {
            progress.Show(static_cast<long>(i));
            const ExportImage image = BuildExport(set, files[i].pos, data);
            const std::string path = JoinPath(dir, files[i].name);
            WriteExportIn(path, existing.contains(files[i].name),
                          [&] { return image.FileBytes(path); });
            if (!image.faults.empty()) {
                progress.Clear();
                ReportFaults(io, set, files[i].pos, image);
                faulty = true;
            }
            manifest.push_back(ManifestRowFor(set, files[i].pos, files[i].name));
        }
    }
    const std::string manifestPath = JoinPath(dir, ManifestFileName);
    const std::string text = ManifestText(manifest, set.MainPIG);
    WriteExportIn(manifestPath, existing.contains(ManifestFileName), [&] {
        return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    });
    OnFile(dir, [&] { SyncFileSystem(dir); });
    // Every bitmap is exported; the sounds are those not left out.
    io.out << "Exported " << set.TextureList.size() << " bitmaps and "
           << files.size() - set.TextureList.size() << " sounds to " << dir << " (manifest "
           << ManifestFileName << ")\n";
    ReportLeftOut(io.out, set);
    return faulty ? Failure : Success;
}

} // namespace quorvel::cli
