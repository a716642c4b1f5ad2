// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's session: what the main window holds (the resource set, the data file's tables, the
// palette in use, the Animate switch, the game files' paths) and the flows of its resource-file
// commands without a widget: the start-up, Open, Save As, the palette's choice and the close
// query. Questions and messages go
// through Dialogs; what the window shows meanwhile goes through SessionWindow.

#include "editor/core/CommandStates.h"
#include "editor/core/DescriptionIndex.h"
#include "editor/core/Dialogs.h"
#include "editor/core/EditorSettings.h"
#include "editor/core/PaletteInUse.h"
#include "editor/core/ProgramData.h"
#include "editor/core/ReplacementHistory.h"
#include "editor/core/ResourceSet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorvel {

// What the session asks of the window it runs in.
class SessionWindow {
public:
    virtual ~SessionWindow() = default;
    // What the session holds has changed: the window shows which commands may run and the
    // resource-file line.
    virtual void ShowHoldings() = 0;
    // Runs `work` under the busy cursor, which goes also when `work` throws.
    virtual void RunBusy(const std::function<void()>& work) = 0;
    // The save's progress meter in the status line.
    virtual void ShowMeter(const std::string& text, std::int32_t max) = 0;
    virtual void SetMeterProgress(std::int32_t n) = 0;
    virtual void HideMeter() = 0;
    // A passing word in the status line ("Saved PATH"), cleared after a few seconds.
    virtual void ShowStatus(const std::string& text) = 0;
};

struct StartUpSources {
    std::string programDataPath;
    std::string commandLinePIG; // the resource file named on the command line (absolute), or empty
    int screenDepth = 24;       // bits per pixel of the screen
};

// "PATH is damaged: it ends inside its directory": the load's error for a file cut there.
std::string CutDirectoryText(const std::string& path);

// The Open dialog of a resource file.
FileDialogRequest OpenPIGDialog();
// The Save As dialog, starting in the folder of the loaded file with its name.
FileDialogRequest SavePIGDialog(const ResourceSet& resources);
// The Open texture patch dialog, starting in the loaded file's folder.
FileDialogRequest OpenTexturePatchDialog(const ResourceSet& resources);
// The Save as texture patch dialog, starting in the loaded file's folder with the name of the
// patch opened or saved last (`patch`), else the resource file's name with .pog.
FileDialogRequest SaveTexturePatchDialog(const ResourceSet& resources, const std::string& patch);
// The Choose palette dialog: a HOG archive or a palette file, starting in the loaded file's
// folder.
FileDialogRequest ChoosePaletteDialog(const ResourceSet& resources);

class EditorSession {
public:
    EditorSession(Dialogs& dialogs, SessionWindow& window);

    // Takes the Animate switch, the zoom, the game files' paths and the chosen palettes from the
    // settings read at start.
    void ApplySettings(const EditorSettings& settings);
    // Puts them into the settings written at shutdown.
    void StoreSettings(EditorSettings& settings) const;

    // Warns of a screen of fewer than 256 colours, reads the data file, then loads the first
    // resource file that is a PIG file: the one named on the command line (a refused one is said
    // first), else the settings' last file. Without one the window shows its start page. An I/O
    // error ends the start-up with the error box; what it could not read stays missing, and the
    // commands that need it stay barred.
    void StartUp(const StartUpSources& sources);

    // The Open command: a refused file is said and the loaded set stays; with replacements
    // pending the user may save them first (Yes), drop them (No) or keep the set (Cancel).
    void OpenResourceFile();
    // Open on a file already chosen (a recent file, a file dropped on the window): the same
    // refusal and question.
    void OpenResourceFile(const std::string& path);
    // The Save command: the save over the loaded file with the meter, as Save As writes it; with a
    // texture patch opened or saved, the patch written over that patch file instead (the game's
    // resource file is never written by Save then). Nothing without a set.
    void SaveResourceFile();
    // The Save As command: the dialog, then the save with the meter. Nothing without a set.
    void SaveResourceFileAs();
    // Whether the editor may end: with replacements pending the user saves them (the save must
    // go through), drops them (No) or stays (Cancel). With a texture patch opened or saved, the
    // changes since are the patch's: the question offers to save the patch, not the resource
    // file.
    bool MayClose();

    // File > Open texture patch (the later game's resource files): the dialog, then the patch read
    // and opened over the set (ApplyTexturePatch), its bitmaps the replacements of the entries
    // they replace. Where it replaces entries that hold replacements of their own, the user is
    // asked first (Yes replaces them, else nothing changes). A patch that cannot be read or does
    // not fit the set is said in the error box and nothing changes. Nothing without a set.
    // Opening is one undo step, and Revert puts the patched entries back as the file has them.
    // As the patch file holds what the set then holds, the set counts as unchanged, unless it
    // holds replacements of entries the patch does not replace. Returns the entries patched.
    ChangedEntries OpenTexturePatch();
    // File > Save as texture patch: the dialog, then every replaced bitmap written as a texture
    // patch (SaveTexturePatch); the set and its file stay as they are. As the patch holds every
    // replacement, the set counts as unchanged from then on until the next change (sounds
    // replaced, which no patch holds, keep it changed). Nothing without a set.
    void SaveAsTexturePatch();
    // The texture patch opened or saved last over the loaded file, or empty.
    const std::string& TexturePatchPath() const { return texturePatch_; }

    // The Choose palette command: the dialog, then the chosen file read; a file that gives no
    // palette is said and nothing changes. Else it is remembered for the loaded file's folder and
    // is the palette in use from now on. Nothing without a set.
    void ChoosePalette();
    // The Forget chosen palette command: the loaded file's folder has no chosen palette any more,
    // and the palette is looked up again.
    void ForgetChosenPalette();
    // The palette chosen for the loaded file's folder, or empty.
    std::string ChosenPalette() const;

    // Loads the file as the new resource set; nothing changes when it is not a PIG file.
    void LoadPIG(const std::string& path);
    // Lets go of the resource set and the data file's tables.
    void Release();

    // The replacements and reverts of the managers go through the history, which a load and a
    // successful save reset: the file now loaded is what Revert goes back to.
    ReplacementHistory& History() { return history_; }
    // Edit, Undo: undoes the last replacement or revert and shows the new holdings.
    ChangedEntries Undo();
    // The Edit menu's item: "&Undo replace bitmap door01", or "&Undo" with nothing to undo.
    std::string UndoItemText() const;
    // Edit, Redo: does the last undone step again and shows the new holdings.
    ChangedEntries Redo();
    // "&Redo replace bitmap door01", or "&Redo".
    std::string RedoItemText() const;
    // The resource files loaded or saved last, the latest first.
    const std::vector<std::string>& RecentFiles() const { return recentFiles_; }
    // Counts the resource sets installed: a window that shows the set's entries builds its
    // views anew when this changes.
    std::uint64_t SetGeneration() const { return setGeneration_; }

    ResourceSet& Resources() { return resources_; }
    bool ResourceSetLoaded() const { return resourceSetLoaded_; }
    // The description tables; null when the start-up could not read them.
    const ProgramData* Data() const { return programData_ ? &*programData_ : nullptr; }
    // Their index, built once with them for every manager opened; null exactly when Data() is.
    const DescriptionIndex* Descriptions() const {
        return descriptions_ ? &*descriptions_ : nullptr;
    }
    // The palette of the loaded file (PaletteLookup.h, then the data file's); null without a
    // loaded file, or when neither the game's files nor the data file gave one.
    const PaletteInUse* CurrentPalette() const { return palette_ ? &*palette_ : nullptr; }
    // The palette's line of the status bar; empty without one.
    std::string PaletteText() const;
    bool AnimateOn() const { return animateOn_; }
    void SetAnimateOn(bool on) { animateOn_ = on; }
    std::int32_t Zoom() const { return zoom_; }
    void SetZoom(std::int32_t zoom) { zoom_ = zoom; }
    const std::string& MainHOG() const { return mainHOG_; }
    EditorHoldings Holdings() const;
    // The resource-file line of the main window.
    std::string ResourceFileText() const;

private:
    Dialogs& dialogs_;
    SessionWindow& window_;
    ResourceSet resources_;
    bool resourceSetLoaded_ = false;
    std::optional<ProgramData> programData_;
    std::optional<DescriptionIndex> descriptions_; // refers to programData_
    std::string programDataPath_;
    std::optional<PaletteInUse> palette_;
    ChosenPaletteMap chosenPalettes_;
    // The resource files already told that their colours are the data file's.
    std::set<std::string> toldDataFilePalette_;
    bool animateOn_ = true;
    std::int32_t zoom_ = 1;
    std::string mainHOG_;
    ReplacementHistory history_;
    std::string texturePatch_; // TexturePatchPath
    std::vector<std::string> recentFiles_;
    std::uint64_t setGeneration_ = 0;

    // The save with the meter, then "Saved PATH" or "Not saved: PATH" in the status line.
    void SaveTo(const std::string& path);
    // The patch of the replaced bitmaps written to `path`, which the session then holds, with
    // "Saved PATH" or "Not saved: PATH" in the status line.
    void SaveTexturePatchTo(const std::string& path);
    bool LoadFirstResourceFile(const std::string& commandLinePIG);
    // Looks up the loaded file's palette. The message to show then: what went wrong on the way,
    // and, the first time a file gets the data file's palette, that it does and how to get the
    // game's; nothing when all went well.
    std::optional<MessageRequest> FindPalette();
    // After the choice changed: FindPalette, the new holdings, then its message.
    void FindPaletteAgain();
    // Reads the accepted file's directory from its open file and makes it the resource set, with
    // its palette; returns FindPalette's message, which the caller shows when the window is no
    // longer busy.
    std::optional<MessageRequest> Install(PigCandidate candidate);
    // Install, then its message.
    void InstallAndTell(PigCandidate candidate);
    // The description index of the loaded set: the data file's, with the later game's own
    // records from its data file beside the resource file (a fault there is said).
    void DescribeBitmaps();
    // With replacements pending, asks the question: true when they were saved (Yes, and the save
    // went through) or are to be dropped (No).
    bool PendingChangesSettled(const std::string& question);
};

} // namespace quorvel
