// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/DialogFolders.h"

#include "editor/core/IniFile.h"

#include <filesystem>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

const char* DialogFolderKey(DialogFolder folder) {
    switch (folder) {
    case DialogFolder::BitmapExport:
        return "BitmapExport";
    case DialogFolder::SoundExport:
        return "SoundExport";
    case DialogFolder::BitmapImport:
        return "BitmapImport";
    case DialogFolder::SoundImport:
        return "SoundImport";
    case DialogFolder::ResourceFile:
        return "ResourceFiles";
    case DialogFolder::None:
        break;
    }
    return "";
}

std::string FolderOfChosenFile(const std::string& chosen) {
    // A line break would end the settings line early and turn the rest of the name into lines
    // of their own; the settings reader trims blanks at both ends of a value. Such folders are
    // not remembered: the dialog then starts where it always did.
    if (chosen.empty() || chosen.find_first_of("\r\n") != std::string::npos) {
        return {};
    }
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(chosen), error);
    if (error) {
        return {};
    }
    const std::string folder = absolute.parent_path().string();
    if (folder.empty() || !FitsIniValue(folder)) {
        return {};
    }
    return folder;
}

namespace {

// The proposed name with another extension: "door01.bmp" with "png" gives "door01.png".
std::string WithExtension(const std::string& name, const std::string& extension) {
    const auto dot = name.rfind('.');
    if (name.empty() || extension.empty() || dot == std::string::npos) {
        return name;
    }
    return name.substr(0, dot + 1) + extension;
}

} // namespace

MsgButton FolderRememberingDialogs::MessageDlg(const MessageRequest& request) {
    return inner_.MessageDlg(request);
}

void FolderRememberingDialogs::MessageBox(const BoxRequest& request) {
    inner_.MessageBox(request);
}

std::optional<std::string>
FolderRememberingDialogs::RunFileDialog(const FileDialogRequest& request) {
    if (request.folder == DialogFolder::None) {
        return inner_.RunFileDialog(request);
    }
    FileDialogRequest shown = request;
    if (const auto known = folders_.find(request.folder); known != folders_.end()) {
        std::error_code error;
        if (fs::is_directory(known->second, error)) {
            shown.initialDir = known->second;
        }
    }
    const std::vector<NameFilter> filters = ParseFilter(request.filter);
    const bool typed = request.kind == FileDialogKind::Save && filters.size() > 1;
    if (const auto type = saveTypes_.find(request.folder); typed && type != saveTypes_.end()) {
        shown.filterIndex = type->second;
        shown.fileName = WithExtension(shown.fileName, FilterExtension(filters[type->second]));
    }
    std::optional<std::string> chosen = inner_.RunFileDialog(shown);
    if (chosen) {
        if (const std::string folder = FolderOfChosenFile(*chosen); !folder.empty()) {
            folders_[request.folder] = folder;
        }
        if (const std::optional<std::size_t> type = FilterOfName(filters, *chosen); typed && type) {
            saveTypes_[request.folder] = *type;
        }
    }
    return chosen;
}

} // namespace quorvel
