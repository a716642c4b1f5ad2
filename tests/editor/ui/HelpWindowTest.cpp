// SPDX-License-Identifier: GPL-3.0-or-later
// The help browser, offscreen: where it opens, how it closes, back and forward, the contents and
// the topic pages, and how it lives with the main window and the modal dialogs.

#include "editor/ui/HelpWindow.h"

#include "editor/core/HelpContexts.h"
#include "editor/core/ProgramData.h"
#include "editor/ui/About.h"
#include "editor/ui/MainWindow.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"
#include "tests/editor/ui/QtScriptedDialogs.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

using namespace quorvel;
using quorvel::testing::WhenModal;
namespace fs = std::filesystem;

namespace {

// Every help context and the heading its page opens with.
struct Topic {
    // The value that ShowHelp takes and ContextShown gives back.
    int context;
    const char* heading;
};
// Several tests walk this table: each row must be linked from the contents, link back to it, and
// open with exactly this heading. A help page missing here goes unchecked by them.
const Topic Topics[] = {
    {HelpMainWindow, "The main window and its menus"},
    {HelpAbout, "About Quorvel"},
    {HelpResourceFile, "Opening and saving resource files"},
    {HelpImageManager, "The Image Manager"},
    {HelpSoundManager, "The Sound Manager"},
    {HelpWavFormat, "Sound files Quorvel can import"},
    {HelpColorDepth, "Displays with fewer than 256 colours"},
    {HelpLaterGame, "The files of Descent 2"},
};

// Looks the window up anew on each call, since tests close it and open others. The result is null
// when no help is shown, so tests verify it before they use it.
HelpWindow* Help() {
    return HelpWindowIfShown();
}

// Needs an open help window, as it goes through Help() without a check. The name is the button's
// object name.
QPushButton* HelpButton(const char* name) {
    return Help()->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The first block of the page shown: its heading.
QTextBlock FirstBlock() {
    return Help()->Browser()->document()->firstBlock();
}

// The targets of every link on the page shown.
std::set<QString> LinksShown() {
    // The targets are returned as the page writes them, which may be relative to the page, such as
    // "index.html".
    std::set<QString> links;
    // A link is a property of the characters and not an object of its own, so the walk goes
    // through each block and then through each piece of text with one format. A link cut into
    // several pieces still appears once in the set.
    for (QTextBlock b = Help()->Browser()->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                links.insert(format.anchorHref());
            }
        }
    }
    return links;
}

// Closes whatever help window a case left open, and lets it go.
void CloseLeftoverHelp() {
    CloseHelp();
    // Objects given to deleteLater() are normally destroyed when control returns to the event
    // loop. Sending those events here destroys them before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reads in binary mode, so line ends arrive as they were written. A file that cannot be opened
// gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A main window on a small resource file, with settings of its own.
struct World {
    // `dir` has to stay first: the paths below are built from it as the members are initialised in
    // order, and it is destroyed after them.
    testing::TempDir dir;
    // The main window receives a pointer to these, so a World must outlive the window that Start()
    // returns.
    testing::ScriptedDialogs dialogs;
    std::string ini = dir.File("config/quorvel.ini");
    std::string data = dir.File("quorvel.dat");
    std::string pig = dir.File("game.pig");

    // Writes the least that the main window needs: program data with just the catch-all
    // descriptions, and a resource file with one bitmap and one sound.
    World() {
        testing::WriteFile(data,
                           EncodeProgramData({DescriptionRecord::Make("", '?', "Unknown sound")},
                                             {DescriptionRecord::Make("", '?', "Unknown bitmap")},
                                             Palette{}));
        testing::PigBuilder b;
        b.bitmaps = {testing::Bitmap("door01", 4, 2, testing::PatternBody(8, 1))};
        b.sounds = {testing::Sound("laser", testing::PatternBody(30, 3))};
        testing::WriteFile(pig, b.Build());
    }

    // The main window at `place` on a screen of the offscreen platform's size.
    std::unique_ptr<MainWindow> Start(const QRect& place) {
        // The settings lie in a folder of their own, and opening an ofstream does not create
        // folders.
        fs::create_directories(fs::path(ini).parent_path());
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the main window is built.
        std::ofstream(ini) << "[Position]\nLeft=" << place.x() << "\nTop=" << place.y()
                           << "\nWidth=" << place.width() << "\nHeight=" << place.height() << "\n";
        // Everything the window would otherwise take from its surroundings is given here: dialogs,
        // settings, colour depth, program data and the file to open.
        MainWindowSetup setup;
        setup.dialogs = &dialogs;
        setup.settingsPath = ini;
        setup.screenDepth = 24;
        setup.programDataPath = data;
        setup.commandLinePIG = pig;
        auto form = std::make_unique<MainWindow>(setup);
        form->show();
        return form;
    }
};

// A click on the button as the window system delivers it, which a modal dialog blocks for the
// windows outside it.
void ClickThroughTheWindow(QWidget* button) {
    // A click sent to the widget itself would reach it even behind a modal dialog. Sent to the
    // native window, it takes the way of a real click and is blocked like one. The window must
    // have been shown, because windowHandle() is null before, and the position is in the window's
    // coordinates.
    QWidget* window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window, button->rect().center()));
}

} // namespace

// QtTest runs each private slot below as a test of its own, except cleanup(). All of them share
// one process and so the same help window, which is why none may leave it open for the next.
class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this by its name after each test, also after one that a failed QVERIFY left
    // early.
    void cleanup() { CloseLeftoverHelp(); }

    void placedBesideTheMainWindowInsideTheScreen() {
        const QRect screen(0, 0, 1280, 800);
        const QMargins frame(4, 24, 4, 4);
        const QSize wanted(580, 620);
        struct Case {
            const char* what;
            QRect main; // frame included
            // In screen coordinates, not counted from the window's top: 150 for a window that
            // starts at 100 means 50 pixels of title and menu.
            int menuBottom;
        };
        // With its frame the wanted window is 588 x 648. The first case leaves 680 pixels on the
        // right, the second 680 on the left, the third none. The fourth leaves 180 on the right,
        // and the last 480.
        const Case cases[] = {
            {"room on the right", QRect(0, 0, 600, 500), 50},
            {"room on the left only", QRect(680, 100, 600, 500), 150},
            {"the main window fills the screen", QRect(0, 0, 1280, 800), 48},
            {"a main window partly off the screen", QRect(-200, -50, 1300, 900), 10},
            {"less room on the right than wanted", QRect(0, 0, 800, 500), 50},
        };
        for (const Case& c : cases) {
            const QRect client =
                HelpWindow::PlaceBeside(c.main, c.menuBottom, screen, frame, wanted);
            // PlaceBeside returns the area inside the frame, so the frame is added again before
            // the rectangle is compared with the screen or the main window.
            const QRect outer = client.marginsAdded(frame);
            QVERIFY2(screen.contains(outer), c.what);
            // The help may shrink to find room, but not below 360 pixels of width or half the
            // wanted height, here 310.
            QVERIFY2(client.width() >= 360 && client.height() >= wanted.height() / 2, c.what);
            // The main window's menu bar stays in view.
            const QRect menuBar(c.main.x(), c.main.y(), c.main.width(), c.menuBottom - c.main.y());
            QVERIFY2(!outer.intersects(menuBar), c.what);
        }
        // Beside means beside: no overlap while there is room.
        QVERIFY(!HelpWindow::PlaceBeside(cases[0].main, 50, screen, frame, wanted)
                     .marginsAdded(frame)
                     .intersects(cases[0].main));
        QVERIFY(!HelpWindow::PlaceBeside(cases[1].main, 150, screen, frame, wanted)
                     .marginsAdded(frame)
                     .intersects(cases[1].main));
        // No room beside it: over the left part, where the categories and the list are, not over
        // the preview at the right.
        const QRect over = HelpWindow::PlaceBeside(cases[2].main, 48, screen, frame, wanted);
        // Placed at the left edge in its full width of 588, the window ends at pixel 587, which is
        // still in the left half of the 1280.
        QCOMPARE(over.marginsAdded(frame).left(), 0);
        QVERIFY(over.marginsAdded(frame).right() < screen.width() / 2);
        const QRect narrower = HelpWindow::PlaceBeside(cases[4].main, 50, screen, frame, wanted);
        // 480 pixels are free beside the main window. Less 8 for the frame, that leaves at most
        // 472 instead of 580, which is still above the smallest width.
        QVERIFY(!narrower.marginsAdded(frame).intersects(cases[4].main));
        QVERIFY(narrower.width() < wanted.width());
        // A screen smaller than the wanted size: the window shrinks to fit it.
        const QRect tiny(0, 0, 400, 300);
        // The smallest height checked above cannot hold here: 300 less 28 for the frame leaves
        // 272, below 310. Staying on the screen comes first.
        QVERIFY(
            tiny.contains(HelpWindow::PlaceBeside(QRect(0, 0, 400, 300), 20, tiny, frame, wanted)
                              .marginsAdded(frame)));

        // The real window beside the real main window.
        World w;
        auto form = w.Start(QRect(0, 0, 400, 300));
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F1);
        QVERIFY(Help());
        QVERIFY(QTest::qWaitForWindowExposed(Help()));
        // The available area leaves out what the desktop keeps for itself, such as panels, so it
        // can be smaller than the screen.
        const QRect available = form->screen()->availableGeometry();
        QVERIFY(available.contains(Help()->frameGeometry()));
        QVERIFY(!Help()->frameGeometry().intersects(form->frameGeometry()));
    }

    void closeButtonEscAndCtrlWCloseIt() {
        // Each way calls Help() only when it runs, because every round of the loop has a new
        // window.
        const std::function<void()> ways[] = {
            [] { HelpButton("helpClose")->click(); },
            [] { QTest::keyClick(Help()->Browser(), Qt::Key_Escape); },
            [] { QTest::keyClick(Help()->Browser(), Qt::Key_W, Qt::ControlModifier); },
        };
        for (const auto& way : ways) {
            ShowHelp(HelpImageManager);
            QVERIFY(Help());
            // Qt lets a window's shortcuts act only while that window is active, so the keys must
            // wait for this.
            QVERIFY(QTest::qWaitForWindowActive(Help()));
            QVERIFY(HelpButton("helpClose")->isVisible());
            way();
            // The window must be gone at once, without events being processed in between.
            QVERIFY(!Help());
        }
    }

    void backAndForwardByButtonsAndKeys() {
        // Context 0 is the contents page.
        ShowHelp(0);
        QVERIFY(QTest::qWaitForWindowActive(Help()));
        QTextBrowser* browser = Help()->Browser();
        // A freshly opened window has one page in its history, so neither direction leads
        // anywhere.
        QVERIFY(!HelpButton("helpBack")->isEnabled());
        QVERIFY(!HelpButton("helpForward")->isEnabled());
        browser->setSource(QUrl(HelpUrl(HelpSoundManager))); // as a click on its link does
        // The history is now contents, sound manager, WAV format. The steps below walk it to its
        // start and back to its end, once by button and once by key in each direction.
        browser->setSource(QUrl(HelpUrl(HelpWavFormat)));
        QCOMPARE(Help()->ContextShown(), int(HelpWavFormat));
        QVERIFY(HelpButton("helpBack")->isEnabled());

        HelpButton("helpBack")->click();
        QCOMPARE(Help()->ContextShown(), int(HelpSoundManager));
        QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(Help()->ContextShown(), 0);
        // At the start of the history only the way forward is left.
        QVERIFY(!HelpButton("helpBack")->isEnabled());
        QVERIFY(HelpButton("helpForward")->isEnabled());
        QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(Help()->ContextShown(), int(HelpSoundManager));
        HelpButton("helpForward")->click();
        QCOMPARE(Help()->ContextShown(), int(HelpWavFormat));
        QVERIFY(!HelpButton("helpForward")->isEnabled());

        HelpButton("helpContents")->click();
        QCOMPARE(Help()->ContextShown(), 0);
        QCOMPARE(FirstBlock().text(), QStringLiteral("Quorvel Help"));
    }

    void contentsLinksEveryTopicAndEveryTopicLinksBack() {
        ShowHelp(0);
        std::set<int> linked;
        for (const QString& link : LinksShown()) {
            // Resolving against the page shown turns a relative target into a full address, which
            // can then be traced to its context. Comparing contexts keeps the test free of file
            // names.
            linked.insert(HelpContextOfUrl(Help()->Browser()->source().resolved(QUrl(link))));
        }
        for (const Topic& t : Topics) {
            // The contents may hold further links; only a missing topic fails.
            QVERIFY2(linked.count(t.context), t.heading);
        }
        for (const Topic& t : Topics) {
            ShowHelp(t.context);
            QVERIFY2(LinksShown().count(QStringLiteral("index.html")), t.heading);
        }
    }

    void everyTopicOpensAtItsTopWithItsOwnHeading() {
        // Collects the full text of each page, to show at the end that no two are the same.
        std::set<QString> texts;
        for (const Topic& t : Topics) {
            // The first pass leaves the page scrolled to its end, so the second can pass only if
            // asking for the same topic scrolls it back up.
            for (int again = 0; again < 2; ++again) {
                ShowHelp(t.context);
                QVERIFY(QTest::qWaitForWindowExposed(Help()));
                QCOMPARE(Help()->ContextShown(), t.context);
                QCOMPARE(FirstBlock().text(), QString::fromLatin1(t.heading));
                QCOMPARE(FirstBlock().blockFormat().headingLevel(), 1);
                QScrollBar* bar = Help()->Browser()->verticalScrollBar();
                QCOMPARE(bar->value(), bar->minimum());
                QVERIFY(Help()->windowTitle().contains(QString::fromLatin1(t.heading)));
                // Scrolled away, the same topic asked for again starts at its top again.
                bar->setValue(bar->maximum());
            }
            texts.insert(Help()->Browser()->toPlainText());
        }
        // Two contexts that led to the same page would put one text into the set and make it
        // smaller than the table.
        QCOMPARE(texts.size(), std::size(Topics));
        // A context without a page of its own shows the contents.
        QCOMPARE(HelpContextOfUrl(QUrl(HelpUrl(12345))), 0);
    }

    void imageManagerPageExplainsTheImportedBitmapDialog() {
        ShowHelp(HelpImageManager);
        QVERIFY(QTest::qWaitForWindowExposed(Help()));
        testing::SaveScreenshot(Help(), QStringLiteral("help-browser"));
        const QString text = Help()->Browser()->toPlainText();
        // Names of controls and key facts that a reader needs from this page. A control renamed in
        // the editor has to be renamed in the help and here as well.
        for (const char* phrase :
             {"side panel", "Fit to panel", "Grid", "Animate", "Show frames", "Hide frames",
              "Save...", "Replace...", "Stretch", "X offset", "Y offset", "256 to 319", "index 255",
              "below half alpha", "past the edge", "High-resolution", "Revert", "Ctrl+F",
              "1x, 2x, 3x or 4x"}) {
            QVERIFY2(text.contains(QString::fromLatin1(phrase)), phrase);
        }
        // The later game's page shows the screenshot the guides show.
        ShowHelp(HelpLaterGame);
        // Loads the picture from the resources built into the program, so a missing one gives an
        // empty size. The check of the HTML then shows that the page really refers to it.
        const QImage shot(QStringLiteral(":/help/later-game.png"));
        QCOMPARE(shot.size(), QSize(1920, 1080));
        QVERIFY(Help()->Browser()->toHtml().contains(QStringLiteral("later-game.png")));
        testing::SaveScreenshot(Help(), QStringLiteral("help-later-game"));
        ShowHelp(HelpSoundManager);
        const QString sounds = Help()->Browser()->toPlainText();
        for (const char* phrase : {"Play", "Save...", "Replace...", "Packed", "Revert", "Ctrl+F"}) {
            QVERIFY2(sounds.contains(QString::fromLatin1(phrase)), phrase);
        }
    }

    void closesWithTheEditorAndTheSettingsAreWrittenThen() {
        World w;
        {
            // The inner block destroys the main window before the settings file is read below.
            auto form = w.Start(QRect(10, 20, 500, 400));
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            form->findChild<QAction*>(QStringLiteral("contentsItem"))->trigger();
            QVERIFY(Help());
            // The exit command only hides the window here; the object still belongs to `form`, so
            // it can be asked afterwards.
            form->findChild<QAction*>(QStringLiteral("exitItem"))->trigger();
            QVERIFY(!form->isVisible());
            // The help went with the main window: no window is left to keep the program's event
            // loop running.
            QVERIFY(!Help());
            for (const QWidget* window : QApplication::topLevelWidgets()) {
                QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
            }
        }
        const std::string settings = ReadText(w.ini);
        // The place given to Start() must come back unchanged, as four lines in this order.
        QVERIFY(settings.find("Left=10\nTop=20\nWidth=500\nHeight=400") != std::string::npos);
        QVERIFY(settings.find("MainPIG=" + w.pig) != std::string::npos);
    }

    void f1InEachManagerOpensItsPageAndTheHelpOutlivesTheManager() {
        World w;
        auto form = w.Start(QRect(0, 0, 600, 450));
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const struct {
            const char* item;
            int context;
        } managers[] = {{"imagesItem", HelpImageManager}, {"soundsItem", HelpSoundManager}};
        // The window's own F1 (a window shortcut waits for an active window, which a test cannot
        // count on offscreen): the help of the panel in front.
        const auto keys = form->findChildren<QShortcut*>();
        const auto f1 = std::find_if(keys.begin(), keys.end(), [](QShortcut* k) {
            return k->key() == QKeySequence(Qt::Key_F1);
        });
        QVERIFY(f1 != keys.end());
        for (const auto& m : managers) {
            form->findChild<QAction*>(QString::fromLatin1(m.item))->trigger();
            // Sends the shortcut's signal directly, which runs what is connected to it without a
            // key press.
            emit(*f1)->activated();
            QVERIFY(Help());
            QCOMPARE(Help()->ContextShown(), m.context);
            QVERIFY(QTest::qWaitForWindowExposed(Help()));
            // Besides showing that the window takes clicks, this moves it to the contents, so the
            // next round cannot pass on the page left from this one.
            ClickThroughTheWindow(HelpButton("helpContents"));
            QCOMPARE(Help()->ContextShown(), 0);
            // The panels are built anew for another file; the help stays.
            form->LoadPIG(w.pig);
            // Having no parent is what keeps the help alive: Qt destroys child widgets together
            // with their parent.
            QVERIFY2(Help() && !Help()->parentWidget() && Help()->isVisible(), m.item);
        }
    }

    void helpOpenBeforeADialogStaysUsableOverIt() {
        ShowHelp(HelpSoundManager);
        QVERIFY(QTest::qWaitForWindowExposed(Help()));
        const QRect place = Help()->geometry();
        // A failed QVERIFY in the callback leaves only the callback. `seen` is set as its last
        // step, so it shows that the callback ran to its end.
        bool seen = false;
        // Has to be set up before exec(), which does not return until the dialog closes. The
        // callback does its checks in the meantime.
        WhenModal([&](QWidget* dialog) {
            QVERIFY(Help());
            QCOMPARE(Help()->geometry(), place);
            QVERIFY(QTest::qWaitForWindowExposed(Help()));
            // The dialog is modal and blocks clicks on other windows, so reaching the contents
            // page proves that the help is exempt.
            ClickThroughTheWindow(HelpButton("helpContents"));
            QCOMPARE(Help()->ContextShown(), 0);
            // Ends exec() below, so that the test can go on.
            dialog->close();
            seen = true;
        });
        QDialog dialog;
        dialog.exec();
        QVERIFY(seen);
        QVERIFY(Help() && !Help()->parentWidget());
    }

    void helpFromTheAboutBoxStaysOpenWhenTheBoxCloses() {
        bool seen = false;
        QRect place;
        WhenModal([&](QWidget* about) {
            QVERIFY(QTest::qWaitForWindowActive(about));
            // The key goes to the box itself, so it must open the box's own topic.
            QTest::keyClick(about, Qt::Key_F1);
            QVERIFY(Help());
            QCOMPARE(Help()->ContextShown(), int(HelpAbout));
            QVERIFY(QTest::qWaitForWindowExposed(Help()));
            // Usable while the box is open: a click through the window system is not blocked.
            ClickThroughTheWindow(HelpButton("helpContents"));
            QCOMPARE(Help()->ContextShown(), 0);
            // Taken while the box is open, to show later that closing it does not move the help.
            place = Help()->geometry();
            about->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            seen = true;
        });
        {
            // The block destroys the box before the checks that follow. A help window that were
            // its child would be destroyed with it.
            AboutBox box("Palette: none (no resource file loaded)");
            box.exec();
        }
        QVERIFY(seen);
        QVERIFY(Help());
        QVERIFY(Help()->isVisible());
        QCOMPARE(Help()->geometry(), place);
        QCOMPARE(Help()->ContextShown(), 0);
        QVERIFY(!Help()->parentWidget());
        QVERIFY(QTest::qWaitForWindowExposed(Help()));
        // The history also outlives the box: the page before the contents is the one that F1
        // opened.
        ClickThroughTheWindow(HelpButton("helpBack"));
        QCOMPARE(Help()->ContextShown(), int(HelpAbout));
    }
};

// Supplies main() with a QApplication and runs the slots. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
