// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the resource commands of the main window may run, from what the editor holds.

namespace quorvel {

struct ResourceCommandStates {
    bool saveAs = false;
    bool images = false;
    bool sounds = false;
    bool undo = false;          // Edit, Undo: a replacement or a revert to undo
    bool choosePalette = false; // File, Choose palette...: for the loaded file's folder
    bool forgetPalette = false; // File, Forget chosen palette: that folder has a choice
    bool redo = false;          // Edit, Redo: an undone step to do again
    bool texturePatch = false;  // File, Open texture patch / Save as texture patch

    friend bool operator==(const ResourceCommandStates&, const ResourceCommandStates&) = default;
};

struct EditorHoldings {
    bool resourceSet = false;   // a resource file is loaded
    bool programData = false;   // the data file's tables and palette were read at start
    bool undoSteps = false;     // the session has a replacement or a revert to undo
    bool chosenPalette = false; // the loaded file's folder has a palette chosen for it
    bool redoSteps = false;     // the session has an undone step to redo
    bool laterGame = false;     // the loaded file is the later game's: texture patches apply
};

// Saving (File, Save and Save As) needs only the resource set, the texture patches a resource
// file of the later game; the managers also need the
// description tables and the palette, which a start-up cut short by an I/O error never read.
ResourceCommandStates CommandStatesFor(const EditorHoldings& holdings);

} // namespace quorvel
