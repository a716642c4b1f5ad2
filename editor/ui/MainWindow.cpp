// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/MainWindow.h"

#include "editor/core/DataFileLocation.h"
#include "editor/ui/About.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/DragFiles.h"
#include "editor/ui/FrameFit.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/Hourglass.h"
#include "editor/ui/StartPage.h"
#include "editor/ui/WindowFocus.h"
#include "editor/ui/Workspace.h"
#include "editor/ui/images/ImageManager.h"
#include "editor/ui/sounds/QtSoundOutput.h"
#include "editor/ui/sounds/SoundManager.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace quorvel {

// The texts of both status lines, for diagnostics: QT_LOGGING_RULES="quorvel.status.info=true".
Q_LOGGING_CATEGORY(lcStatus, "quorvel.status", QtWarningMsg)

namespace {

// The heights and borders are pixels of the design. Both bar heights are lower limits that
// StatusLine raises for a larger font, and the meter's height is an upper limit that BuildControls
// cuts to fit its bar.
constexpr int kResStatusBarHeight = 17;
constexpr int kResStatusBarBorder = 7;
constexpr int kMainStatusBarHeight = 19;
constexpr int kMainStatusBarBorder = 9;
constexpr int kMeterWidth = 250;
constexpr int kMeterHeight = 15;
constexpr int kMeterGap = 8;
// How long a passing word ("Saved PATH") stays in the status line.
constexpr int kStatusMs = 5000;

// A separator one pixel high. It is filled from the palette's Dark role instead of a fixed colour,
// so it follows a change of the palette.
QFrame* Line(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::Dark);
    return line;
}

// A status line: left-aligned text behind a border of `border` pixels, never narrower than its
// design height and always tall enough for its font.
QLabel* StatusLine(QWidget* parent, const char* name, int height, int border, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The bold font has to be set before the height is taken below, since the height comes from
    // the label's own font metrics.
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->setContentsMargins(border, 0, border, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Paths and names appear here, and a label left to detect the format could take one with tags
    // in it for rich text.
    label->setTextFormat(Qt::PlainText);
    // A long path must not widen the window.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A font 12 pixels high leaves a bar of 17 as it is, as 12 + 4 is less; a font 16 pixels high
    // raises it to 20.
    label->setFixedHeight(std::max(height, label->fontMetrics().height() + 4));
    return label;
}

} // namespace

// Values in the setup win over what the program would find out itself. setup.dialogs must not be
// null, as it is dereferenced at once; dialogs_ then points at the wrapper around it, so the
// window's dialogs go through folderDialogs_. A sound output of the window's own is made only when
// the setup brings none. The session receives this window before its controls exist, so nothing
// may call back into them until BuildControls and BuildMenu have run.
MainWindow::MainWindow(const MainWindowSetup& setup, QWidget* parent)
    : QMainWindow(parent), folderDialogs_(*setup.dialogs), dialogs_(&folderDialogs_),
      settingsPath_(setup.settingsPath.empty() ? SettingsPath() : setup.settingsPath),
      screen_(setup.screenSize), area_(setup.availableArea), screenDepth_(setup.screenDepth),
      programDataPath_(setup.programDataPath),
      ownSoundOutput_(setup.soundOutput ? nullptr : std::make_unique<QtSoundOutput>()),
      soundOutput_(setup.soundOutput ? setup.soundOutput : ownSoundOutput_.get()),
      session_(folderDialogs_, *this) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The area comes from the setup, else from the setup's screen size, else from the real screen.
    // A size of 1024 by 768 without an area gives the rectangle at 0, 0 with that size; with
    // neither size nor screen the area stays empty.
    if (area_.isEmpty()) {
        area_ = !screen_.isEmpty() ? QRect(QPoint(0, 0), screen_)
                : screen           ? screen->availableGeometry()
                                   : QRect();
    }
    if (screen_.isEmpty() && screen) {
        screen_ = screen->geometry().size();
    }
    // A negative depth means that the setup leaves it open; without a screen it becomes 24.
    if (screenDepth_ < 0) {
        screenDepth_ = screen ? screen->depth() : 24;
    }
    if (programDataPath_.empty()) {
        programDataPath_ = LocateProgramData(ProgramDir());
    }
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    // The controls must come before the menu: BuildMenu ends with ShowHoldings, which writes to
    // the status lines, the start page and the workspace.
    BuildControls();
    BuildMenu();
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &MainWindow::ShowContextHelp);
    InstallWindowFocus();
    // Restored before StartUp, so that the folders, the session's settings and the panel layout
    // are in place when the first file is loaded and its panels are built.
    RestoreSettings();
    LoadAudioCursor();
    StartUpSources sources;
    sources.programDataPath = programDataPath_;
    if (!setup.commandLinePIG.empty()) {
        // A relative path is resolved against the current directory now, so it keeps its meaning
        // later: DESCENT.PIG given in /games becomes /games/DESCENT.PIG.
        sources.commandLinePIG = QFileInfo(QString::fromStdString(setup.commandLinePIG))
                                     .absoluteFilePath()
                                     .toStdString();
    }
    sources.screenDepth = screenDepth_;
    session_.StartUp(sources);
}

MainWindow::~MainWindow() {
    // This must run in the destructor's body, where the window, the workspace and the session
    // still exist, because it reads the state of all three.
    WriteSettingsAtShutdown();
    // The panels go before the sound output they play on, which is a member of this window.
    workspace_->Clear();
}

// Builds the client area from top to bottom: resource line, separator, pages, separator and the
// row with the two lower status lines. Only the pages have a stretch factor, so they take all the
// height that is left over.
void MainWindow::BuildControls() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    resStatusBar_ =
        StatusLine(client, "resStatusBar", kResStatusBarHeight, kResStatusBarBorder, true);
    layout->addWidget(resStatusBar_);
    layout->addWidget(Line(client, "resStatusBarLine"));

    // The start page without a resource file, the workspace with one.
    pages_ = new QStackedWidget(client);
    pages_->setObjectName(QStringLiteral("ClientArea"));
    pages_->setMinimumSize(0, 0);
    startPage_ = new StartPage(pages_);
    connect(startPage_, &StartPage::OpenRequested, this, &MainWindow::OpenResourceFile);
    connect(startPage_, &StartPage::RecentChosen, this,
            [this](const QString& path) { session_.OpenResourceFile(path.toStdString()); });
    workspace_ = new Workspace(pages_);
    // A step in the history refreshes everything through ShowHoldings, yet the panels survive it:
    // ShowWorkspace rebuilds them only for another set generation or another palette source.
    connect(workspace_, &Workspace::HistoryChanged, this, &MainWindow::ShowHoldings);
    connect(workspace_, &Workspace::StatusText, this,
            [this](const QString& text) { ShowStatus(text.toStdString()); });
    connect(workspace_, &Workspace::SelectionChanged, this, &MainWindow::ShowEntryCommands);
    connect(workspace_, &Workspace::KindShown, this, &MainWindow::ShowEntryCommands);
    pages_->addWidget(startPage_);
    pages_->addWidget(workspace_);
    // With an ignored size policy and no minimum size, neither page can force the window to be
    // larger than the user or the screen wants. The casts give the braced list one element type.
    for (QWidget* page : {static_cast<QWidget*>(startPage_), static_cast<QWidget*>(workspace_)}) {
        page->setMinimumSize(0, 0);
        page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    layout->addWidget(pages_, 1);
    statusTimer_ = new QTimer(this);
    // Single-shot, and started again by each ShowStatus, so a newer text gets its full time even
    // when it replaces an older one.
    statusTimer_->setSingleShot(true);
    statusTimer_->setInterval(kStatusMs);
    connect(statusTimer_, &QTimer::timeout, this, [this] { ShowHintText(QString()); });

    layout->addWidget(Line(client, "mainStatusBarLine"));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    mainStatusBar_ =
        StatusLine(client, "mainStatusBar", kMainStatusBarHeight, kMainStatusBarBorder, false);
    bottom->addWidget(mainStatusBar_, 1);
    // The palette in use stays in view at the right end while hints come and go on the left.
    paletteStatusBar_ =
        StatusLine(client, "paletteStatusBar", kMainStatusBarHeight, kMainStatusBarBorder, false);
    // StatusLine's ignored width would let this label collapse beside its stretching neighbour.
    // With Maximum it takes up to the width of its text and leaves the rest to the hints.
    paletteStatusBar_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    bottom->addWidget(paletteStatusBar_);
    layout->addLayout(bottom);

    // The meter is a child of the status label and in no layout, so its place is set by hand, here
    // and again in ShowMeter once the text's width is known.
    mainMeterBar_ = new QFrame(mainStatusBar_);
    mainMeterBar_->setObjectName(QStringLiteral("mainMeterBar"));
    mainMeterBar_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mainMeterBar_->setLineWidth(1);
    // In a bar 19 pixels high the meter gets min(15, 17) = 15 pixels and sits at (19 - 15) / 2 = 2
    // from the top.
    const int meterHeight = std::min(kMeterHeight, mainStatusBar_->height() - 2);
    mainMeterBar_->resize(kMeterWidth, meterHeight);
    mainMeterBar_->move(kMainStatusBarBorder, (mainStatusBar_->height() - meterHeight) / 2);
    mainMeterBar_->hide();

    mainMeter_ = new QProgressBar(mainMeterBar_);
    mainMeter_->setObjectName(QStringLiteral("mainMeter"));
    mainMeter_->setTextVisible(false);
    mainMeter_->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: "
                                             "palette(button); } QProgressBar::chunk { "
                                             "background: red; }"));
    // The inside of the sunken frame. It is set once, which is enough because the frame is moved
    // later but never resized.
    mainMeter_->setGeometry(mainMeterBar_->contentsRect());
    mainMeter_->setRange(0, 0);
    mainMeter_->setValue(0);

    setCentralWidget(client);
}

// Gives the menu what the F1 handling needs: its help context as a property and this window as its
// event filter. The object name goes on the menu and on its action, so either can be found by it.
QMenu* MainWindow::AddMenu(const char* name, const QString& caption, int helpContext) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setProperty("helpContext", helpContext);
    menu->installEventFilter(this);
    return menu;
}

// The hint travels as a status tip, which reaches the lower status line through event(), and the
// help context as a property, which eventFilter reads on F1. A null command leaves the item
// without an action of its own.
QAction* MainWindow::AddItem(QMenu* menu, const char* name, const QString& caption,
                             const QString& hint, int helpContext, void (MainWindow::*command)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setProperty("helpContext", helpContext);
    if (command) {
        // The lambda takes no argument, so the checked flag that triggered sends is dropped and
        // checkable items can use the same kind of command.
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    }
    return action;
}

// Items whose state changes later are kept in members, and ShowHoldings or ShowEntryCommands
// enables them. The others, such as Open and Exit, stay enabled and need no member.
void MainWindow::BuildMenu() {
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    QMenu* file = AddMenu("fileMenu", QStringLiteral("&File"), HelpResourceFile);
    AddItem(file, "openItem", QStringLiteral("&Open resource file..."),
            QStringLiteral("Open a Descent resource file"), HelpResourceFile,
            &MainWindow::OpenResourceFile)
        ->setShortcut(QKeySequence::Open);
    // Empty at first; ShowRecentFiles fills it, for the first time through the ShowHoldings call
    // at the end of this method.
    recentMenu_ = file->addMenu(QStringLiteral("Open &recent"));
    recentMenu_->setObjectName(QStringLiteral("recentMenu"));
    recentMenu_->menuAction()->setObjectName(QStringLiteral("recentMenu"));
    saveItem_ = AddItem(file, "saveItem", QStringLiteral("&Save resource file"),
                        QStringLiteral("Save the changes into the loaded resource file"),
                        HelpResourceFile, &MainWindow::SaveResourceFile);
    saveItem_->setShortcut(QKeySequence::Save);
    saveAsItem_ = AddItem(file, "saveAsItem", QStringLiteral("Save resource file &As..."),
                          QStringLiteral("Save current resource file"), HelpResourceFile,
                          &MainWindow::SaveResourceFileAs);
    saveAsItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator()->setObjectName(QStringLiteral("patchSeparator"));
    openPatchItem_ =
        AddItem(file, "openPatchItem", QStringLiteral("Open &texture patch..."),
                QStringLiteral("Open a texture patch over the loaded resource file: its bitmaps "
                               "become replacements"),
                HelpLaterGame, &MainWindow::OpenTexturePatch);
    savePatchItem_ =
        AddItem(file, "savePatchItem", QStringLiteral("Save as t&exture patch..."),
                QStringLiteral("Save the replaced bitmaps as a texture patch; the resource file "
                               "stays as it is"),
                HelpLaterGame, &MainWindow::SaveAsTexturePatch);
    file->addSeparator()->setObjectName(QStringLiteral("paletteSeparator"));
    choosePaletteItem_ = AddItem(
        file, "choosePaletteItem", QStringLiteral("Choose &palette..."),
        QStringLiteral("Take the colours of the files in this folder from the game's HOG archive "
                       "or a palette file"),
        HelpResourceFile, &MainWindow::ChoosePalette);
    forgetPaletteItem_ =
        AddItem(file, "forgetPaletteItem", QStringLiteral("&Forget chosen palette"),
                QStringLiteral("Take the colours from the game's files beside the resource file "
                               "again"),
                HelpResourceFile, &MainWindow::ForgetChosenPalette);
    file->addSeparator()->setObjectName(QStringLiteral("exitSeparator"));
    AddItem(file, "exitItem", QStringLiteral("E&xit"), QStringLiteral("Exit application"),
            HelpMainWindow, &MainWindow::Exit)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = AddMenu("editMenu", QStringLiteral("&Edit"), HelpMainWindow);
    undoItem_ = AddItem(edit, "undoItem", QStringLiteral("&Undo"),
                        QStringLiteral("Undo the last replacement or revert"), HelpMainWindow,
                        &MainWindow::Undo);
    undoItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoItem_ = AddItem(edit, "redoItem", QStringLiteral("&Redo"),
                        QStringLiteral("Do the last undone replacement or revert again"),
                        HelpMainWindow, &MainWindow::Redo);
    // Two key sequences, so that both common habits for redo work; the first is the one the menu
    // displays.
    redoItem_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addSeparator();
    replaceItem_ =
        AddItem(edit, "replaceItem", QStringLiteral("Re&place..."),
                QStringLiteral("Replace the selected entry with a picture or sound file"),
                HelpMainWindow, &MainWindow::ReplaceEntry);
    exportItem_ = AddItem(edit, "exportItem", QStringLiteral("&Export..."),
                          QStringLiteral("Export the selected entry, or the selected entries into "
                                         "a folder"),
                          HelpMainWindow, &MainWindow::ExportEntries);
    revertItem_ = AddItem(edit, "revertItem", QStringLiteral("Re&vert"),
                          QStringLiteral("Put the selected entries back as the loaded file has "
                                         "them"),
                          HelpMainWindow, &MainWindow::RevertEntries);

    // Called here because menus appear in the order they are added: View goes between Edit and
    // Help.
    BuildViewMenu();

    QMenu* help = AddMenu("helpMenu", QStringLiteral("&Help"), HelpMainWindow);
    AddItem(help, "contentsItem", QStringLiteral("&Contents"), QStringLiteral("Show help contents"),
            HelpMainWindow, &MainWindow::ShowHelpContents);
    AddItem(help, "aboutItem", QStringLiteral("&About..."), QStringLiteral("Show application info"),
            HelpMainWindow, &MainWindow::ShowAbout);
    // Must stay last: it sets the state of items from the File, Edit and View menus, and their
    // pointers have to be filled by then.
    ShowHoldings();
}

void MainWindow::BuildViewMenu() {
    QMenu* view = AddMenu("viewMenu", QStringLiteral("&View"), HelpMainWindow);
    imagesItem_ =
        AddItem(view, "imagesItem", QStringLiteral("&Images"), QStringLiteral("Manage images"),
                HelpImageManager, &MainWindow::OpenImageManager);
    soundsItem_ =
        AddItem(view, "soundsItem", QStringLiteral("&Sounds"), QStringLiteral("Manage sounds"),
                HelpSoundManager, &MainWindow::OpenSoundManager);
    view->addSeparator();
    listItem_ = AddItem(view, "listItem", QStringLiteral("&List"),
                        QStringLiteral("Show the bitmaps as a list with their columns"),
                        HelpImageManager, &MainWindow::ShowList);
    listItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    gridItem_ = AddItem(view, "gridItem", QStringLiteral("&Grid"),
                        QStringLiteral("Show the bitmaps as a grid of pictures"), HelpImageManager,
                        &MainWindow::ShowGrid);
    gridItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    // The group is exclusive by default, so checking List or Grid unchecks the other.
    auto* views = new QActionGroup(this);
    for (QAction* item : {listItem_, gridItem_}) {
        item->setCheckable(true);
        views->addAction(item);
    }
    listItem_->setChecked(true);
    view->addSeparator();
    zoomInItem_ =
        AddItem(view, "zoomInItem", QStringLiteral("Zoom &in"),
                QStringLiteral("Show the picture larger"), HelpImageManager, &MainWindow::ZoomIn);
    // On many keyboards plus is the shifted equals key; the second sequence lets Ctrl with that
    // key zoom in without Shift.
    zoomInItem_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOutItem_ =
        AddItem(view, "zoomOutItem", QStringLiteral("Zoom &out"),
                QStringLiteral("Show the picture smaller"), HelpImageManager, &MainWindow::ZoomOut);
    zoomOutItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    fitItem_ = AddItem(view, "fitItem", QStringLiteral("&Fit to panel"),
                       QStringLiteral("Show the picture as large as its panel lets it be"),
                       HelpImageManager, &MainWindow::FitPicture);
    // Qt flips the check mark itself on a click. FitPicture then flips the picture's own state,
    // and ShowEntryCommands sets the mark from that, so the picture decides in the end.
    fitItem_->setCheckable(true);
    view->addSeparator();
    findItem_ = AddItem(view, "findItem", QStringLiteral("Fin&d"),
                        QStringLiteral("Find entries by name or description"), HelpMainWindow,
                        &MainWindow::Find);
    // Ctrl+F is the find field's own key in each panel; the item shows it without taking it.
    findItem_->setShortcut(QKeySequence::Find);
    findItem_->setShortcutContext(Qt::WidgetShortcut);
}

// ---- Start and end -----------------------------------------------------------------------------

void MainWindow::RestoreSettings() {
    const int w = screen_.width();
    const int h = screen_.height();
    const EditorSettings settings = ReadSettings(settingsPath_, w, h);
    // The whole window, frame included, must lie in the usable part of the screen (panels take
    // the rest). The frame is known only once a window manager has framed the window: the place
    // is fitted again then.
    const WindowPlace place = ClampToScreen(settings.place, w, h);
    // Negative sizes become 0 before the place is fitted into the usable area, so PlaceInside is
    // never handed a negative width or height.
    PlaceInside(this, {place.left, place.top, std::max(place.width, 0), std::max(place.height, 0)},
                area_);
    if (settings.maximized) {
        // The flag is added after the normal place is set, which leaves the window a place to
        // return to when the user ends the maximized state.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    FitFrameWhenKnown(this, area_);
    folderDialogs_.SetFolders(settings.folders);
    session_.ApplySettings(settings);
    // No panels exist yet at start-up; the workspace keeps the layout, and ShowWorkspace reads its
    // fit and grid choices back when it builds them.
    workspace_->ApplyLayout(settings.layout);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The session has the last word on closing, and a refusal leaves the window open with the help
    // untouched. Exit comes through here too, since it calls close().
    if (session_.MayClose()) {
        event->accept();
        // The help goes with the editor: an open help window would keep the program running.
        CloseHelp();
    } else {
        event->ignore();
    }
}

// Works in two halves: first everything worth keeping is gathered from the window, the session,
// the dialogs and the workspace, then the panels and the set are let go and the file is written. A
// new setting has to be read in the first half.
void MainWindow::WriteSettingsAtShutdown() {
    EditorSettings settings;
    settings.maximized = isMaximized();
    // The position is that of the frame, while width and height are those of the client area, as
    // Qt reports them.
    settings.place = {pos().x(), pos().y(), width(), height()};
    session_.StoreSettings(settings);
    settings.folders = folderDialogs_.Folders();
    settings.layout = workspace_->Layout();
    // The panels go before the set they show, then the program-wide resources, then the
    // settings are written.
    workspace_->Clear();
    session_.Release();
    // The counterpart of LoadAudioCursor in the constructor.
    ReleaseAudioCursor();
    // A settings file that cannot be written is no reason to keep the user from leaving.
    WriteSettings(settingsPath_, settings);
}

// ---- Status lines and meter --------------------------------------------------------------------

void MainWindow::ShowMeter(const std::string& text, std::int32_t max) {
    // A negative maximum counts as 0. With a range of 0 to 0 Qt draws a busy indicator instead of
    // a share, which suits work of unknown length.
    mainMeter_->setRange(0, std::max(max, 0));
    mainMeter_->setValue(0);
    mainStatusBar_->setText(QString::fromStdString(text));
    qCInfo(lcStatus).noquote() << "mainStatusBar:" << mainStatusBar_->text();
    // The work being measured may keep the event loop from running, so the text and the meter are
    // painted at once with repaint() instead of being queued with update().
    mainStatusBar_->repaint();
    const int w = QFontMetrics(font()).horizontalAdvance(mainStatusBar_->text());
    // The meter follows the text: words 120 pixels wide put it at 9 + 120 + 8 = 137.
    mainMeterBar_->move(kMainStatusBarBorder + w + kMeterGap, mainMeterBar_->y());
    mainMeterBar_->show();
    mainMeterBar_->repaint();
}

void MainWindow::SetMeterProgress(std::int32_t n) {
    // QProgressBar ignores a value outside its range, so a count past the end would leave the bar
    // where it was. Clamped, 130 of 100 shows as full.
    mainMeter_->setValue(std::clamp(n, mainMeter_->minimum(), mainMeter_->maximum()));
    mainMeter_->repaint();
}

void MainWindow::HideMeter() {
    // The text beside the meter stays until another hint or status text replaces it.
    mainMeterBar_->hide();
}

// Sets the text without touching the timer, so a menu hint stays as long as its item is active.
// Passing words go through ShowStatus.
void MainWindow::ShowHintText(const QString& hint) {
    mainStatusBar_->setText(hint);
    qCInfo(lcStatus).noquote() << "mainStatusBar:" << hint;
}

void MainWindow::ShowStatus(const std::string& text) {
    ShowHintText(QString::fromStdString(text));
    // Starting a running timer begins its five seconds anew.
    statusTimer_->start();
}

bool MainWindow::event(QEvent* event) {
    // Menus send a status tip when an item becomes active and an empty one when it no longer is,
    // which clears the line. The event is handled here because the line is a plain label and not a
    // QStatusBar.
    if (event->type() == QEvent::StatusTip) {
        ShowHintText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // F1 in an open menu: the help of the item under the cursor, else of the menu. The window's
    // own F1 shortcut must not take the key first.
    auto* menu = qobject_cast<QMenu*>(watched);
    const bool f1 =
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1;
    // Anything but F1 in a watched menu goes on unchanged, so the arrows, Enter and mnemonics work
    // as usual.
    if (!menu || !f1) {
        return QMainWindow::eventFilter(watched, event);
    }
    // Accepting the override tells Qt that the key is not a shortcut here. It then arrives a
    // second time as an ordinary key press, and that one opens the help.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const QAction* item = menu->activeAction();
    const QVariant context = item ? item->property("helpContext") : QVariant();
    // The item's own context comes first: on Images in the View menu this is HelpImageManager.
    // With no active item, or one without the property, the menu's context is used, here
    // HelpMainWindow.
    ShowHelp(context.isValid() ? context.toInt() : menu->property("helpContext").toInt());
    return true;
}

// The one place that brings the whole window in line with the session: commands, status lines,
// pages, title and recent files. It derives everything from the current state and keeps no record
// of what changed, so it can be called after any change and more than once.
void MainWindow::ShowHoldings() {
    const ResourceCommandStates states = CommandStatesFor(session_.Holdings());
    // Save and Save As share one state, so they are enabled and disabled together.
    saveItem_->setEnabled(states.saveAs);
    saveAsItem_->setEnabled(states.saveAs);
    imagesItem_->setEnabled(states.images);
    soundsItem_->setEnabled(states.sounds);
    undoItem_->setEnabled(states.undo);
    redoItem_->setEnabled(states.redo);
    choosePaletteItem_->setEnabled(states.choosePalette);
    forgetPaletteItem_->setEnabled(states.forgetPalette);
    openPatchItem_->setEnabled(states.texturePatch);
    savePatchItem_->setEnabled(states.texturePatch);
    undoItem_->setText(QString::fromStdString(session_.UndoItemText()));
    redoItem_->setText(QString::fromStdString(session_.RedoItemText()));
    resStatusBar_->setText(QString::fromStdString(session_.ResourceFileText()));
    qCInfo(lcStatus).noquote() << "resStatusBar:" << resStatusBar_->text();
    paletteStatusBar_->setText(QString::fromStdString(session_.PaletteText()));
    // Null when no palette is in use; the tool tip is then set to an empty text, which removes the
    // old one.
    const PaletteInUse* palette = session_.CurrentPalette();
    paletteStatusBar_->setToolTip(
        palette ? QString::fromStdString(PaletteSourceText(palette->Source)) : QString());
    qCInfo(lcStatus).noquote() << "paletteStatusBar:" << paletteStatusBar_->text();
    // Runs before ShowEntryCommands because it may build or clear the panels, and the state of the
    // entry commands depends on whether they exist.
    ShowWorkspace();
    ShowTitle();
    ShowRecentFiles();
    ShowEntryCommands();
}

void MainWindow::ShowTitle() {
    if (!session_.ResourceSetLoaded()) {
        setWindowTitle(QStringLiteral("Quorvel"));
        // The title without a set has no [*] mark, so the modified flag is cleared along with it.
        setWindowModified(false);
        return;
    }
    const ResourceSet& set = session_.Resources();
    const QString patch = QFileInfo(QString::fromStdString(session_.TexturePatchPath())).fileName();
    // DESCENT.PIG with version 1 reads "DESCENT.PIG (version 1.0)[*] - Quorvel", and a patch adds
    // its file name before the mark. Qt shows [*] as a star while the window is modified and hides
    // it otherwise.
    setWindowTitle(QFileInfo(QString::fromStdString(set.MainPIG)).fileName() +
                   QStringLiteral(" (version %1)").arg(set.ResVersion, 0, 'f', 1) +
                   (patch.isEmpty() ? QString() : QStringLiteral(" with patch ") + patch) +
                   QStringLiteral("[*] - Quorvel"));
    setWindowModified(set.ResourcesChanged);
}

void MainWindow::ShowRecentFiles() {
    recentMenu_->clear();
    const std::vector<std::string>& recent = session_.RecentFiles();
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const QString path = QString::fromStdString(recent[i]);
        // "&1 /games/descent/DESCENT.PIG": a '&' of the path is no mnemonic.
        QAction* item = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QString(path).replace('&', "&&")));
        item->setObjectName(QStringLiteral("recentItem%1").arg(i + 1));
        // The path is captured by value, so the item keeps its file however the session's list
        // changes afterwards.
        connect(item, &QAction::triggered, this,
                [this, path] { session_.OpenResourceFile(path.toStdString()); });
    }
    recentMenu_->setEnabled(!recent.empty());
    startPage_->SetRecentFiles(recent);
}

void MainWindow::ShowWorkspace() {
    const std::optional<ManagerSetup> shared = SharedManagerSetup();
    // Empty unless the set, its data and a palette are all there, as the panels need all three.
    if (!shared) {
        workspace_->Clear();
        shownGeneration_ = 0;
        // A set that is loaded but lacks its data or a palette shows the workspace without panels;
        // the start page is for having no set at all.
        pages_->setCurrentWidget(session_.ResourceSetLoaded() ? static_cast<QWidget*>(workspace_)
                                                              : startPage_);
        return;
    }
    const std::string palette = PaletteSourceText(shared->palette->Source);
    // Panels are built when there are none, when another set has been loaded, or when the colours
    // come from another source. In all other cases they are kept, and with them the user's
    // selection and scroll position.
    if (!workspace_->Built() || shownGeneration_ != session_.SetGeneration() ||
        shownPalette_ != palette) {
        shownGeneration_ = session_.SetGeneration();
        shownPalette_ = palette;
        const ScopedHourglass hourglass;
        RunCommand([&] {
            // The panels read their entries' bodies from the file the set holds open: without
            // one they are not built, and the file error is said.
            static_cast<void>(session_.Resources().PigFile());
            // The layout is read before the new panels replace the old, so the fit and grid
            // choices carry over. Through the callbacks the image panel hands the animation switch
            // and the zoom to the session, which outlives the panels and stores its settings at
            // the end.
            workspace_->Build(
                ImageManagerSetup{*shared, session_.AnimateOn(),
                                  [this](bool on) { session_.SetAnimateOn(on); }, session_.Zoom(),
                                  [this](std::int32_t zoom) { session_.SetZoom(zoom); },
                                  workspace_->Layout().fitPicture, workspace_->Layout().gridView},
                SoundManagerSetup{*shared, soundOutput_});
        });
    }
    pages_->setCurrentWidget(workspace_);
}

// Sets the entry commands from the workspace. Replace, Export, Revert and Find need panels of
// either kind, while zoom and view commands need the images in front. setChecked does not emit
// triggered, so setting the marks here cannot start the commands again.
void MainWindow::ShowEntryCommands() {
    const bool built = workspace_->Built();
    const bool images = built && !workspace_->ShowingSounds();
    for (QAction* item : {replaceItem_, exportItem_, revertItem_, findItem_}) {
        item->setEnabled(built);
    }
    for (QAction* item : {zoomInItem_, zoomOutItem_, fitItem_, listItem_, gridItem_}) {
        item->setEnabled(images);
    }
    // The order of the conditions matters: Images() is asked only once the panels are known to be
    // built.
    fitItem_->setChecked(images && workspace_->Images()->Fit());
    // Unlike Fit, this does not depend on the images being in front, so the List or Grid mark
    // stays visible, though disabled, while the sounds are shown.
    const bool grid = built && workspace_->Images()->GridView();
    gridItem_->setChecked(grid);
    listItem_->setChecked(!grid);
}

// Refreshes just the panels whose entries changed: undoing one bitmap leaves the sound panel
// alone. Without panels there is nothing to redraw, as a later build reads the current state.
void MainWindow::ShowChanged(const ChangedEntries& changed) {
    if (!workspace_->Built()) {
        return;
    }
    if (!changed.textures.empty()) {
        workspace_->Images()->ShowChangedTextures();
    }
    if (!changed.sounds.empty()) {
        workspace_->Sounds()->ShowChangedSounds();
    }
}

void MainWindow::ShowContextHelp() {
    // Both conditions count, since the workspace can be in front without panels; the main window's
    // own page is the answer then.
    if (pages_->currentWidget() == workspace_ && workspace_->Built()) {
        ShowHelp(workspace_->ShowingSounds() ? HelpSoundManager : HelpImageManager);
        return;
    }
    ShowHelp(HelpMainWindow);
}

void MainWindow::RunBusy(const std::function<void()>& work) {
    // The cursor is restored when this object leaves the scope, so an exception from the work
    // passes on to the caller with the normal cursor back.
    const ScopedHourglass hourglass;
    work();
}

// ---- Commands ----------------------------------------------------------------------------------

void MainWindow::OpenResourceFile() {
    session_.OpenResourceFile();
}

void MainWindow::SaveResourceFile() {
    session_.SaveResourceFile();
}

void MainWindow::SaveResourceFileAs() {
    session_.SaveResourceFileAs();
}

void MainWindow::LoadPIG(const std::string& path) {
    session_.LoadPIG(path);
}

void MainWindow::ChoosePalette() {
    session_.ChoosePalette();
}

void MainWindow::ForgetChosenPalette() {
    session_.ForgetChosenPalette();
}

void MainWindow::OpenTexturePatch() {
    // The session reports which entries the patch touched, and ShowChanged redraws those alone.
    // Undo and Redo follow the same pattern.
    ShowChanged(session_.OpenTexturePatch());
}

void MainWindow::SaveAsTexturePatch() {
    session_.SaveAsTexturePatch();
}

void MainWindow::Undo() {
    ShowChanged(session_.Undo());
}

void MainWindow::Redo() {
    ShowChanged(session_.Redo());
}

// Sends one menu command to whichever panel is in front. Each caller passes a pair of methods of
// the same meaning, one for each panel, so a new entry command needs a counterpart in both.
// Without panels the call does nothing.
void MainWindow::OnPanelInFront(void (ImageManager::*onImages)(),
                                void (SoundManager::*onSounds)()) {
    if (!workspace_->Built()) {
        return;
    }
    if (workspace_->ShowingSounds()) {
        (workspace_->Sounds()->*onSounds)();
    } else {
        (workspace_->Images()->*onImages)();
    }
}

// Runs a change on the image panel and then refreshes the marks of Fit, List and Grid from the
// result. New view commands should go through here, or their marks may lag behind the picture.
void MainWindow::OnImages(const std::function<void(ImageManager&)>& change) {
    if (workspace_->Built()) {
        change(*workspace_->Images());
        ShowEntryCommands();
    }
}

void MainWindow::ReplaceEntry() {
    OnPanelInFront(&ImageManager::BtnReplaceClick, &SoundManager::BtnReplaceClick);
}

void MainWindow::ExportEntries() {
    OnPanelInFront(&ImageManager::ExportSelected, &SoundManager::ExportSelected);
}

void MainWindow::RevertEntries() {
    OnPanelInFront(&ImageManager::RevertSelected, &SoundManager::RevertSelected);
}

void MainWindow::Find() {
    OnPanelInFront(&ImageManager::FocusFind, &SoundManager::FocusFind);
}

void MainWindow::ZoomIn() {
    OnImages([](ImageManager& images) { images.ZoomBy(1); });
}

void MainWindow::ZoomOut() {
    OnImages([](ImageManager& images) { images.ZoomBy(-1); });
}

void MainWindow::FitPicture() {
    // Toggles from the panel's own state and not from the menu's check mark, which Qt has already
    // flipped by now.
    OnImages([](ImageManager& images) { images.SetFit(!images.Fit()); });
}

void MainWindow::ShowList() {
    OnImages([](ImageManager& images) { images.SetGridView(false); });
}

void MainWindow::ShowGrid() {
    OnImages([](ImageManager& images) { images.SetGridView(true); });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Without acceptance the drag is refused, so anything other than one local file gets no drop.
    if (!OneLocalFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    // The check is made again, because the path is needed here and entering the window did not
    // store it.
    const QString path = OneLocalFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The drag's source waits for the drop to end: the file opens once it has.
    QTimer::singleShot(0, this, [this, path] { session_.OpenResourceFile(path.toStdString()); });
}

void MainWindow::Exit() {
    // Takes the same way as the window's close button, so closeEvent still asks the session.
    close();
}

void MainWindow::ShowHelpContents() {
    ShowHelp(HelpMainWindow);
}

void MainWindow::ShowAbout() {
    const PaletteInUse* palette = session_.CurrentPalette();
    AboutBox box(palette ? "Palette: " + PaletteSourceText(palette->Source)
                         : std::string("Palette: none (no resource file loaded)"));
    box.exec();
}

// Collects what both panels share. It holds pointers into the session and not copies, so it is
// good only as long as the current set and palette are; this is why panels are cleared before the
// session releases its set.
std::optional<ManagerSetup> MainWindow::SharedManagerSetup() {
    if (!session_.ResourceSetLoaded() || !session_.Data() || !session_.CurrentPalette()) {
        return std::nullopt;
    }
    return ManagerSetup{&session_.Resources(),     session_.Data(),
                        session_.CurrentPalette(), dialogs_,
                        &session_.History(),       session_.Descriptions()};
}

void MainWindow::OpenImageManager() {
    // Without panels there is nothing to bring to the front, so the command is ignored.
    // OpenSoundManager keeps the same rule.
    if (workspace_->Built()) {
        workspace_->ShowImages();
    }
}

void MainWindow::OpenSoundManager() {
    if (workspace_->Built()) {
        workspace_->ShowSounds();
    }
}

void MainWindow::RunCommand(const std::function<void()>& command) {
    // The guard gets the window's dialogs, so an error from the command is reported through the
    // same dialogs as the rest.
    RunCommandGuarded(*dialogs_, command);
}

} // namespace quorvel
