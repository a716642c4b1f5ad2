// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/EditorSettings.h"

#include "editor/core/IniFile.h"
#include "editor/core/images/PictureZoom.h"

#include <cstdlib>

namespace quorvel {

namespace {

const char* const kPosition = "Position";
const char* const kMisc = "Misc";
const char* const kDescentFiles = "Descent Files";
const char* const kFolders = "Folders";
const char* const kPalettes = "Palettes";

std::string PaletteKey(const char* what, std::size_t n) {
    return what + std::to_string(n);
}

// The settings' coordinates are signed 16-bit numbers: a larger value keeps its low 16 bits. So a
// garbled or huge value still lands in the range ClampToScreen fits onto the screen, and the
// files written so far read as they always have.
int ToWindowCoordinate(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string SettingsPath() {
    if (const std::string own = EnvironmentValue("QUORVEL_INI"); !own.empty()) {
        return own;
    }
    // Relative values of XDG_CONFIG_HOME are invalid and ignored.
    if (const std::string config = EnvironmentValue("XDG_CONFIG_HOME");
        !config.empty() && config.front() == '/') {
        return config + "/quorvel.ini";
    }
    return EnvironmentValue("HOME") + "/.config/quorvel.ini";
}

EditorSettings ReadSettings(const std::string& path, int screenWidth, int screenHeight) {
    const IniFile ini = IniFile::Load(path);
    EditorSettings s;
    s.place.left = ToWindowCoordinate(ini.ReadInteger(kPosition, "Left", 0));
    s.place.top = ToWindowCoordinate(ini.ReadInteger(kPosition, "Top", 0));
    s.place.width = ToWindowCoordinate(ini.ReadInteger(kPosition, "Width", screenWidth));
    s.place.height = ToWindowCoordinate(ini.ReadInteger(kPosition, "Height", screenHeight));
    s.maximized = ini.ReadBool(kPosition, "Maximized", false);
    s.animateOn = ini.ReadBool(kMisc, "Animate", true);
    s.zoom = ValidZoom(ini.ReadInteger(kMisc, "Zoom", MinZoom));
    s.mainPIG = ini.ReadString(kDescentFiles, "MainPIG").value_or("");
    s.mainHOG = ini.ReadString(kDescentFiles, "MainHOG").value_or("");
    for (const DialogFolder kind : RememberedDialogFolders) {
        if (auto folder = ini.ReadString(kFolders, DialogFolderKey(kind));
            folder && !folder->empty()) {
            s.folders[kind] = *folder;
        }
    }
    for (std::size_t n = 1;; ++n) {
        const auto folder = ini.ReadString(kPalettes, PaletteKey("Folder", n));
        const auto file = ini.ReadString(kPalettes, PaletteKey("File", n));
        if (!folder || !file) {
            break;
        }
        if (!folder->empty() && !file->empty()) {
            s.chosenPalettes[*folder] = *file;
        }
    }
    return s;
}

WindowPlace ClampToScreen(WindowPlace place, int screenWidth, int screenHeight) {
    const int w = ToWindowCoordinate(screenWidth);
    const int h = ToWindowCoordinate(screenHeight);
    place.left = ToWindowCoordinate(place.left);
    place.top = ToWindowCoordinate(place.top);
    place.width = ToWindowCoordinate(place.width);
    place.height = ToWindowCoordinate(place.height);
    if (place.left < 0 || place.left > w) {
        place.left = 0;
    }
    if (place.top < 0 || place.top > h) {
        place.top = 0;
    }
    // The sums are taken without 16-bit wrap-around: a huge width must be cut, not kept because
    // its sum overflowed into a negative number.
    if (place.left + place.width > w) {
        place.width = w - place.left;
    }
    if (place.top + place.height > h) {
        place.height = h - place.top;
    }
    return place;
}

bool WriteSettings(const std::string& path, const EditorSettings& s) {
    IniFile ini = IniFile::Load(path);
    ini.WriteBool(kPosition, "Maximized", s.maximized);
    ini.WriteInteger(kPosition, "Left", s.place.left);
    ini.WriteInteger(kPosition, "Top", s.place.top);
    ini.WriteInteger(kPosition, "Width", s.place.width);
    ini.WriteInteger(kPosition, "Height", s.place.height);
    ini.WriteBool(kMisc, "Animate", s.animateOn);
    ini.WriteInteger(kMisc, "Zoom", ValidZoom(s.zoom));
    ini.WriteString(kDescentFiles, "MainPIG", s.mainPIG);
    ini.WriteString(kDescentFiles, "MainHOG", s.mainHOG);
    for (const DialogFolder kind : RememberedDialogFolders) {
        if (const auto folder = s.folders.find(kind);
            folder != s.folders.end() && !folder->second.empty()) {
            ini.WriteString(kFolders, DialogFolderKey(kind), folder->second);
        }
    }
    ini.ClearSection(kPalettes);
    std::size_t n = 0;
    for (const auto& [folder, file] : s.chosenPalettes) {
        if (!folder.empty() && !file.empty() && FitsIniValue(folder) && FitsIniValue(file)) {
            ++n;
            ini.WriteString(kPalettes, PaletteKey("Folder", n), folder);
            ini.WriteString(kPalettes, PaletteKey("File", n), file);
        }
    }
    return ini.Save(path);
}

} // namespace quorvel
