#include "editor/core/EditorSession.h"

#include "common/TextRoutines.h"
#include "editor/core/HelpContexts.h"
#include "editor/core/SavePIG.h"
#include "editor/core/SharedBodies.h"
#include "formats/pig/PigFormat.h"

namespace quorvel {

namespace {

const char* const PIGFilter = "PIG files (*.pig)|*.pig";

MessageRequest Note(const std::string& text) {
    return {text, MsgType::Information, {MsgButton::OK}, 0};
}

MessageRequest Refusal(const PigCandidate& candidate) {
    return {PigRefusalText(candidate), MsgType::Error, {MsgButton::OK}, 0};
}

MessageRequest Question(const std::string& text) {
    return {text, MsgType::Confirmation, {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, 0};
}

} // namespace

FileDialogRequest OpenPIGDialog() {
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.title = "Open Descent resource file";
    r.filter = PIGFilter;
    r.fileMustExist = true;
    r.helpContext = HelpResourceFile;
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
    r.initialDir = resources.ResFileDir;
    r.fileName = NamePart(resources.MainPIG);
    r.folder = DialogFolder::ResourceFile;
    return r;
}

EditorSession::EditorSession(Dialogs& dialogs, SessionWindow& window)
    : dialogs_(dialogs), window_(window) {}

void EditorSession::ApplySettings(const EditorSettings& settings) {
    animateOn_ = settings.animateOn;
    zoom_ = settings.zoom;
    resources_.MainPIG = settings.mainPIG;
    mainHOG_ = settings.mainHOG;
}

void EditorSession::StoreSettings(EditorSettings& settings) const {
    settings.animateOn = animateOn_;
    settings.zoom = zoom_;
    settings.mainPIG = resources_.MainPIG;
    settings.mainHOG = mainHOG_;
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
        programData_ = ReadProgramData(sources.programDataPath);
        if (LoadFirstResourceFile(sources.commandLinePIG)) {
            return;
        }
        window_.ShowHoldings();
        dialogs_.MessageDlg(Note("Resource file not loaded!"));
    });
    if (!ranThrough) {
        window_.ShowHoldings();
    }
}

bool EditorSession::LoadFirstResourceFile(const std::string& commandLinePIG) {
    if (!commandLinePIG.empty()) {
        PigCandidate named = OpenPIG(commandLinePIG);
        if (named.Accepted()) {
            Install(std::move(named));
            return true;
        }
        // The user named this file: say why it is not used before trying the others.
        dialogs_.MessageDlg(Refusal(named));
    }
    if (!resources_.MainPIG.empty()) {
        if (PigCandidate last = OpenPIG(resources_.MainPIG); last.Accepted()) {
            Install(std::move(last));
            return true;
        }
    }
    if (const auto chosen = dialogs_.RunFileDialog(OpenPIGDialog())) {
        if (PigCandidate picked = OpenPIG(*chosen); picked.Accepted()) {
            Install(std::move(picked));
            return true;
        }
    }
    return false;
}

void EditorSession::OpenResourceFile() {
    RunCommandGuarded(dialogs_, [this] {
        const auto chosen = dialogs_.RunFileDialog(OpenPIGDialog());
        if (!chosen) {
            return;
        }
        PigCandidate candidate = OpenPIG(*chosen);
        if (!candidate.Accepted()) {
            dialogs_.MessageDlg(Refusal(candidate));
            return;
        }
        const bool changed = resources_.ResourcesChanged;
        if (!PendingChangesSettled("Resources have changed.\rSave current resource file?")) {
            return;
        }
        // The changes were saved, perhaps over the chosen file: what is loaded is the file that
        // now has its name, not the one opened before the question.
        if (changed && !resources_.ResourcesChanged) {
            candidate = OpenPIG(*chosen);
            if (!candidate.Accepted()) {
                return;
            }
        }
        window_.RunBusy([&] { Install(std::move(candidate)); });
    });
}

void EditorSession::SaveResourceFileAs() {
    if (!resourceSetLoaded_) {
        return;
    }
    RunCommandGuarded(dialogs_, [this] {
        const auto chosen = dialogs_.RunFileDialog(SavePIGDialog(resources_));
        if (!chosen) {
            return;
        }
        window_.RunBusy([&] {
            window_.ShowMeter(SavingMeterText, SaveMeterMaximum(resources_));
            // The meter goes when the save ends, also when it failed: nothing is in progress then.
            struct MeterGuard {
                SessionWindow& window;
                ~MeterGuard() { window.HideMeter(); }
            } meterGuard{window_};
            SavePIG(resources_, *chosen, [this](std::int32_t n) { window_.SetMeterProgress(n); });
            // The records point into the saved file now: the steps before point elsewhere.
            history_.Reset();
            window_.ShowHoldings();
        });
    });
}

bool EditorSession::MayClose() {
    return PendingChangesSettled("Resources have changed.\rSave resource file before closing?");
}

bool EditorSession::PendingChangesSettled(const std::string& question) {
    if (!resources_.ResourcesChanged) {
        return true;
    }
    const MsgButton answer = dialogs_.MessageDlg(Question(question));
    if (answer == MsgButton::Yes) {
        SaveResourceFileAs();
        return !resources_.ResourcesChanged;
    }
    return answer == MsgButton::No;
}

void EditorSession::LoadPIG(const std::string& path) {
    if (PigCandidate candidate = OpenPIG(path); candidate.Accepted()) {
        Install(std::move(candidate));
    }
}

void EditorSession::Install(PigCandidate candidate) {
    resources_ = ReadPIG(std::move(candidate));
    resourceSetLoaded_ = true;
    history_.Reset();
    window_.ShowHoldings();
    if (const auto shared = SharedBodies(resources_); !shared.empty()) {
        dialogs_.MessageDlg(
            {SharedBodiesNotice(resources_.MainPIG, shared), MsgType::Warning, {MsgButton::OK}, 0});
    }
}

void EditorSession::Release() {
    resources_ = ResourceSet{};
    resourceSetLoaded_ = false;
    history_.Reset();
    programData_.reset();
}

EditorHoldings EditorSession::Holdings() const {
    return {resourceSetLoaded_, programData_.has_value(), history_.CanUndo()};
}

ChangedEntries EditorSession::Undo() {
    ChangedEntries changed = history_.Undo(resources_);
    window_.ShowHoldings();
    return changed;
}

std::string EditorSession::UndoItemText() const {
    return history_.CanUndo() ? "&Undo " + history_.UndoWhat() : "&Undo";
}

std::string EditorSession::ResourceFileText() const {
    return resourceSetLoaded_ ? ResourceFileLine(resources_) : NotLoadedResourceFileLine;
}

} // namespace quorvel
