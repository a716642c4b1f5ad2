// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/EditorSettings.h"

#include "editor/core/IniFile.h"
#include "editor/core/images/PictureZoom.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace quorvel {

namespace {

// Turns the editor's settings into an INI file and back. SettingsPath picks the file, ReadSettings
// fills an EditorSettings from it, and WriteSettings loads the same file again and puts the values
// over it, so lines it does not own survive. Each Read helper for sizes and sorts accepts the text
// its Write partner makes and falls back to an empty value on anything malformed. The window's
// place comes back merely narrowed to 16 bits, so ClampToScreen has to run before it is used.
// Numbered lists are written without gaps, which the palette reader depends on.
const char* const kPosition = "Position";
const char* const kMisc = "Misc";
const char* const kDescentFiles = "Descent Files";
const char* const kFolders = "Folders";
const char* const kPalettes = "Palettes";
const char* const kRecent = "Recent Files";
const char* const kWorkspace = "Workspace";

// A splitter's sizes as "200,900": every part a number of pixels from 0 to 65535; anything else
// reads as no sizes, which leaves the splitter as it is built.
std::vector<int> ReadSizes(const IniFile& ini, const char* key) {
    const std::string text = ini.ReadString(kWorkspace, key).value_or("");
    std::vector<int> sizes;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at < end) {
        int size = 0;
        // from_chars skips no blanks and takes no plus sign, so "200, 900" fails at the blank and
        // the whole list is dropped, not just that part. A number too large for an int is an error
        // here too.
        const auto [next, error] = std::from_chars(at, end, size);
        if (error != std::errc() || size < 0 || size > 65535 || (next != end && *next != ',')) {
            return {};
        }
        sizes.push_back(size);
        // For "200,900" this steps from the comma to the 9; after 900, next is end and the loop
        // stops. A single comma at the end is accepted, while "200,,900" fails on the second
        // comma.
        at = next == end ? end : next + 1;
    }
    return sizes;
}

// The sizes 200 and 900 become "200,900". An empty list writes an empty text, which ReadSizes
// gives back as no sizes.
void WriteSizes(IniFile& ini, const char* key, const std::vector<int>& sizes) {
    std::string text;
    for (const int size : sizes) {
        text += (text.empty() ? "" : ",") + std::to_string(size);
    }
    ini.WriteString(kWorkspace, key, text);
}

// A list's sort as "2" (column 2 ascending) or "2 descending"; empty, or anything else, reads as
// no sort. The panel refuses a column its list does not have.
ListSort ReadSort(const IniFile& ini, const char* key) {
    const std::string text = ini.ReadString(kWorkspace, key).value_or("");
    const char* const end = text.data() + text.size();
    int column = -1;
    const auto [next, error] = std::from_chars(text.data(), end, column);
    // An empty text ends here as well, since from_chars reports an error when it finds no digits.
    if (error != std::errc() || column < 0 || column > 99) {
        return {};
    }
    // What follows the number must match exactly: "2 descending" leaves " descending" with its one
    // blank, and "2x" leaves "x", which reads as no sort.
    const std::string_view rest(next, static_cast<std::size_t>(end - next));
    if (rest.empty()) {
        return {column, false};
    }
    if (rest == " descending") {
        return {column, true};
    }
    return {};
}

// An unsorted list is written as an empty value rather than skipped, so a sort stored earlier does
// not come back at the next start.
void WriteSort(IniFile& ini, const char* key, ListSort sort) {
    ini.WriteString(kWorkspace, key,
                    sort.Sorted()
                        ? std::to_string(sort.column) + (sort.descending ? " descending" : "")
                        : std::string());
}

std::string PaletteKey(const char* what, std::size_t n) {
    return what + std::to_string(n);
}

// The settings' coordinates are signed 16-bit numbers: a larger value keeps its low 16 bits. So a
// garbled or huge value still lands in the range ClampToScreen fits onto the screen, and the
// files written so far read as they always have.
int ToWindowCoordinate(std::int32_t value) {
    // 70000 becomes 4464 (70000 - 65536), and 40000 becomes -25536, which ClampToScreen then turns
    // into 0 for a left or top edge.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// A variable that is unset and one set to nothing both give an empty string, so callers need only
// one test. The null check must come first, as a std::string cannot be built from a null pointer.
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
    // Without a stored size the window gets the whole screen, itself narrowed to 16 bits.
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
    // Every number up to the limit is tried, so a missing or empty entry is passed over without
    // ending the list. Of a path listed twice the earlier, more recent place is kept.
    for (std::size_t n = 1; n <= MaxRecentFiles; ++n) {
        if (const auto file = ini.ReadString(kRecent, "File" + std::to_string(n));
            file && !file->empty() &&
            std::find(s.recentFiles.begin(), s.recentFiles.end(), *file) == s.recentFiles.end()) {
            s.recentFiles.push_back(*file);
        }
    }
    s.layout.sideSplitter = ReadSizes(ini, "SideSplitter");
    s.layout.imageSplitter = ReadSizes(ini, "ImageSplitter");
    s.layout.soundSplitter = ReadSizes(ini, "SoundSplitter");
    s.layout.category = ini.ReadString(kWorkspace, "Category").value_or("");
    s.layout.gridView = ini.ReadString(kWorkspace, "View").value_or("") == "grid";
    s.layout.fitPicture = ini.ReadBool(kWorkspace, "FitPicture", false);
    s.layout.bitmapSort = ReadSort(ini, "BitmapSort");
    s.layout.soundSort = ReadSort(ini, "SoundSort");
    // There is no upper limit: the first number lacking either key ends the list. A pair with an
    // empty value is skipped but does not end it, and a folder named twice keeps the later file.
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

void AddRecentFile(std::vector<std::string>& recent, const std::string& path) {
    // Removing the path first keeps it from being listed twice: opening B from A, B, C gives B, A,
    // C. Only a new path can push the oldest off the end.
    std::erase(recent, path);
    recent.insert(recent.begin(), path);
    if (recent.size() > MaxRecentFiles) {
        recent.resize(MaxRecentFiles);
    }
}

WindowPlace ClampToScreen(WindowPlace place, int screenWidth, int screenHeight) {
    const int w = ToWindowCoordinate(screenWidth);
    const int h = ToWindowCoordinate(screenHeight);
    place.left = ToWindowCoordinate(place.left);
    place.top = ToWindowCoordinate(place.top);
    place.width = ToWindowCoordinate(place.width);
    place.height = ToWindowCoordinate(place.height);
    // The edges are settled before the sizes, because the cuts below measure from the corrected
    // edge. On a screen 1920 wide, a left of 1800 with a width of 400 stays at 1800 and the width
    // is cut to 120.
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
    // Starting from the file as it is now keeps the sections and keys that are not written below.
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
    WriteSizes(ini, "SideSplitter", s.layout.sideSplitter);
    WriteSizes(ini, "ImageSplitter", s.layout.imageSplitter);
    WriteSizes(ini, "SoundSplitter", s.layout.soundSplitter);
    ini.WriteString(kWorkspace, "Category", s.layout.category);
    ini.WriteString(kWorkspace, "View", s.layout.gridView ? "grid" : "list");
    ini.WriteBool(kWorkspace, "FitPicture", s.layout.fitPicture);
    WriteSort(ini, "BitmapSort", s.layout.bitmapSort);
    WriteSort(ini, "SoundSort", s.layout.soundSort);
    // Clearing first matters when the list has become shorter; otherwise old entries with higher
    // numbers would remain and be read again.
    ini.ClearSection(kRecent);
    std::size_t recent = 0;
    for (const std::string& file : s.recentFiles) {
        // The counter advances only for a path that is written, so a path left out leaves no hole
        // in the numbering and does not use up one of the places.
        if (recent < MaxRecentFiles && !file.empty() && FitsIniValue(file)) {
            ++recent;
            ini.WriteString(kRecent, "File" + std::to_string(recent), file);
        }
    }
    // This section is not cleared: a kind without a folder writes nothing, and a line the file
    // already has for it stays.
    for (const DialogFolder kind : RememberedDialogFolders) {
        if (const auto folder = s.folders.find(kind);
            folder != s.folders.end() && !folder->second.empty()) {
            ini.WriteString(kFolders, DialogFolderKey(kind), folder->second);
        }
    }
    // The reader runs on to the first missing number, so leftovers would come back: with three
    // pairs stored and one now held, the old second and third would be read again.
    ini.ClearSection(kPalettes);
    std::size_t n = 0;
    for (const auto& [folder, file] : s.chosenPalettes) {
        // Both halves are tested before n advances. A number used up by a rejected pair would end
        // the reading there and lose the pairs after it.
        if (!folder.empty() && !file.empty() && FitsIniValue(folder) && FitsIniValue(file)) {
            ++n;
            ini.WriteString(kPalettes, PaletteKey("Folder", n), folder);
            ini.WriteString(kPalettes, PaletteKey("File", n), file);
        }
    }
    return ini.Save(path);
}

} // namespace quorvel
