// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's windows on a real X server that the test starts itself: the main window's place,
// frame included, under a window manager, and the keyboard focus with and without one (the keys
// go in through the server, as a user's do, so they reach only the window that has the focus).
//   editor_ui_window_session_tests --window-manager | --bare
// Exits with 77 (skipped) when Xvfb, the window manager or xdotool is not installed.

#include "editor/core/ProgramData.h"
#include "editor/ui/FrameFit.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/QtDialogs.h"
#include "editor/ui/images/ImageManager.h"
#include "editor/ui/images/ImportDialog.h"
#include "testkit/HogBuilder.h"
#include "testkit/XSession.h"
#include "tests/editor/ui/PaintedPicture.h"
#include "tests/editor/ui/images/ManagerWorld.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMargins>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

constexpr int SkipStatus = 77;
// How long a test waits for the server, the window manager or a window; a loaded machine may
// take seconds.
constexpr int PatienceMs = 20000;

bool g_windowManager = false;
std::string g_xdotool;
std::string g_xwininfo;
std::string g_xprop;

// Presses keys through the X server (XTEST): they go to the window with the X input focus.
void Keys(const char* keys) {
    QProcess::execute(QString::fromStdString(g_xdotool),
                      {QStringLiteral("key"), QLatin1String(keys)});
}

// The editor with a resource file of test bitmaps and its data file.
struct EditorWorld : ManagerWorld {
    std::string ini = dir.File("quorvel.ini");
    std::string programData = dir.File("quorvel.dat");
    std::string bmp = dir.File("picture.bmp");

    EditorWorld() {
        testing::WriteFile(programData,
                           EncodeProgramData(data.SoundDescs, data.BitmapDescs, data.PaletteBytes));
        // The game's archive beside the resource file, with the same colours.
        testing::WriteFile(dir.File("descent.hog"), testing::GameHog(data.PaletteBytes));
        testing::WriteFile(bmp, PaletteColourBmp(palette.Colors, 40, 30));
    }

    void Settings(const std::string& text) { std::ofstream(ini) << text; }

    std::unique_ptr<MainWindow> Start() {
        MainWindowSetup setup;
        setup.dialogs = &dialogs;
        setup.settingsPath = ini;
        setup.programDataPath = programData;
        setup.commandLinePIG = pig;
        auto form = std::make_unique<MainWindow>(setup);
        form->show();
        return form;
    }
};

// Steps that wait for a state of the windows and then act; they run on a timer, so they also run
// inside the modal loops that the actions open.
class Script : public QObject {
public:
    struct Step {
        const char* what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {
        connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
        timer_.start(20);
    }

    bool Done() const { return next_ == steps_.size(); }
    // The step that did not come, for the failure message.
    const char* Waiting() const { return Done() ? "" : steps_[next_].what; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;

    void Look() {
        if (!Done() && steps_[next_].ready()) {
            steps_[next_++].act();
        }
        if (Done()) {
            timer_.stop();
        }
    }
};

bool IsActive(QWidget* window) {
    return window && QApplication::activeWindow() == window && window->isActiveWindow();
}

// Where the X server has the window's client area (xwininfo), or an empty rectangle.
QRect ServerGeometry(const QWidget* window) {
    QProcess query;
    query.start(QString::fromStdString(g_xwininfo),
                {QStringLiteral("-id"), QString::number(window->winId())});
    if (!query.waitForFinished(PatienceMs)) {
        return {};
    }
    const QString text = QString::fromLocal8Bit(query.readAllStandardOutput());
    const auto field = [&text](const char* name) {
        const QString key = QString::fromLatin1(name) + QLatin1Char(':');
        const qsizetype at = text.indexOf(key);
        return at < 0 ? -1 : text.mid(at + key.size()).section(QLatin1Char('\n'), 0, 0).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height")};
}

// The frame the window manager has put around the window, as it has told the server
// (_NET_FRAME_EXTENTS); none while it has not. Qt may go on reporting no frame for a window that
// is framed after Qt last looked, so tests that need the frame ask the server.
std::optional<QMargins> ServerFrameExtents(const QWidget* window) {
    QProcess query;
    query.start(QString::fromStdString(g_xprop),
                {QStringLiteral("-id"), QString::number(window->winId()),
                 QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!query.waitForFinished(PatienceMs)) {
        return std::nullopt;
    }
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 1": left, right, top, bottom.
    const QString text = QString::fromLocal8Bit(query.readAllStandardOutput());
    const QStringList values = text.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    if (!text.contains(QLatin1Char('=')) || values.size() != 4) {
        return std::nullopt;
    }
    const QMargins extents(values[0].trimmed().toInt(), values[2].trimmed().toInt(),
                           values[1].trimmed().toInt(), values[3].trimmed().toInt());
    return extents.isNull() ? std::nullopt : std::optional<QMargins>(extents);
}

// Grabs the screen's rectangle until it shows a finished paint: drawn, and the same twice.
QImage PaintedGrab(QScreen* screen, const QRect& frame) {
    QImage before;
    QImage now;
    const bool painted = QTest::qWaitFor(
        [&] {
            before = std::exchange(
                now, screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                         .toImage());
            return PaintedAndStill(before, now);
        },
        PatienceMs);
    if (!painted) {
        QTest::qFail("the window was not painted", __FILE__, __LINE__);
    }
    return now;
}

// How long the window manager took to frame a first window, or nothing when it framed none within
// a minute. A window mapped soon after the manager has announced itself may never be managed (the
// manager is still starting; later windows are framed at once), so the first window of a session
// is a probe, shown again every second until it is framed.
std::optional<qint64> FirstFrameTime() {
    QElapsedTimer clock;
    clock.start();
    QWidget probe;
    probe.resize(120, 80);
    for (int attempt = 0; attempt < 60; ++attempt) {
        probe.show();
        if (QTest::qWaitFor([&] { return ServerFrameExtents(&probe).has_value(); }, 1000)) {
            return clock.elapsed();
        }
        probe.hide();
    }
    return std::nullopt;
}

} // namespace

class WindowSessionTest : public QObject {
    Q_OBJECT
private slots:
    // The whole window, frame included, inside the screen's usable area: the first start takes
    // all of it; a saved place that fits stays; one that does not is moved in.
    void theFramedWindowFitsTheUsableScreen_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QRect>("kept"); // the place that stays, or empty
        QTest::newRow("first start") << QString() << QRect();
        QTest::newRow("a saved place that fits")
            << QStringLiteral("[Position]\nLeft=100\nTop=80\nWidth=500\nHeight=400\n")
            << QRect(100, 80, 500, 400);
        QTest::newRow("a saved place past the edges")
            << QStringLiteral("[Position]\nLeft=700\nTop=500\nWidth=400\nHeight=300\n") << QRect();
    }
    void theFramedWindowFitsTheUsableScreen() {
        if (!g_windowManager || g_xwininfo.empty()) {
            QSKIP("needs a window manager and xwininfo");
        }
        QFETCH(QString, settings);
        QFETCH(QRect, kept);
        EditorWorld world;
        world.Settings(settings.toStdString());
        auto form = world.Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), PatienceMs));
        QTRY_VERIFY_WITH_TIMEOUT(FrameOf(form.get()) != FrameMargins{}, PatienceMs);
        // Once the frame is known the editor fits the window again, once.
        QTRY_VERIFY_WITH_TIMEOUT(!form->findChild<QObject*>(QStringLiteral("frameWatch")),
                                 PatienceMs);
        const QRect area = form->screen()->availableGeometry();
        QTRY_VERIFY2_WITH_TIMEOUT(area.contains(form->frameGeometry()),
                                  qPrintable(QStringLiteral("frame %1,%2 %3x%4 in %5x%6")
                                                 .arg(form->frameGeometry().x())
                                                 .arg(form->frameGeometry().y())
                                                 .arg(form->frameGeometry().width())
                                                 .arg(form->frameGeometry().height())
                                                 .arg(area.width())
                                                 .arg(area.height())),
                                  PatienceMs);
        // The window manager has answered the last move when the server has the window where
        // Qt has it.
        QTRY_COMPARE_WITH_TIMEOUT(ServerGeometry(form.get()), form->geometry(), PatienceMs);
        QVERIFY(area.contains(form->frameGeometry()));
        if (settings.isEmpty()) {
            QCOMPARE(form->frameGeometry(), area);
        } else if (!kept.isEmpty()) {
            QCOMPARE(QRect(form->pos(), form->size()), kept);
        }
        // The bottom status line is on the screen.
        const auto* status = form->findChild<QWidget*>(QStringLiteral("mainStatusBar"));
        QVERIFY(status);
        // The layout follows the window's last size.
        QTRY_VERIFY_WITH_TIMEOUT(
            area.contains(QRect(status->mapToGlobal(QPoint(0, 0)), status->size())), PatienceMs);
    }

    // A box with a short text under a longer title, framed by the window manager: the picture of
    // the screen shows whether the title bar has room for the whole title.
    void aBoxIsWideEnoughForItsTitle() {
        if (!g_windowManager || g_xwininfo.empty()) {
            QSKIP("needs a window manager and xwininfo");
        }
        QtDialogs dialogs;
        QRect frame;
        int width = 0;
        Script script({{"the box framed and active",
                        [] {
                            QWidget* box = QApplication::activeModalWidget();
                            return box && IsActive(box) && ServerFrameExtents(box);
                        },
                        [&] {
                            auto* box =
                                qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                            frame = ServerGeometry(box).marginsAdded(*ServerFrameExtents(box));
                            width = box->width();
                            const QString dir =
                                qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath());
                            QDir().mkpath(dir);
                            // The picture once the box and its title bar are drawn.
                            PaintedGrab(box->screen(), frame)
                                .save(dir + QStringLiteral("/box-framed-bitmap-error.png"));
                            box->button(QMessageBox::Ok)->click();
                        }}});
        // Nothing hangs when a step never comes; the guard goes with the script at the test's end.
        QTimer::singleShot(2 * PatienceMs, &script, [] {
            if (QWidget* open = QApplication::activeModalWidget()) {
                open->close();
            }
        });
        dialogs.MessageBox({"Bitmap error", "Bad.", BoxIcon::Warning});
        QVERIFY2(script.Done(), script.Waiting());
        QVERIFY(width >= TitleWidth(QStringLiteral("Bitmap error")));
    }

    // The main window has the keyboard focus at start: Alt+F opens the File menu without a
    // click.
    void altFOpensTheFileMenuAtStart() {
        EditorWorld world;
        auto form = world.Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), PatienceMs));
        QTRY_VERIFY_WITH_TIMEOUT(IsActive(form.get()), PatienceMs);
        auto* file = form->findChild<QMenu*>(QStringLiteral("fileMenu"));
        QVERIFY(file);
        Keys("alt+f");
        QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), PatienceMs);
        Keys("Escape");
        QTRY_VERIFY_WITH_TIMEOUT(!file->isVisible(), PatienceMs);
    }

    // The window that opens takes the focus, and the one it returns to takes it back: the main
    // window with the bitmaps' panel, then Imported bitmap (Alt+R), then the main window again,
    // whose Alt+S works at once.
    void theWorkspaceHasTheFocusBackAfterTheImportDialog() {
        EditorWorld world;
        auto form = world.Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), PatienceMs));
        QTRY_VERIFY_WITH_TIMEOUT(IsActive(form.get()), PatienceMs);
        form->OpenImageManager();
        form->findChild<QWidget*>(QStringLiteral("textureList"))->setFocus();
        const auto modal = [] { return QApplication::activeModalWidget(); };
        Script script({
            {"the main window active with its bitmaps",
             [&] { return modal() == nullptr && IsActive(form.get()); },
             [&] {
                 world.dialogs.files.push_back(world.bmp);
                 Keys("alt+r");
             }},
            {"Imported bitmap active",
             [&] { return qobject_cast<ImportDialog*>(modal()) && IsActive(modal()); },
             [&] { Keys("Escape"); }},
            {"the main window active again",
             [&] { return modal() == nullptr && IsActive(form.get()); },
             [&] {
                 world.dialogs.files.push_back(std::nullopt);
                 Keys("alt+s");
             }},
        });
        // Nothing hangs when a step never comes; the guard goes with the script at the test's end.
        QTimer::singleShot(2 * PatienceMs, &script, [&] {
            if (QWidget* open = modal()) {
                open->close();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(world.dialogs.fileDialogs.size() == 2, 3 * PatienceMs);
        QVERIFY2(script.Done(), script.Waiting());
        QCOMPARE(world.dialogs.fileDialogs.at(1).title, std::string("Save bitmap"));
        QTRY_VERIFY_WITH_TIMEOUT(IsActive(form.get()), PatienceMs);
    }

    // While the bitmaps or the sounds are shown, no window is modal: the menus of the main
    // window open with their keys, and a command of the File menu runs.
    void browsingOpensNoModalWindowAndTheMenusStayUsable() {
        EditorWorld world;
        auto form = world.Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), PatienceMs));
        QTRY_VERIFY_WITH_TIMEOUT(IsActive(form.get()), PatienceMs);
        for (const char* kind : {"imagesItem", "soundsItem"}) {
            form->findChild<QAction*>(QString::fromLatin1(kind))->trigger();
            QTest::qWait(50);
            QVERIFY2(QApplication::activeModalWidget() == nullptr, kind);
            for (const auto& [key, menu] :
                 {std::pair{"alt+f", "fileMenu"}, std::pair{"alt+e", "editMenu"},
                  std::pair{"alt+v", "viewMenu"}}) {
                auto* shown = form->findChild<QMenu*>(QString::fromLatin1(menu));
                Keys(key);
                QTRY_VERIFY2_WITH_TIMEOUT(shown->isVisible(), menu, PatienceMs);
                Keys("Escape");
                QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), PatienceMs);
            }
            QTRY_VERIFY_WITH_TIMEOUT(IsActive(form.get()), PatienceMs);
            world.dialogs.files.push_back(std::nullopt);
            Keys("ctrl+o");
            QTRY_VERIFY2_WITH_TIMEOUT(!world.dialogs.fileDialogs.empty() &&
                                          world.dialogs.fileDialogs.back().title ==
                                              "Open Descent resource file",
                                      kind, PatienceMs);
            world.dialogs.fileDialogs.clear();
        }
    }
};

int main(int argc, char** argv) {
    const bool withManager = argc > 1 && std::string(argv[1]) == "--window-manager";
    g_windowManager = withManager;
    g_xdotool = XSession::FindProgram("xdotool");
    g_xwininfo = XSession::FindProgram("xwininfo");
    g_xprop = XSession::FindProgram("xprop");
    if (g_xdotool.empty()) {
        std::printf("SKIPPED: xdotool is not installed\n");
        return SkipStatus;
    }
    std::string whyNot;
    const auto session = XSession::Start(withManager, whyNot);
    if (!session) {
        std::printf("SKIPPED: %s\n", whyNot.c_str());
        return SkipStatus;
    }
    std::printf("X server %s, window manager: %s\n", session->Display().c_str(),
                withManager ? session->ManagerName().c_str() : "none");
    ::setenv("DISPLAY", session->Display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The mode argument is ours, not Qt Test's.
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i) {
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    QApplication app(count, args.data());
    if (withManager) {
        const std::optional<qint64> framed = FirstFrameTime();
        if (!framed) {
            std::printf("FAILED: %s framed no window within a minute\n",
                        session->ManagerName().c_str());
            return 1;
        }
        std::printf("%s framed a first window after %lld ms\n", session->ManagerName().c_str(),
                    static_cast<long long>(*framed));
    }
    WindowSessionTest test;
    return QTest::qExec(&test, count, args.data());
}

#include "WindowSessionTest.moc"
