#include "editor/ui/DescMain.h"

#include "common/TextRoutines.h"
#include "editor/core/DataFileLocation.h"
#include "editor/core/SavePIG.h"
#include "editor/ui/About.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/Hourglass.h"
#include "editor/ui/images/DescText.h"
#include "editor/ui/sounds/DescSoun.h"
#include "editor/ui/sounds/QtSoundOutput.h"
#include "formats/pig/PigFormat.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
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

const char* const kPIGFilter = "PIG files (*.pig)|*.pig";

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

TMainForm::TMainForm(const MainFormSetup& setup, QWidget* parent)
    : QMainWindow(parent), dialogs_(setup.dialogs),
      settingsPath_(setup.settingsPath.empty() ? SettingsPath() : setup.settingsPath),
      screen_(setup.screenSize), screenDepth_(setup.screenDepth),
      programDataPath_(setup.programDataPath),
      ownSoundOutput_(setup.soundOutput ? nullptr : std::make_unique<QtSoundOutput>()),
      soundOutput_(setup.soundOutput ? setup.soundOutput : ownSoundOutput_.get()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen_.isEmpty() && screen) {
        screen_ = screen->geometry().size();
    }
    if (screenDepth_ < 0) {
        screenDepth_ = screen ? screen->depth() : 24;
    }
    if (programDataPath_.empty()) {
        programDataPath_ = LocateProgramData(ProgramDir());
    }
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setWindowIcon(ProgramIcon());
    BuildControls();
    BuildMenu();
    InstallHelpKey(this, HelpMainWindow);
    FormCreate(setup.commandLinePIG);
}

TMainForm::~TMainForm() {
    FormDestroy();
}

void TMainForm::BuildControls() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    resStatusBar_ =
        StatusLine(client, "resStatusBar", kResStatusBarHeight, kResStatusBarBorder, true);
    layout->addWidget(resStatusBar_);
    layout->addWidget(Line(client, "Panel2"));

    // The client area stays empty: the editor's windows are modal dialogs.
    auto* area = new QMdiArea(client);
    area->setObjectName(QStringLiteral("ClientArea"));
    area->setBackground(palette().brush(QPalette::Dark));
    area->setMinimumSize(0, 0);
    layout->addWidget(area, 1);

    layout->addWidget(Line(client, "Panel3"));
    mainStatusBar_ =
        StatusLine(client, "mainStatusBar", kMainStatusBarHeight, kMainStatusBarBorder, false);
    layout->addWidget(mainStatusBar_);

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

QMenu* TMainForm::AddMenu(const char* name, const QString& caption, int helpContext) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setProperty("helpContext", helpContext);
    menu->installEventFilter(this);
    return menu;
}

QAction* TMainForm::AddItem(QMenu* menu, const char* name, const QString& caption,
                            const QString& hint, int helpContext, void (TMainForm::*command)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setProperty("helpContext", helpContext);
    if (command) {
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    }
    return action;
}

void TMainForm::BuildMenu() {
    menuBar()->setObjectName(QStringLiteral("secondMenu"));
    QMenu* file = AddMenu("File2", QStringLiteral("&File"), HelpResourceFile);
    AddItem(file, "OpenResFile", QStringLiteral("&Open resource file..."),
            QStringLiteral("Open a Descent resource file"), HelpResourceFile,
            &TMainForm::OpenResFileClick);
    saveResFileAs1_ = AddItem(file, "SaveResFileAs1", QStringLiteral("Save resource file &As..."),
                              QStringLiteral("Save current resource file"), HelpResourceFile,
                              &TMainForm::SaveResFile1Click);
    file->addSeparator()->setObjectName(QStringLiteral("N7"));
    AddItem(file, "Exit1", QStringLiteral("E&xit"), QStringLiteral("Exit application"),
            HelpMainWindow, &TMainForm::Exit2Click);

    // The managers' windows are not part of this build yet: their items stay disabled.
    QMenu* resources = AddMenu("Resources2", QStringLiteral("&Resources"), HelpMainWindow);
    images2_ = AddItem(resources, "Images2", QStringLiteral("&Images"),
                       QStringLiteral("Manage images"), HelpImageManager, &TMainForm::Images1Click);
    sounds2_ = AddItem(resources, "Sounds2", QStringLiteral("&Sounds"),
                       QStringLiteral("Manage sounds"), HelpSoundManager, &TMainForm::Sounds1Click);

    QMenu* help = AddMenu("Help2", QStringLiteral("&Help"), HelpMainWindow);
    AddItem(help, "Contents1", QStringLiteral("&Contents"), QStringLiteral("Show help contents"),
            HelpMainWindow, &TMainForm::Contents1Click);
    AddItem(help, "About1", QStringLiteral("&About..."), QStringLiteral("Show application info"),
            HelpMainWindow, &TMainForm::About2Click);
    UpdateCommandStates();
}

// ---- Start and end -----------------------------------------------------------------------------

void TMainForm::FormCreate(const std::string& commandLinePIG) {
    const int w = screen_.width();
    const int h = screen_.height();
    const EditorSettings settings = ReadSettings(settingsPath_, w, h);
    const WindowPlace place = ClampToScreen(settings.place, w, h);
    move(place.left, place.top);
    resize(std::max(place.width, 0), std::max(place.height, 0));
    if (settings.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    animateOn_ = settings.animateOn;
    resources_.MainPIG = settings.mainPIG;
    mainHOG_ = settings.mainHOG;
    StartUp(commandLinePIG);
}

void TMainForm::StartUp(const std::string& commandLinePIG) {
    if (screenDepth_ < 8) {
        Dlg().MessageDlg({"The current display driver supports less than 256 colors.\r"
                          "Some images may not be imported correctly.",
                          MsgType::Information,
                          {MsgButton::OK, MsgButton::Help},
                          HelpColorDepth});
    }
    LoadAudioCursor();
    // An I/O error here ends the start-up; what it could not read stays missing, and the commands
    // that need it stay disabled.
    const bool loaded = RunCommand([&] {
        programData_ = ReadProgramData(programDataPath_);
        if (LoadFirstResourceFile(commandLinePIG)) {
            return;
        }
        UpdateCommandStates();
        Dlg().MessageDlg({"Resource file not loaded!", MsgType::Information, {MsgButton::OK}, 0});
        ShowResourceFileLine();
    });
    if (!loaded) {
        UpdateCommandStates();
        ShowResourceFileLine();
    }
}

bool TMainForm::LoadFirstResourceFile(const std::string& commandLinePIG) {
    if (!commandLinePIG.empty()) {
        const std::string path =
            QFileInfo(QString::fromStdString(commandLinePIG)).absoluteFilePath().toStdString();
        if (IsPIGFile(path)) {
            LoadPIG(path);
            return resourceSetLoaded_;
        }
        // The user named this file: say why it is not used before trying the others.
        Dlg().MessageDlg({PigRefusalText(path), MsgType::Error, {MsgButton::OK}, 0});
    }
    if (!resources_.MainPIG.empty() && IsPIGFile(resources_.MainPIG)) {
        LoadPIG(resources_.MainPIG);
        return resourceSetLoaded_;
    }
    if (const auto chosen = Dlg().RunFileDialog(OpenPIGDlg()); chosen && IsPIGFile(*chosen)) {
        LoadPIG(*chosen);
        return resourceSetLoaded_;
    }
    return false;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TMainForm::FormCloseQuery(bool& canClose) {
    canClose = true;
    if (!resources_.ResourcesChanged) {
        return;
    }
    const MsgButton answer =
        Dlg().MessageDlg({"Resources have changed.\rSave resource file before closing?",
                          MsgType::Confirmation,
                          {MsgButton::Yes, MsgButton::No, MsgButton::Cancel},
                          0});
    if (answer == MsgButton::Yes) {
        SaveResFile1Click();
        canClose = !resources_.ResourcesChanged;
    } else {
        canClose = answer == MsgButton::No;
    }
}

void TMainForm::FormDestroy() {
    // The program-wide resources first, then the settings.
    const std::string mainPIG = resources_.MainPIG;
    resources_ = ResourceSet{};
    resourceSetLoaded_ = false;
    programData_.reset();
    ReleaseAudioCursor();

    EditorSettings settings;
    settings.maximized = isMaximized();
    settings.place = {pos().x(), pos().y(), width(), height()};
    settings.animateOn = animateOn_;
    settings.mainPIG = mainPIG;
    settings.mainHOG = mainHOG_;
    // A settings file that cannot be written is no reason to keep the user from leaving.
    WriteSettings(settingsPath_, settings);
}

// ---- Status lines and meter --------------------------------------------------------------------

void TMainForm::ShowMeter(const std::string& text, std::int32_t max) {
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

void TMainForm::SetMeterProgress(std::int32_t n) {
    mainMeter_->setValue(std::clamp(n, mainMeter_->minimum(), mainMeter_->maximum()));
    mainMeter_->repaint();
}

void TMainForm::HideMeter() {
    mainMeterBar_->hide();
}

void TMainForm::ShowHintText(const QString& hint) {
    mainStatusBar_->setText(hint);
    qCInfo(lcStatus).noquote() << "mainStatusBar:" << hint;
}

bool TMainForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        ShowHintText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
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

void TMainForm::ShowResourceFileLine() {
    resStatusBar_->setText(QString::fromStdString(resourceSetLoaded_ ? ResourceFileLine(resources_)
                                                                     : NotLoadedResourceFileLine));
    qCInfo(lcStatus).noquote() << "resStatusBar:" << resStatusBar_->text();
}

void TMainForm::UpdateCommandStates() {
    EditorHoldings holdings;
    holdings.resourceSet = resourceSetLoaded_;
    holdings.programData = programData_.has_value();
    holdings.imageManager = true;
    holdings.soundManager = true;
    const ResourceCommandStates states = CommandStatesFor(holdings);
    saveResFileAs1_->setEnabled(states.saveAs);
    images2_->setEnabled(states.images);
    sounds2_->setEnabled(states.sounds);
}

// ---- Commands ----------------------------------------------------------------------------------

void TMainForm::Images1Click() {
    RunCommand([this] {
        std::unique_ptr<TTextureForm> form;
        {
            const ScopedHourglass hourglass;
            form = std::make_unique<TTextureForm>(
                TextureFormSetup{&resources_, &*programData_, dialogs_, animateOn_,
                                 [this](bool on) { animateOn_ = on; }},
                this);
        }
        form->exec();
    });
}

bool TMainForm::RunCommand(const std::function<void()>& command) {
    return RunCommandGuarded(Dlg(), command);
}

FileDialogRequest TMainForm::OpenPIGDlg() const {
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.title = "Open Descent resource file";
    r.filter = kPIGFilter;
    r.fileMustExist = true;
    r.helpContext = HelpResourceFile;
    return r;
}

FileDialogRequest TMainForm::SavePIGDlg() const {
    FileDialogRequest r;
    r.kind = FileDialogKind::Save;
    r.title = "Save Descent resource file";
    r.filter = kPIGFilter;
    r.pathMustExist = true;
    r.overwritePrompt = true;
    r.helpContext = HelpResourceFile;
    r.initialDir = resources_.ResFileDir;
    r.fileName = NamePart(resources_.MainPIG);
    return r;
}

void TMainForm::LoadPIG(const std::string& path) {
    if (!quorvel::LoadPIG(resources_, path)) {
        return;
    }
    resourceSetLoaded_ = true;
    UpdateCommandStates();
    ShowResourceFileLine();
}

void TMainForm::OpenResFileClick() {
    RunCommand([this] {
        const auto chosen = Dlg().RunFileDialog(OpenPIGDlg());
        if (!chosen) {
            return;
        }
        if (!IsPIGFile(*chosen)) {
            Dlg().MessageDlg({PigRefusalText(*chosen), MsgType::Error, {MsgButton::OK}, 0});
            return;
        }
        if (resources_.ResourcesChanged) {
            const MsgButton answer =
                Dlg().MessageDlg({"Resources have changed.\rSave current resource file?",
                                  MsgType::Confirmation,
                                  {MsgButton::Yes, MsgButton::No, MsgButton::Cancel},
                                  0});
            if (answer == MsgButton::Cancel) {
                return;
            }
            if (answer == MsgButton::Yes) {
                SaveResFile1Click();
                if (resources_.ResourcesChanged) {
                    return;
                }
            }
        }
        ScopedHourglass hourglass;
        LoadPIG(*chosen);
    });
}

void TMainForm::SaveResFile1Click() {
    if (!resourceSetLoaded_) {
        return;
    }
    RunCommand([this] {
        const auto chosen = Dlg().RunFileDialog(SavePIGDlg());
        if (!chosen) {
            return;
        }
        ScopedHourglass hourglass;
        ShowMeter(SavingMeterText, SaveMeterMaximum(resources_));
        // The meter goes when the save ends, also when it failed: nothing is in progress then.
        struct MeterGuard {
            TMainForm* form;
            ~MeterGuard() { form->HideMeter(); }
        } meterGuard{this};
        SavePIG(resources_, *chosen, [this](std::int32_t n) { SetMeterProgress(n); });
        ShowResourceFileLine();
    });
}

void TMainForm::Exit2Click() {
    close();
}

void TMainForm::Contents1Click() {
    ShowHelp(HelpMainWindow);
}

void TMainForm::About2Click() {
    TAboutBox box;
    box.exec();
}

// The resource file stays open for the life of the Sound Manager, which reads sounds from it.
void TMainForm::Sounds1Click() {
    if (!resourceSetLoaded_ || !programData_) {
        return;
    }
    RunCommand([this] {
        std::optional<BinaryFile> resFile;
        std::unique_ptr<TSoundForm> form;
        {
            const ScopedHourglass hourglass;
            resFile.emplace(BinaryFile::OpenRead(resources_.MainPIG));
            form = std::make_unique<TSoundForm>(
                SoundFormContext{resources_, *resFile, *programData_, Dlg(), *soundOutput_}, this);
        }
        form->exec();
    });
}

} // namespace quorvel
