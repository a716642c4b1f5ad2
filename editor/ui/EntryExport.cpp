// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/EntryExport.h"

#include "common/TextRoutines.h"
#include "editor/core/images/MessageHooks.h"
#include "editor/core/images/TextureRecord.h"
#include "editor/core/sounds/SoundRecord.h"
#include "editor/ui/Hourglass.h"
#include "quorvel-cli/ExportNames.h"

#include <QMimeData>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <filesystem>

namespace quorvel {

namespace {

// The export-all names of the picked entries, in directory order. The names are made for the
// whole file, so that an entry has the name export-all gives it whichever others are picked.
std::vector<cli::ExportFile> PickedFiles(const ResourceSet& set, const PickedEntries& picked,
                                         const std::string& pictureExtension) {
    // Sorted copies, because binary_search below needs ascending indexes and the picks may come in
    // any order.
    std::vector<std::size_t> textures = picked.textures;
    std::vector<std::size_t> sounds = picked.sounds;
    std::sort(textures.begin(), textures.end());
    std::sort(sounds.begin(), sounds.end());
    std::vector<cli::ExportFile> files;
    // The walk follows the order of ExportFiles, which therefore is the order of the result. The
    // list belongs to this loop alone, so its elements can be moved out.
    for (cli::ExportFile& file : cli::ExportFiles(set, pictureExtension)) {
        // Texture 3 and sound 3 are different entries, so the kind decides which index list is
        // searched. A pick that ExportFiles does not list drops out here, which can leave the
        // result shorter than the selection or empty.
        const std::vector<std::size_t>& list =
            file.pos.kind == cli::EntryKind::Bitmap ? textures : sounds;
        if (std::binary_search(list.begin(), list.end(), file.pos.index)) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

// Both exports write through here, and for a bitmap they differ only in the path: its name ends in
// .bmp for a folder and in .png for a drag. The indexes go through at(), which throws on one
// beyond the list instead of reading past its end.
void WriteEntry(const ManagerSetup& setup, const cli::ExportFile& file, const std::string& path) {
    const ResourceSet& set = *setup.resources;
    if (file.pos.kind == cli::EntryKind::Bitmap) {
        SaveTextureBMP(set.PigFile(), set.DataAreaStart, path, set.TextureList.at(file.pos.index),
                       setup.palette->Colors, ShowMsgTo(*setup.dialogs));
    } else {
        SaveSoundWAV(path, set.PigFile(), set.DataAreaStart, set.SoundList.at(file.pos.index));
    }
}

// The names of the picked sounds the export leaves out (they are stored packed and have no WAV
// form), in directory order.
std::vector<std::string> PackedPicks(const ResourceSet& set, const PickedEntries& picked) {
    std::vector<std::size_t> sounds = picked.sounds;
    std::sort(sounds.begin(), sounds.end());
    std::vector<std::string> names;
    for (const std::size_t index : sounds) {
        if (set.SoundList.at(index).Packed()) {
            names.push_back(set.SoundList[index].EntryName);
        }
    }
    return names;
}

// What the status line adds when packed sounds were picked: "; 1 packed sound left out: NAME".
QString LeftOutText(const std::vector<std::string>& names) {
    // Empty text when nothing was left out, so the caller can append the result unconditionally.
    if (names.empty()) {
        return {};
    }
    QStringList list;
    for (const std::string& name : names) {
        list << QString::fromStdString(name);
    }
    // The names go in with the last arg() call: a name holding something like %1 would otherwise
    // be taken for a place marker by a later one.
    return QStringLiteral("; %1 packed %2 left out: %3")
        .arg(names.size())
        .arg(names.size() == 1 ? QStringLiteral("sound") : QStringLiteral("sounds"))
        .arg(list.join(QStringLiteral(", ")));
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

} // namespace

// Settles everything that can stop the export before the first write: something to export, a
// folder, leave to replace. The files are then written one by one, and the status line is built
// from the count that succeeded.
void ExportToFolder(const ManagerSetup& setup, const PickedEntries& picked,
                    const std::function<void(const QString&)>& status) {
    const std::vector<cli::ExportFile> files = PickedFiles(*setup.resources, picked, ".bmp");
    if (files.empty()) {
        setup.dialogs->MessageDlg({"A sound stored packed cannot be exported: nothing to export.",
                                   MsgType::Information,
                                   {MsgButton::OK},
                                   0});
        return;
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::Folder;
    request.title = "Export the selected entries into the folder";
    request.pathMustExist = true;
    const std::optional<std::string> folder = setup.dialogs->RunFileDialog(request);
    if (!folder) {
        return;
    }
    std::size_t existing = 0;
    for (const cli::ExportFile& file : files) {
        // The overload with an error code does not throw; a path that cannot be checked counts as
        // not there, and a real problem shows up when the file is written.
        std::error_code ignored;
        existing += std::filesystem::exists(InFolder(*folder, file.name), ignored) ? 1U : 0U;
    }
    // One question covers all the files: with 3 of 12 names present it begins "3 of the files are
    // in", and Yes replaces all three. Any other answer ends the export with nothing written.
    if (existing > 0) {
        const std::string question = IntToText(static_cast<std::int32_t>(existing)) +
                                     " of the files are in " + *folder + " already.\rReplace them?";
        if (setup.dialogs->MessageDlg(
                {question, MsgType::Confirmation, {MsgButton::Yes, MsgButton::Cancel}, 0}) !=
            MsgButton::Yes) {
            return;
        }
    }
    // Lives outside the guarded command so that the count survives an error that ends it. It goes
    // up only after a file is finished: a failure on the fifth of 12 leaves 4, and the status line
    // says "Exported 4 of 12 entries". Files written before the error stay in the folder.
    std::size_t written = 0;
    RunCommandGuarded(*setup.dialogs, [&] {
        const ScopedHourglass hourglass;
        for (const cli::ExportFile& file : files) {
            WriteEntry(setup, file, InFolder(*folder, file.name));
            ++written;
        }
    });
    const QString leftOut = LeftOutText(PackedPicks(*setup.resources, picked));
    if (written == files.size()) {
        status((written == 1
                    ? QStringLiteral("Exported %1")
                          .arg(QString::fromStdString(InFolder(*folder, files.front().name)))
                    : QStringLiteral("Exported %1 entries to %2")
                          .arg(written)
                          .arg(QString::fromStdString(*folder))) +
               leftOut);
    } else {
        status(QStringLiteral("Exported %1 of %2 entries to %3")
                   .arg(written)
                   .arg(files.size())
                   .arg(QString::fromStdString(*folder)) +
               leftOut);
    }
}

QMimeData* DragOutExport(const ManagerSetup& setup, const PickedEntries& picked,
                         std::unique_ptr<QTemporaryDir>& made) {
    // The first drag makes the folder and later ones reuse it. The caller keeps it, and it must
    // outlive the drop, because the drag carries only paths to the files and not their contents.
    if (!made) {
        made = std::make_unique<QTemporaryDir>();
    }
    const QTemporaryDir& folder = *made;
    if (!folder.isValid()) {
        return nullptr;
    }
    const std::vector<cli::ExportFile> files = PickedFiles(*setup.resources, picked, ".png");
    if (files.empty()) {
        return nullptr;
    }
    QList<QUrl> urls;
    const bool written = RunCommandGuarded(*setup.dialogs, [&] {
        const ScopedHourglass hourglass;
        for (const cli::ExportFile& file : files) {
            const std::string path = InFolder(folder.path().toStdString(), file.name);
            WriteEntry(setup, file, path);
            // Reached only once the file is written, so no URL points to a file whose writing
            // failed.
            urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
        }
    });
    if (!written) {
        return nullptr;
    }
    // Made last, after every early return, so a failed export leaves nothing to free. It has no
    // parent: the caller takes it over, normally by handing it to a QDrag.
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

} // namespace quorvel
