// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's main window: the menu, the resource-file line at the top, the workspace over the
// loaded file (or the start page without one), the status line with its progress meter and the
// palette in use at the bottom, the window's place and the workspace's layout in the settings.
// The session in editor/core holds the resource set and runs the start-up and the resource-file
// commands; this window binds its menu items, its title and status lines to it. Resource files
// dropped on the window open as File, Open opens them.

#include "editor/core/DialogFolders.h"
#include "editor/core/Dialogs.h"
#include "editor/core/EditorSession.h"
#include "editor/core/ProgramData.h"
#include "editor/core/ResourceSet.h"
#include "editor/core/sounds/SoundOutput.h"
#include "editor/ui/ManagerWindow.h"

#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTimer;

namespace quorvel {

class ImageManager;
class SoundManager;
class StartPage;
class Workspace;

// What the main window takes from its surroundings; tests give their own.
struct MainWindowSetup {
    Dialogs* dialogs = nullptr; // required
    std::string settingsPath;   // empty: SettingsPath()
    QSize screenSize;           // empty: the primary screen's size
    // The part of the screen windows may use, frame included; empty: the screen size given
    // above, else the primary screen's available geometry.
    QRect availableArea;
    int screenDepth = -1;        // below 0: the primary screen's bits per pixel
    std::string programDataPath; // empty: LocateProgramData() beside the executable
    std::string commandLinePIG;  // a resource file named on the command line, or empty
    // The sound output of the Sound Manager; null: the one on Qt Multimedia.
    SoundOutput* soundOutput = nullptr;
};

class MainWindow : public QMainWindow, public SessionWindow {
    Q_OBJECT
public:
    // Builds the window, places it as the settings say and runs the session's start-up.
    explicit MainWindow(const MainWindowSetup& setup, QWidget* parent = nullptr);
    // Lets go of the resource set, the data file's tables and the audio cursor, then writes the
    // settings.
    ~MainWindow() override;

    // Progress display in the status line: the text, then the meter right behind it. Painted at
    // once, for callers that do not return to the event loop meanwhile.
    void ShowMeter(const std::string& text, std::int32_t max) override;
    void SetMeterProgress(std::int32_t n) override;
    void HideMeter() override;
    void ShowStatus(const std::string& text) override;
    // The hint of the menu item under the mouse, into the status line.
    void ShowHintText(const QString& hint);

    // Menu commands.
    void OpenResourceFile();
    void SaveResourceFile();
    void SaveResourceFileAs();
    // File, Open texture patch... and Save as texture patch... (the later game's files).
    void OpenTexturePatch();
    void SaveAsTexturePatch();
    // File, Choose palette... and Forget chosen palette: the colours of the loaded file's folder.
    void ChoosePalette();
    void ForgetChosenPalette();
    void Exit();
    // Edit, Undo (Ctrl+Z): the last replacement or revert of the managers.
    void Undo();
    // Edit, Redo (Ctrl+Shift+Z, Ctrl+Y): the last step undone.
    void Redo();
    // Edit, Replace..., Export... and Revert on the selected entries of the panel in front.
    void ReplaceEntry();
    void ExportEntries();
    void RevertEntries();
    void ShowHelpContents();
    void ShowAbout();
    // View, Images and Sounds: the panel of the bitmaps or the sounds in front.
    void OpenImageManager();
    void OpenSoundManager();
    // View, Zoom in and Zoom out (Ctrl++, Ctrl+-), Fit to panel, Find (Ctrl+F).
    void ZoomIn();
    void ZoomOut();
    void FitPicture();
    void Find();
    // View, List (Ctrl+1) and Grid (Ctrl+2): how the bitmaps are shown.
    void ShowList();
    void ShowGrid();

    // The workspace over the loaded file; its panels are null without one.
    Workspace* WorkspaceView() const { return workspace_; }

    // Loads the file as the new resource set (nothing changes when it is not a PIG file).
    void LoadPIG(const std::string& path);

    ResourceSet& Resources() { return session_.Resources(); }
    // The description tables; null when the start-up could not read them.
    const ProgramData* Data() const { return session_.Data(); }
    // The palette of the loaded file; null without one.
    const PaletteInUse* CurrentPalette() const { return session_.CurrentPalette(); }
    bool AnimateOn() const { return session_.AnimateOn(); }
    const std::string& MainHOG() const { return session_.MainHOG(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A command of the panel in front, or of the bitmaps' panel (the View menu's picture and
    // list commands), with the workspace built.
    void OnPanelInFront(void (ImageManager::*onImages)(), void (SoundManager::*onSounds)());
    void OnImages(const std::function<void(ImageManager&)>& change);
    // Every dialog of the editor starts in the last folder of its kind.
    FolderRememberingDialogs folderDialogs_;
    Dialogs* dialogs_;
    std::string settingsPath_;
    QSize screen_;
    QRect area_;
    int screenDepth_;
    std::string programDataPath_;
    std::unique_ptr<SoundOutput> ownSoundOutput_;
    SoundOutput* soundOutput_;
    EditorSession session_;

    QLabel* resStatusBar_ = nullptr;
    QLabel* mainStatusBar_ = nullptr;
    QLabel* paletteStatusBar_ = nullptr;
    QFrame* mainMeterBar_ = nullptr;
    QProgressBar* mainMeter_ = nullptr;
    QAction* saveItem_ = nullptr;
    QAction* saveAsItem_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction* imagesItem_ = nullptr;
    QAction* soundsItem_ = nullptr;
    QAction* undoItem_ = nullptr;
    QAction* redoItem_ = nullptr;
    QAction* replaceItem_ = nullptr;
    QAction* exportItem_ = nullptr;
    QAction* revertItem_ = nullptr;
    QAction* zoomInItem_ = nullptr;
    QAction* zoomOutItem_ = nullptr;
    QAction* fitItem_ = nullptr;
    QAction* listItem_ = nullptr;
    QAction* gridItem_ = nullptr;
    QAction* findItem_ = nullptr;
    QAction* choosePaletteItem_ = nullptr;
    QAction* forgetPaletteItem_ = nullptr;
    QAction* openPatchItem_ = nullptr;
    QAction* savePatchItem_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    StartPage* startPage_ = nullptr;
    Workspace* workspace_ = nullptr;
    QTimer* statusTimer_ = nullptr;
    // What the workspace's panels were built for: the set and its palette.
    std::uint64_t shownGeneration_ = 0;
    std::string shownPalette_;

    void BuildControls();
    void BuildMenu();
    QMenu* AddMenu(const char* name, const QString& caption, int helpContext);
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                     int helpContext, void (MainWindow::*command)());

    void BuildViewMenu();
    void RestoreSettings();
    void WriteSettingsAtShutdown();

    void ShowHoldings() override;
    // The title: the file's name and version, "[*]" marked while it has unsaved changes.
    void ShowTitle();
    void ShowRecentFiles();
    // The panels built anew when the set or its palette changed; the start page without a set.
    void ShowWorkspace();
    // The commands that act on the panel in front follow its selection.
    void ShowEntryCommands();
    // After Undo or Redo: the panels show the entries the step changed.
    void ShowChanged(const ChangedEntries& changed);
    // F1: the help of the panel in front, else of the main window.
    void ShowContextHelp();
    void RunBusy(const std::function<void()>& work) override;
    // What both managers work on; empty while they cannot open (no resource set loaded, or no
    // description tables).
    std::optional<ManagerSetup> SharedManagerSetup();
    // Runs a manager's command; an I/O error (or an exhausted heap) ends it with the standard
    // error box.
    void RunCommand(const std::function<void()>& command);
};

} // namespace quorvel
