#pragma once
// The editor's main window: the menu, the resource-file line at the top, the status line with its
// progress meter at the bottom, the settings, the start-up, the resource set and its commands.

#include "editor/core/CommandStates.h"
#include "editor/core/Dialogs.h"
#include "editor/core/EditorSettings.h"
#include "editor/core/ProgramData.h"
#include "editor/core/ResourceSet.h"
#include "editor/core/sounds/SoundOutput.h"

#include <QMainWindow>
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

namespace quorvel {

// What the main window takes from its surroundings; tests give their own.
struct MainFormSetup {
    Dialogs* dialogs = nullptr;  // required
    std::string settingsPath;    // empty: SettingsPath()
    QSize screenSize;            // empty: the primary screen's size
    int screenDepth = -1;        // below 0: the primary screen's bits per pixel
    std::string programDataPath; // empty: LocateProgramData() beside the executable
    std::string commandLinePIG;  // a resource file named on the command line, or empty
    // The sound output of the Sound Manager; null: the one on Qt Multimedia.
    SoundOutput* soundOutput = nullptr;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Runs FormCreate: reads the settings, places the window, runs the start-up.
    explicit TMainForm(const MainFormSetup& setup, QWidget* parent = nullptr);
    // Runs FormDestroy: releases the program-wide resources and writes the settings.
    ~TMainForm() override;

    // Progress display in the status line: the text, then the meter right behind it. Painted at
    // once, for callers that do not return to the event loop meanwhile.
    void ShowMeter(const std::string& text, std::int32_t max);
    void SetMeterProgress(std::int32_t n);
    void HideMeter();
    // The hint of the menu item under the mouse, into the status line.
    void ShowHintText(const QString& hint);

    // Menu commands.
    void OpenResFileClick();
    void SaveResFile1Click();
    void Exit2Click();
    void Contents1Click();
    void About2Click();
    void Images1Click();
    void Sounds1Click();

    // Loads the file as the new resource set (nothing changes when it is not a PIG file).
    void LoadPIG(const std::string& path);

    ResourceSet& Resources() { return resources_; }
    bool ResourceSetLoaded() const { return resourceSetLoaded_; }
    // The description tables and the palette; null when the start-up could not read them.
    const ProgramData* Data() const { return programData_ ? &*programData_ : nullptr; }
    bool AnimateOn() const { return animateOn_; }
    void SetAnimateOn(bool on) { animateOn_ = on; }
    const std::string& MainHOG() const { return mainHOG_; }
    Dialogs& Dlg() const { return *dialogs_; }

    // Runs a command; an I/O error (or an exhausted heap) ends it with the standard error box.
    // Returns false when the command ended that way.
    bool RunCommand(const std::function<void()>& command);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dialogs* dialogs_;
    std::string settingsPath_;
    QSize screen_;
    int screenDepth_;
    std::string programDataPath_;
    std::unique_ptr<SoundOutput> ownSoundOutput_;
    SoundOutput* soundOutput_;

    ResourceSet resources_;
    bool resourceSetLoaded_ = false;
    std::optional<ProgramData> programData_;
    bool animateOn_ = true;
    std::string mainHOG_;

    QLabel* resStatusBar_ = nullptr;
    QLabel* mainStatusBar_ = nullptr;
    QFrame* mainMeterBar_ = nullptr;
    QProgressBar* mainMeter_ = nullptr;
    QAction* saveResFileAs1_ = nullptr;
    QAction* images2_ = nullptr;
    QAction* sounds2_ = nullptr;

    void BuildControls();
    void BuildMenu();
    QMenu* AddMenu(const char* name, const QString& caption, int helpContext);
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                     int helpContext, void (TMainForm::*command)());

    void FormCreate(const std::string& commandLinePIG);
    void StartUp(const std::string& commandLinePIG);
    bool LoadFirstResourceFile(const std::string& commandLinePIG);
    void FormCloseQuery(bool& canClose);
    void FormDestroy();

    FileDialogRequest OpenPIGDlg() const;
    FileDialogRequest SavePIGDlg() const;
    void UpdateCommandStates();
    void ShowResourceFileLine();
};

} // namespace quorvel
