// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's settings file "quorvel.ini": the window's place, the workspace's layout, the Animate
// switch, the picture's zoom, the paths of the game files, the recent files and the last folder of
// each kind of file dialog, read once at start and written once at shutdown.

#include "editor/core/DialogFolders.h"
#include "editor/core/ListSort.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorvel {

// How many resource files File, Open recent keeps.
inline constexpr std::size_t MaxRecentFiles = 8;

// How the workspace was laid out: the sizes of each splitter's parts in pixels (left to right or
// top to bottom, empty when never set), the category chosen in the side panel, the bitmaps shown
// as a list or a grid, the picture fitted to its panel, the column each list is sorted by.
struct WorkspaceLayout {
    std::vector<int> sideSplitter;  // the categories beside the rest
    std::vector<int> imageSplitter; // the bitmap list beside the picture
    std::vector<int> soundSplitter; // the sound list beside the sound's panel
    std::string category;           // "bitmaps N" or "sounds N" (N a category or All); empty
    bool gridView = false;
    bool fitPicture = false;
    ListSort bitmapSort;
    ListSort soundSort;

    friend bool operator==(const WorkspaceLayout&, const WorkspaceLayout&) = default;
};

struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

using ChosenPaletteMap = std::map<std::string, std::string>;

struct EditorSettings {
    WindowPlace place;
    bool maximized = false;
    bool animateOn = true;
    std::int32_t zoom = 1; // the Image Manager's picture area, 1 to 4
    std::string mainPIG;
    std::string mainHOG;
    DialogFolderMap folders; // [Folders]: only the kinds used so far
    // [Palettes]: the palette file or HOG archive chosen for the resource files of a folder (the
    // folder with its '/').
    ChosenPaletteMap chosenPalettes;
    // [Recent Files]: File1 the latest, at most MaxRecentFiles.
    std::vector<std::string> recentFiles;
    WorkspaceLayout layout; // [Workspace]
};

// `path` first in `recent`, without its earlier place, cut to MaxRecentFiles.
void AddRecentFile(std::vector<std::string>& recent, const std::string& path);

// Where the settings live: $QUORVEL_INI when set, else quorvel.ini in $XDG_CONFIG_HOME, else in
// ~/.config.
std::string SettingsPath();

// Reads every key with its default (a missing file or key is no error). The place comes as read,
// each value cut to a signed 16-bit coordinate; ClampToScreen then fits it.
EditorSettings ReadSettings(const std::string& path, int screenWidth, int screenHeight);

// Brings the window onto a screen of W x H: a left edge below 0 or beyond W becomes 0, a top edge
// below 0 or beyond H becomes 0, then the width and the height are cut to what is left of the
// screen. Every coordinate, the screen's size too, is compared as a signed 16-bit number.
WindowPlace ClampToScreen(WindowPlace place, int screenWidth, int screenHeight);

// Writes the keys in the file's order: Maximized, Left, Top, Width, Height, Animate, Zoom, MainPIG,
// MainHOG, the workspace's layout, the recent files, then the folder of each kind that has one (a
// file without them gets no [Folders] section), then the chosen palettes as numbered pairs FolderN
// and FileN from 1 (the section's keys written anew; a pair that would not read back as written is
// left out); other lines of the file are kept. False when the file could not be written.
bool WriteSettings(const std::string& path, const EditorSettings& settings);

} // namespace quorvel
