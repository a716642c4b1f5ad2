// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/EditorSession.h"

#include "common/DataError.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"
#include "editor/core/BodyCheck.h"
#include "editor/core/HelpContexts.h"
#include "editor/core/PaletteLookup.h"
#include "editor/core/SavePIG.h"
#include "editor/core/SharedBodies.h"
#include "editor/core/images/GameDataCategories.h"
#include "editor/core/sounds/SoundCollection.h"
#include "formats/pig/PigFormat.h"

#include <string_view>

namespace quorvel {

namespace {

// Holds the one resource set being edited and takes it through start, loading, saving, undo and
// release. A file to load is first opened as a PigCandidate and checked with Opens; Install then
// replaces the set and renews what depends on it: undo history, texture patch, bitmap descriptions
// and palette. The window is told through ShowHoldings after such changes and asks back through
// Holdings and the text methods. User commands that touch files run inside RunCommandGuarded, so a
// failed file operation ends in a message box and the session goes on.
const char* const PIGFilter = "PIG files (*.pig)|*.pig";
// Open reads more than it writes: the later game keeps its sounds in sound files and in the
// sound area of its data file, which open as a set of sounds alone.
const char* const OpenFilter = "PIG files (*.pig)|*.pig|"
                               "Sound files (*.s11 *.s22)|*.s11;*.s22|"
                               "Game data files (*.ham)|*.ham|"
                               "All files (*)|*";

// A resource file, or the later game's sounds alone (a sound file, a data file's sound area).
bool Opens(const PigCandidate& candidate) {
    return candidate.Accepted() || HoldsSoundsAlone(candidate);
}

MessageRequest Refusal(const PigCandidate& candidate) {
    return {PigRefusalText(candidate), MsgType::Error, {MsgButton::OK}, 0};
}

// No and Cancel are both offered because PendingChangesSettled treats them differently: No goes on
// without saving, Cancel stops what the user had begun.
MessageRequest Question(const std::string& text) {
    return {text, MsgType::Confirmation, {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, 0};
}

// Told once per resource file that gets the data file's palette. The message box does not wrap
// its lines: they are broken here.
// Where the game's palette of a loaded set is looked for: by the layout read at the load.
GamePaletteRule PaletteRuleOf(const ResourceSet& set) {
    return PaletteRuleOf(set.Layout, set.MainPIG);
}

std::string DataFilePaletteNotice(const std::string& pig, const GamePaletteRule& rule) {
    return "No palette of the game was found beside " + pig +
           ".\rThe colours are the data file's palette, which are the game's only when the\r"
           "data file was built from the game's HOG archive (quorvel-mkdat --hog).\r"
           "To see the game's colours, keep the resource file beside the game's " +
           GameArchivesText(rule) +
           ",\r"
           "or choose that archive or a palette file with File, Choose palette...";
}

// ReadPIG, with a file that ends inside its directory said as what it is: ReadPIG reads nothing
// else that could end early (the bodies are checked against the file's size).
ResourceSet ReadDirectory(PigCandidate candidate) {
    // Copied before the candidate is moved away, since the handler below still needs it.
    const std::string path = candidate.Path;
    try {
        return ReadPIG(std::move(candidate));
    } catch (const IoError& error) {
        // Only the text for reading beyond the end is reworded; every other IoError goes on
        // unchanged.
        if (std::string_view(error.what()) != ReadBeyondEndText) {
            throw;
        }
        // The path is given both in the text and as the path of the error; FileFaultText finds it
        // in the text and does not put it in front again.
        throw DataError(CutDirectoryText(path), path);
    }
}

} // namespace

std::string CutDirectoryText(const std::string& path) {
    return path + " is damaged: it ends inside its directory";
}

FileDialogRequest OpenPIGDialog() {
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.title = "Open Descent resource file";
    r.filter = OpenFilter;
    r.fileMustExist = true;
    r.helpContext = HelpResourceFile;
    // The same kind as in SavePIGDialog, so behind FolderRememberingDialogs opening and saving
    // share one remembered folder.
    r.folder = DialogFolder::ResourceFile;
    return r;
}

FileDialogRequest SavePIGDialog(const ResourceSet& resources) {
    FileDialogRequest r;
    r.kind = FileDialogKind::Save;
    r.title = "Save Descent resource file";
    r.filter = PIGFilter;
    r.pathMustExist = true;
    r.overwritePrompt = true;
    r.helpContext = HelpResourceFile;
    // Behind FolderRememberingDialogs this is only the fallback, used while no existing folder is
    // remembered for resource files.
    r.initialDir = resources.ResFileDir;
    r.fileName = NamePart(resources.MainPIG);
    r.folder = DialogFolder::ResourceFile;
    return r;
}

// The folder kind stays None, so FolderRememberingDialogs passes the request on untouched and the
// dialog starts in the folder of the loaded set.
FileDialogRequest ChoosePaletteDialog(const ResourceSet& resources) {
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.title = "Choose the game's palette";
    r.filter = "Game palettes (*.hog;*.256)|*.hog;*.256|All files (*)|*";
    r.fileMustExist = true;
    r.helpContext = HelpResourceFile;
    r.initialDir = resources.ResFileDir;
    return r;
}

EditorSession::EditorSession(Dialogs& dialogs, SessionWindow& window)
    : dialogs_(dialogs), window_(window) {}

void EditorSession::ApplySettings(const EditorSettings& settings) {
    animateOn_ = settings.animateOn;
    zoom_ = settings.zoom;
    // Nothing is loaded here: the path only waits in the set until LoadFirstResourceFile tries it.
    // Settings must therefore be applied before StartUp for the last file to be reopened.
    resources_.MainPIG = settings.mainPIG;
    mainHOG_ = settings.mainHOG;
    chosenPalettes_ = settings.chosenPalettes;
    recentFiles_ = settings.recentFiles;
}

void EditorSession::StoreSettings(EditorSettings& settings) const {
    settings.animateOn = animateOn_;
    settings.zoom = zoom_;
    settings.mainPIG = resources_.MainPIG;
    settings.mainHOG = mainHOG_;
    settings.chosenPalettes = chosenPalettes_;
    settings.recentFiles = recentFiles_;
}

void EditorSession::StartUp(const StartUpSources& sources) {
    if (sources.screenDepth < 8) {
        dialogs_.MessageDlg({"The current display driver supports less than 256 colors.\r"
                             "Some images may not be imported correctly.",
                             MsgType::Information,
                             {MsgButton::OK, MsgButton::Help},
                             HelpColorDepth});
    }
    const bool ranThrough = RunCommandGuarded(dialogs_, [&] {
        programDataPath_ = sources.programDataPath;
        // The descriptions are built from the program data, so they go before it is replaced and
        // are made anew afterwards. If reading fails, the session is left without descriptions.
        descriptions_.reset();
        programData_ = ReadProgramData(sources.programDataPath);
        descriptions_.emplace(*programData_);
        // A load shows the holdings itself, through Install; only a start without any resource
        // file has to do it here.
        if (!LoadFirstResourceFile(sources.commandLinePIG)) {
            window_.ShowHoldings();
        }
    });
    // The command may have ended before its own ShowHoldings, so the window is brought up to date
    // here.
    if (!ranThrough) {
        window_.ShowHoldings();
    }
}

// Tries the file of the command line, then the one from the settings, and returns true once a set
// is installed. A refused file from the settings is passed over without a message, unlike one the
// user named. A file that cannot be read throws and ends the search.
bool EditorSession::LoadFirstResourceFile(const std::string& commandLinePIG) {
    if (!commandLinePIG.empty()) {
        PigCandidate named = OpenPIG(commandLinePIG);
        if (Opens(named)) {
            InstallAndTell(std::move(named));
            return true;
        }
        // The user named this file: say why it is not used before trying the others.
        dialogs_.MessageDlg(Refusal(named));
    }
    if (!resources_.MainPIG.empty()) {
        if (PigCandidate last = OpenPIG(resources_.MainPIG); Opens(last)) {
            InstallAndTell(std::move(last));
            return true;
        }
    }
    return false;
}

void EditorSession::OpenResourceFile() {
    std::optional<std::string> chosen;
    // Choosing and loading are guarded separately. The path is used only when the dialog ran to
    // its end and was not cancelled.
    if (RunCommandGuarded(dialogs_, [&] { chosen = dialogs_.RunFileDialog(OpenPIGDialog()); }) &&
        chosen) {
        OpenResourceFile(*chosen);
    }
}

// The file is checked before the question about unsaved changes, so a file that is refused never
// makes the user decide about them. The current set stays until Install replaces it.
void EditorSession::OpenResourceFile(const std::string& path) {
    RunCommandGuarded(dialogs_, [this, &path] {
        PigCandidate candidate = OpenPIG(path);
        if (!Opens(candidate)) {
            dialogs_.MessageDlg(Refusal(candidate));
            return;
        }
        // Noted before the question, because afterwards a cleared flag alone would not tell a save
        // from a set that never had changes. After the answer No the flag is still set and the
        // candidate opened first is used.
        const bool changed = resources_.ResourcesChanged;
        if (!PendingChangesSettled("Resources have changed.\rSave current resource file?")) {
            return;
        }
        // The changes were saved, perhaps over the chosen file: what is loaded is the file that
        // now has its name, not the one opened before the question.
        if (changed && !resources_.ResourcesChanged) {
            candidate = OpenPIG(path);
            if (!Opens(candidate)) {
                return;
            }
        }
        std::optional<MessageRequest> note;
        // The palette note is carried out of the busy section and shown only after it has ended.
        window_.RunBusy([&] { note = Install(std::move(candidate)); });
        if (note) {
            dialogs_.MessageDlg(*note);
        }
    });
}

void EditorSession::SaveResourceFile() {
    if (!resourceSetLoaded_) {
        return;
    }
    // Over a texture patch the user edits the patch: Save writes it, never the game's own file.
    if (!texturePatch_.empty()) {
        SaveTexturePatchTo(texturePatch_);
    } else {
        SaveTo(resources_.MainPIG);
    }
}

// Writes a whole resource file even while a texture patch is open; SaveTo then forgets the patch,
// and the next Save goes to the resource file.
void EditorSession::SaveResourceFileAs() {
    if (!resourceSetLoaded_) {
        return;
    }
    std::optional<std::string> chosen;
    if (RunCommandGuarded(dialogs_,
                          [&] { chosen = dialogs_.RunFileDialog(SavePIGDialog(resources_)); }) &&
        chosen) {
        SaveTo(*chosen);
    }
}

// Has a guard of its own, so callers learn of a failure only through the set:
// PendingChangesSettled looks at ResourcesChanged afterwards. History and patch are dropped after
// SavePIG has returned, so a failed save leaves both in place.
void EditorSession::SaveTo(const std::string& path) {
    const bool saved = RunCommandGuarded(dialogs_, [this, &path] {
        window_.RunBusy([&] {
            window_.ShowMeter(SavingMeterText, SaveMeterMaximum(resources_));
            // The meter goes when the save ends, also when it failed: nothing is in progress then.
            struct MeterGuard {
                SessionWindow& window;
                // Runs on the normal way out and when SavePIG throws, before the error box is
                // shown by the guard around it.
                ~MeterGuard() { window.HideMeter(); }
            } meterGuard{window_};
            SavePIG(resources_, path, [this](std::int32_t n) { window_.SetMeterProgress(n); });
            // The records point into the saved file now: the steps before point elsewhere. The
            // patch's bitmaps are in that file, which is the one a later Save writes.
            history_.Reset();
            texturePatch_.clear();
            AddRecentFile(recentFiles_, resources_.MainPIG);
            window_.ShowHoldings();
        });
    });
    window_.ShowStatus(saved ? "Saved " + path : "Not saved: " + path);
}

bool EditorSession::MayClose() {
    return PendingChangesSettled("Resources have changed.\rSave resource file before closing?");
}

// Returns true when the caller may replace or close the set: nothing had changed, the changes were
// saved, or the user gave them up. The given question is asked only without a texture patch; with
// one, the text names the patch.
bool EditorSession::PendingChangesSettled(const std::string& question) {
    if (!resources_.ResourcesChanged) {
        return true;
    }
    // Over a texture patch the user edits the patch, not the resource file.
    const bool patch = !texturePatch_.empty();
    const MsgButton answer = dialogs_.MessageDlg(
        Question(patch ? "The replacements have changed since the texture patch " + texturePatch_ +
                             " was opened or saved.\rSave the texture patch?"
                       : question));
    if (answer == MsgButton::Yes) {
        if (patch) {
            SaveAsTexturePatch();
        } else {
            SaveResourceFileAs();
        }
        // Yes alone is not enough: a cancelled save dialog or a failed save leaves the flag set,
        // and the caller must then stop so that the changes are not lost.
        return !resources_.ResourcesChanged;
    }
    return answer == MsgButton::No;
}

// Leaves more to its caller than OpenResourceFile does: it does not ask about unsaved changes,
// passes over a refused file without a message and lets exceptions out.
void EditorSession::LoadPIG(const std::string& path) {
    if (PigCandidate candidate = OpenPIG(path); Opens(candidate)) {
        InstallAndTell(std::move(candidate));
    }
}

// Expects a candidate that Opens has accepted, because one that is not a resource file is read as
// a set of sounds without another check. Returns the palette note unshown, so that the caller can
// choose when to show it; the warnings about shared bodies and damage are shown here.
std::optional<MessageRequest> EditorSession::Install(PigCandidate candidate) {
    // The new set is read completely before it is assigned. If reading throws, the old set, its
    // history and its palette all stay as they were.
    resources_ = candidate.Accepted()
                     ? ReadDirectory(std::move(candidate))
                     : ReadSoundCollection(std::move(*candidate.File), candidate.Path);
    resourceSetLoaded_ = true;
    // Release steps this too, so the number tells one loaded set from the next even when both come
    // from the same path.
    ++setGeneration_;
    AddRecentFile(recentFiles_, resources_.MainPIG);
    // The recorded steps belong to the set just replaced and must not be undone on the new one.
    history_.Reset();
    texturePatch_.clear();
    DescribeBitmaps();
    std::optional<MessageRequest> note = FindPalette();
    window_.ShowHoldings();
    if (const auto shared = SharedBodies(resources_); !shared.empty()) {
        dialogs_.MessageDlg(
            {SharedBodiesNotice(resources_.MainPIG, shared), MsgType::Warning, {MsgButton::OK}, 0});
    }
    if (const auto damaged = DamagedFileNotice(resources_)) {
        dialogs_.MessageDlg({*damaged, MsgType::Warning, {MsgButton::OK}, 0});
    }
    return note;
}

// Has to run after each load, since the descriptions combine the program data with records read
// from the current set. Without program data there is nothing to build on. A fault in those
// records costs only a warning: the descriptions are still made from the records that were
// returned.
void EditorSession::DescribeBitmaps() {
    if (!programData_) {
        return;
    }
    LaterGameDescriptions own = DescribeLaterGameBitmaps(resources_);
    descriptions_.reset();
    descriptions_.emplace(*programData_, std::move(own.Records));
    if (own.Fault) {
        dialogs_.MessageDlg(
            {CategoriesFaultText(*own.Fault) + ".", MsgType::Warning, {MsgButton::OK}, 0});
    }
}

void EditorSession::InstallAndTell(PigCandidate candidate) {
    if (const std::optional<MessageRequest> note = Install(std::move(candidate))) {
        dialogs_.MessageDlg(*note);
    }
}

// Takes the first palette available: one found by the search, which is given the user's choice for
// this folder, else the data file's, else none. Sets palette_ in every case and returns a message
// only when there is something to tell. It reads MainPIG and the layout, so the set must be in
// place before.
std::optional<MessageRequest> EditorSession::FindPalette() {
    GamePaletteSearch search =
        FindGamePalette(ChosenPalette(), resources_.MainPIG, PaletteRuleOf(resources_));
    if (search.Found) {
        palette_ = std::move(*search.Found);
    } else if (programData_) {
        palette_ = DataFilePalette(*programData_, programDataPath_);
    } else {
        palette_.reset();
    }
    // The order of the conditions matters: the path is entered as told only when the data file's
    // palette is really in use. The first such load of a file gives the notice, and a second one
    // finds the path already entered and stays silent.
    const bool tell =
        !search.Found && palette_ && toldDataFilePalette_.insert(resources_.MainPIG).second;
    // Faults are reported at each search, even when another palette was found in the end.
    if (!tell && search.Faults.empty()) {
        return std::nullopt;
    }
    std::string text;
    if (!search.Faults.empty()) {
        text = "The palette could not be read from:";
        for (const PaletteFault& fault : search.Faults) {
            text += "\r" + fault.Line();
        }
        text += "\r";
    }
    if (tell) {
        // Stands below the list of faults if there are any. When this notice was already given,
        // the branch below names the palette in use instead.
        text += DataFilePaletteNotice(resources_.MainPIG, PaletteRuleOf(resources_));
    } else if (palette_) {
        text += "The colours are " + PaletteSourceText(palette_->Source) + ".";
    }
    return MessageRequest{text,
                          search.Faults.empty() ? MsgType::Information : MsgType::Warning,
                          {MsgButton::OK, MsgButton::Help},
                          HelpResourceFile};
}

void EditorSession::ChoosePalette() {
    if (!resourceSetLoaded_) {
        return;
    }
    RunCommandGuarded(dialogs_, [this] {
        const auto chosen = dialogs_.RunFileDialog(ChoosePaletteDialog(resources_));
        if (!chosen) {
            return;
        }
        // Read before anything is changed, so a file that holds no usable palette leaves both the
        // colours and the earlier choice as they were.
        Parsed<PaletteInUse> palette = ReadChosenPalette(*chosen, PaletteRuleOf(resources_).Member);
        if (!palette) {
            dialogs_.MessageDlg(
                {*chosen + ": " + palette.Fault()->Text + "\rThe colours stay as they were.",
                 MsgType::Error,
                 {MsgButton::OK},
                 0});
            return;
        }
        // The file just read is the palette the search would find first: it is not read again.
        chosenPalettes_[DirectoryPart(resources_.MainPIG)] = *chosen;
        palette_ = std::move(*palette);
        window_.ShowHoldings();
    });
}

void EditorSession::ForgetChosenPalette() {
    // The erase removes the choice and tells whether there was one; without one the palette in use
    // is already right and no search is made.
    if (!resourceSetLoaded_ || chosenPalettes_.erase(DirectoryPart(resources_.MainPIG)) == 0) {
        return;
    }
    FindPaletteAgain();
}

void EditorSession::FindPaletteAgain() {
    const std::optional<MessageRequest> note = FindPalette();
    window_.ShowHoldings();
    if (note) {
        dialogs_.MessageDlg(*note);
    }
}

std::string EditorSession::ChosenPalette() const {
    // The folder of the file loaded or saved last: the one its palette is looked up beside.
    const auto chosen = chosenPalettes_.find(DirectoryPart(resources_.MainPIG));
    return chosen == chosenPalettes_.end() ? std::string() : chosen->second;
}

std::string EditorSession::PaletteText() const {
    return palette_ ? PaletteStatusText(palette_->Source) : std::string();
}

// Empties the session but keeps the settings: zoom, chosen palettes and recent files stay. The
// path in MainPIG goes with the set, so StoreSettings has to run before this if the last file is
// to be remembered. The descriptions are dropped ahead of the program data they were built from.
void EditorSession::Release() {
    resources_ = ResourceSet{};
    resourceSetLoaded_ = false;
    ++setGeneration_;
    history_.Reset();
    texturePatch_.clear();
    descriptions_.reset();
    programData_.reset();
    palette_.reset();
}

EditorHoldings EditorSession::Holdings() const {
    // The values are matched by position, so their order must follow the members of
    // EditorHoldings.
    return {resourceSetLoaded_, programData_.has_value(),
            history_.CanUndo(), !ChosenPalette().empty(),
            history_.CanRedo(), resourceSetLoaded_ && resources_.Layout == HeaderLayout::LaterGame};
}

ChangedEntries EditorSession::Undo() {
    ChangedEntries changed = history_.Undo(resources_);
    // A step back changes what can be undone and redone, and with it the menu texts, so the window
    // is refreshed before the changed entries are handed to the caller.
    window_.ShowHoldings();
    return changed;
}

std::string EditorSession::UndoItemText() const {
    // UndoWhat is asked only when there is a step: a step called "delete" gives "&Undo delete", an
    // empty history the bare "&Undo".
    return history_.CanUndo() ? "&Undo " + history_.UndoWhat() : "&Undo";
}

ChangedEntries EditorSession::Redo() {
    ChangedEntries changed = history_.Redo(resources_);
    window_.ShowHoldings();
    return changed;
}

std::string EditorSession::RedoItemText() const {
    return history_.CanRedo() ? "&Redo " + history_.RedoWhat() : "&Redo";
}

std::string EditorSession::ResourceFileText() const {
    return resourceSetLoaded_ ? ResourceFileLine(resources_) : NotLoadedResourceFileLine;
}

} // namespace quorvel
