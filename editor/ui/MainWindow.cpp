// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/MainWindow.h"

#include "editor/core/DataFileLocation.h"
#include "editor/ui/About.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/FrameFit.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/Hourglass.h"
#include "editor/ui/WindowFocus.h"
#include "editor/ui/images/ImageManager.h"
#include "editor/ui/sounds/QtSoundOutput.h"
#include "editor/ui/sounds/SoundManager.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <memory>

namespace quorvel {

// The texts of both status lines, for diagnostics: QT_LOGGING_RULES="quorvel.status.info=true".
Q_LOGGING_CATEGORY(lcStatus, "quorvel.status", QtWarningMsg)

namespace {

constexpr int kResStatusBarHeight = 17;
constexpr int kResStatusBarBorder = 7;
constexpr int kMainStatusBarHeight = 19;
constexpr int kMainStatusBarBorder = 9;
constexpr int kMeterWidth = 250;
constexpr int kMeterHeight = 15;
constexpr int kMeterGap = 8;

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
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->setContentsMargins(border, 0, border, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    // A long path must not widen the window.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setFixedHeight(std::max(height, label->fontMetrics().height() + 4));
    return label;
}

} // namespace

MainWindow::MainWindow(const MainWindowSetup& setup, QWidget* parent)
    : QMainWindow(parent), folderDialogs_(*setup.dialogs), dialogs_(&folderDialogs_),
      settingsPath_(setup.settingsPath.empty() ? SettingsPath() : setup.settingsPath),
      screen_(setup.screenSize), area_(setup.availableArea), screenDepth_(setup.screenDepth),
      programDataPath_(setup.programDataPath),
      ownSoundOutput_(setup.soundOutput ? nullptr : std::make_unique<QtSoundOutput>()),
      soundOutput_(setup.soundOutput ? setup.soundOutput : ownSoundOutput_.get()),
      session_(folderDialogs_, *this) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (area_.isEmpty()) {
        area_ = !screen_.isEmpty() ? QRect(QPoint(0, 0), screen_)
                : screen           ? screen->availableGeometry()
                                   : QRect();
    }
    if (screen_.isEmpty() && screen) {
        screen_ = screen->geometry().size();
    }
    if (screenDepth_ < 0) {
        screenDepth_ = screen ? screen->depth() : 24;
    }
    if (programDataPath_.empty()) {
        programDataPath_ = LocateProgramData(ProgramDir());
    }
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setWindowIcon(ProgramIcon());
    BuildControls();
    BuildMenu();
    InstallHelpKey(this, HelpMainWindow);
    InstallWindowFocus();
    RestoreSettings();
    LoadAudioCursor();
    StartUpSources sources;
    sources.programDataPath = programDataPath_;
    if (!setup.commandLinePIG.empty()) {
        sources.commandLinePIG = QFileInfo(QString::fromStdString(setup.commandLinePIG))
                                     .absoluteFilePath()
                                     .toStdString();
    }
    sources.screenDepth = screenDepth_;
    session_.StartUp(sources);
}

MainWindow::~MainWindow() {
    WriteSettingsAtShutdown();
}

void MainWindow::BuildControls() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    resStatusBar_ =
        StatusLine(client, "resStatusBar", kResStatusBarHeight, kResStatusBarBorder, true);
    layout->addWidget(resStatusBar_);
    layout->addWidget(Line(client, "resStatusBarLine"));

    // The client area stays empty: the editor's windows are modal dialogs.
    auto* area = new QMdiArea(client);
    area->setObjectName(QStringLiteral("ClientArea"));
    area->setBackground(palette().brush(QPalette::Dark));
    area->setMinimumSize(0, 0);
    layout->addWidget(area, 1);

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
    paletteStatusBar_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    bottom->addWidget(paletteStatusBar_);
    layout->addLayout(bottom);

    mainMeterBar_ = new QFrame(mainStatusBar_);
    mainMeterBar_->setObjectName(QStringLiteral("mainMeterBar"));
    mainMeterBar_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mainMeterBar_->setLineWidth(1);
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
    mainMeter_->setGeometry(mainMeterBar_->contentsRect());
    mainMeter_->setRange(0, 0);
    mainMeter_->setValue(0);

    setCentralWidget(client);
}

QMenu* MainWindow::AddMenu(const char* name, const QString& caption, int helpContext) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setProperty("helpContext", helpContext);
    menu->installEventFilter(this);
    return menu;
}

QAction* MainWindow::AddItem(QMenu* menu, const char* name, const QString& caption,
                             const QString& hint, int helpContext, void (MainWindow::*command)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setProperty("helpContext", helpContext);
    if (command) {
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    }
    return action;
}

void MainWindow::BuildMenu() {
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    QMenu* file = AddMenu("fileMenu", QStringLiteral("&File"), HelpResourceFile);
    AddItem(file, "openItem", QStringLiteral("&Open resource file..."),
            QStringLiteral("Open a Descent resource file"), HelpResourceFile,
            &MainWindow::OpenResourceFile);
    saveAsItem_ = AddItem(file, "saveAsItem", QStringLiteral("Save resource file &As..."),
                          QStringLiteral("Save current resource file"), HelpResourceFile,
                          &MainWindow::SaveResourceFileAs);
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
            HelpMainWindow, &MainWindow::Exit);

    QMenu* edit = AddMenu("editMenu", QStringLiteral("&Edit"), HelpMainWindow);
    undoItem_ = AddItem(edit, "undoItem", QStringLiteral("&Undo"),
                        QStringLiteral("Undo the last replacement or revert"), HelpMainWindow,
                        &MainWindow::Undo);
    undoItem_->setShortcut(QKeySequence::Undo);

    QMenu* resources = AddMenu("resourcesMenu", QStringLiteral("&Resources"), HelpMainWindow);
    imagesItem_ =
        AddItem(resources, "imagesItem", QStringLiteral("&Images"), QStringLiteral("Manage images"),
                HelpImageManager, &MainWindow::OpenImageManager);
    soundsItem_ =
        AddItem(resources, "soundsItem", QStringLiteral("&Sounds"), QStringLiteral("Manage sounds"),
                HelpSoundManager, &MainWindow::OpenSoundManager);

    QMenu* help = AddMenu("helpMenu", QStringLiteral("&Help"), HelpMainWindow);
    AddItem(help, "contentsItem", QStringLiteral("&Contents"), QStringLiteral("Show help contents"),
            HelpMainWindow, &MainWindow::ShowHelpContents);
    AddItem(help, "aboutItem", QStringLiteral("&About..."), QStringLiteral("Show application info"),
            HelpMainWindow, &MainWindow::ShowAbout);
    ShowHoldings();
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
    PlaceInside(this, {place.left, place.top, std::max(place.width, 0), std::max(place.height, 0)},
                area_);
    if (settings.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    FitFrameWhenKnown(this, area_);
    folderDialogs_.SetFolders(settings.folders);
    session_.ApplySettings(settings);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (session_.MayClose()) {
        event->accept();
        // The help goes with the editor: an open help window would keep the program running.
        CloseHelp();
    } else {
        event->ignore();
    }
}

void MainWindow::WriteSettingsAtShutdown() {
    EditorSettings settings;
    settings.maximized = isMaximized();
    settings.place = {pos().x(), pos().y(), width(), height()};
    session_.StoreSettings(settings);
    settings.folders = folderDialogs_.Folders();
    // The program-wide resources go first, then the settings are written.
    session_.Release();
    ReleaseAudioCursor();
    // A settings file that cannot be written is no reason to keep the user from leaving.
    WriteSettings(settingsPath_, settings);
}

// ---- Status lines and meter --------------------------------------------------------------------

void MainWindow::ShowMeter(const std::string& text, std::int32_t max) {
    mainMeter_->setRange(0, std::max(max, 0));
    mainMeter_->setValue(0);
    mainStatusBar_->setText(QString::fromStdString(text));
    qCInfo(lcStatus).noquote() << "mainStatusBar:" << mainStatusBar_->text();
    mainStatusBar_->repaint();
    const int w = QFontMetrics(font()).horizontalAdvance(mainStatusBar_->text());
    mainMeterBar_->move(kMainStatusBarBorder + w + kMeterGap, mainMeterBar_->y());
    mainMeterBar_->show();
    mainMeterBar_->repaint();
}

void MainWindow::SetMeterProgress(std::int32_t n) {
    mainMeter_->setValue(std::clamp(n, mainMeter_->minimum(), mainMeter_->maximum()));
    mainMeter_->repaint();
}

void MainWindow::HideMeter() {
    mainMeterBar_->hide();
}

void MainWindow::ShowHintText(const QString& hint) {
    mainStatusBar_->setText(hint);
    qCInfo(lcStatus).noquote() << "mainStatusBar:" << hint;
}

bool MainWindow::event(QEvent* event) {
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
    if (!menu || !f1) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const QAction* item = menu->activeAction();
    const QVariant context = item ? item->property("helpContext") : QVariant();
    ShowHelp(context.isValid() ? context.toInt() : menu->property("helpContext").toInt());
    return true;
}

void MainWindow::ShowHoldings() {
    const ResourceCommandStates states = CommandStatesFor(session_.Holdings());
    saveAsItem_->setEnabled(states.saveAs);
    imagesItem_->setEnabled(states.images);
    soundsItem_->setEnabled(states.sounds);
    undoItem_->setEnabled(states.undo);
    choosePaletteItem_->setEnabled(states.choosePalette);
    forgetPaletteItem_->setEnabled(states.forgetPalette);
    undoItem_->setText(QString::fromStdString(session_.UndoItemText()));
    resStatusBar_->setText(QString::fromStdString(session_.ResourceFileText()));
    qCInfo(lcStatus).noquote() << "resStatusBar:" << resStatusBar_->text();
    paletteStatusBar_->setText(QString::fromStdString(session_.PaletteText()));
    const PaletteInUse* palette = session_.CurrentPalette();
    paletteStatusBar_->setToolTip(
        palette ? QString::fromStdString(PaletteSourceText(palette->Source)) : QString());
    qCInfo(lcStatus).noquote() << "paletteStatusBar:" << paletteStatusBar_->text();
}

void MainWindow::RunBusy(const std::function<void()>& work) {
    const ScopedHourglass hourglass;
    work();
}

// ---- Commands ----------------------------------------------------------------------------------

void MainWindow::OpenResourceFile() {
    session_.OpenResourceFile();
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

void MainWindow::Undo() {
    session_.Undo();
}

void MainWindow::Exit() {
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

std::optional<ManagerSetup> MainWindow::SharedManagerSetup() {
    if (!session_.ResourceSetLoaded() || !session_.Data() || !session_.CurrentPalette()) {
        return std::nullopt;
    }
    return ManagerSetup{&session_.Resources(),     session_.Data(),
                        session_.CurrentPalette(), dialogs_,
                        &session_.History(),       session_.Descriptions()};
}

// A manager reads its entries' bodies from the file the set holds open: without one it does not
// open, and the command ends with the file error.
void MainWindow::RequireResourceFile() {
    static_cast<void>(session_.Resources().PigFile());
}

void MainWindow::OpenImageManager() {
    const std::optional<ManagerSetup> shared = SharedManagerSetup();
    if (!shared) {
        return;
    }
    RunCommand([this, &shared] {
        std::unique_ptr<ImageManager> form;
        {
            const ScopedHourglass hourglass;
            RequireResourceFile();
            form = std::make_unique<ImageManager>(
                ImageManagerSetup{*shared, session_.AnimateOn(),
                                  [this](bool on) { session_.SetAnimateOn(on); }, session_.Zoom(),
                                  [this](std::int32_t zoom) { session_.SetZoom(zoom); }},
                this);
        }
        form->exec();
        // The window's replacements, reverts and undos are the Edit menu's now.
        ShowHoldings();
    });
}

// The Sound Manager reads sounds from the resource file the set holds open.
void MainWindow::OpenSoundManager() {
    const std::optional<ManagerSetup> shared = SharedManagerSetup();
    if (!shared) {
        return;
    }
    RunCommand([this, &shared] {
        std::unique_ptr<SoundManager> form;
        {
            const ScopedHourglass hourglass;
            RequireResourceFile();
            form = std::make_unique<SoundManager>(SoundManagerSetup{*shared, soundOutput_}, this);
        }
        form->exec();
        // The window's replacements, reverts and undos are the Edit menu's now.
        ShowHoldings();
    });
}

void MainWindow::RunCommand(const std::function<void()>& command) {
    RunCommandGuarded(*dialogs_, command);
}

} // namespace quorvel
