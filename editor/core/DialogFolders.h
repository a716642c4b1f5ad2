// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last folder of each kind of file dialog (bitmap export, sound export, bitmap import, sound
// import, resource files): a Dialogs layer in front of the real one starts each dialog of a kind
// in the folder where that kind's last file was chosen, and learns the folder of every file
// chosen. The folders travel through the settings file. A save dialog of several file types
// starts, for the rest of the session, with the type of the last file saved through it.

#include "editor/core/Dialogs.h"

#include <array>
#include <map>
#include <string>

namespace quorvel {

using DialogFolderMap = std::map<DialogFolder, std::string>;

// Every kind that has a folder of its own, in the order of the settings file.
inline constexpr std::array<DialogFolder, 5> RememberedDialogFolders{
    DialogFolder::BitmapExport, DialogFolder::SoundExport, DialogFolder::BitmapImport,
    DialogFolder::SoundImport, DialogFolder::ResourceFile};

// The settings key of a kind in the [Folders] section: "BitmapExport", "SoundExport",
// "BitmapImport", "SoundImport", "ResourceFiles".
const char* DialogFolderKey(DialogFolder folder);

// The folder worth remembering for a chosen file: its parent folder as an absolute path, or
// nothing useful (empty) when the text could not be stored as one line of the settings file.
std::string FolderOfChosenFile(const std::string& chosen);

class FolderRememberingDialogs : public Dialogs {
public:
    explicit FolderRememberingDialogs(Dialogs& inner) : inner_(inner) {}

    MsgButton MessageDlg(const MessageRequest& request) override;
    void MessageBox(const BoxRequest& request) override;
    // A dialog of a kind starts in that kind's folder while it is an existing folder, else where
    // the request says (the first time a kind is used, or after its folder went away). A save
    // dialog of several types shows the type of the kind's last saved file first, and the
    // proposed name with that type's extension.
    std::optional<std::string> RunFileDialog(const FileDialogRequest& request) override;

    const DialogFolderMap& Folders() const { return folders_; }
    void SetFolders(DialogFolderMap folders) { folders_ = std::move(folders); }

private:
    Dialogs& inner_;
    DialogFolderMap folders_;
    std::map<DialogFolder, std::size_t> saveTypes_; // the filter of the kind's last saved file
};

} // namespace quorvel
