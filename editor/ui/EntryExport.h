// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The export of several entries at once, and of one entry dragged out of a list: the files are
// named as `quorvel-cli export-all` names them (NAME.bmp, NAME#N.bmp for frame N of an
// animation, NAME.wav; unsafe bytes as '_', a name met again with ~2, ~3), bitmaps in the palette
// in use, sounds as WAV files.

#include "editor/ui/ManagerWindow.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMimeData;
class QTemporaryDir;

namespace quorvel {

// The entries chosen in a list: indexes into TextureList or SoundList.
struct PickedEntries {
    std::vector<std::size_t> textures;
    std::vector<std::size_t> sounds;

    bool Empty() const { return textures.empty() && sounds.empty(); }
};

// Asks for a folder, then writes every picked entry there (a sound stored packed has no WAV
// form and is left out, as export-all leaves it); files of the same names already there are
// replaced only when the user agrees. `status` gets the line that confirms the export
// ("Exported 12 entries to /home/me/out"), which names the packed sounds left out ("; 1 packed
// sound left out: laser01"). A file error ends it with the standard error box.
void ExportToFolder(const ManagerSetup& setup, const PickedEntries& picked,
                    const std::function<void(const QString&)>& status);

// The one picked entry written into `folder` (a private temporary folder, made at the first drag
// and removed with its owner) as a PNG picture or a WAV sound, as a drag to a file manager
// carries it: null when it cannot be exported (a packed sound, a file error, which is said).
QMimeData* DragOutExport(const ManagerSetup& setup, const PickedEntries& picked,
                         std::unique_ptr<QTemporaryDir>& folder);

} // namespace quorvel
