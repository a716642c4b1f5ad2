// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window, offscreen, with scripted dialogs: settings, start-up, the resource file
// commands, the close query, the status lines and the meter.

#include "editor/ui/MainWindow.h"

#include "editor/core/IniFile.h"
#include "editor/core/ProgramData.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/Workspace.h"
#include "editor/ui/images/ImageManager.h"
#include "formats/pig/PigFormat.h"
#include "testkit/HogBuilder.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"
#include "tests/editor/ui/QtScriptedDialogs.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/WhenModal.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using quorvel::testing::ScriptedDialogs;
using quorvel::testing::WhenModal;
namespace fs = std::filesystem;

namespace {

// Reads in binary, so the bytes come back exactly as they lie on disk and two files can be
// compared byte for byte. A file that can't be opened gives an empty string, just as an empty file
// does; where existence matters, a test asks fs::exists as well.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds the bytes of a tiny resource file with two bitmaps and one sound. The flag decides
// whether a block stands in front of them, and that block is what makes the loader report version
// 1.4 instead of 1.0. The body lengths must match the sizes: 4 x 2 needs 8 bytes, 2 x 2 needs 4.
std::vector<std::uint8_t> SmallPig(bool version14) {
    testing::PigBuilder b;
    if (version14) {
        // The fill byte has no meaning of its own, but the length does: the Save As test compares
        // the first 10000 bytes of the saved file with those of the source, so a change here must
        // be made there too.
        b.leading = std::vector<std::uint8_t>(10000, 0x11);
    }
    b.bitmaps = {testing::Bitmap("door01", 4, 2, testing::PatternBody(8, 1)),
                 testing::Bitmap("rock", 2, 2, testing::PatternBody(4, 2))};
    b.sounds = {testing::Sound("laser", testing::PatternBody(30, 3))};
    return b.Build();
}

// One test's world: a folder with the data file, PIG files beside the game's archive, and the
// settings file.
struct World {
    // Must stay the first member. The paths below are initialised from it in declaration order,
    // and it is destroyed last, after everything that names a file in the folder.
    testing::TempDir dir;
    ScriptedDialogs dialogs;
    // The constructor writes no file here, so a test that doesn't call Settings() begins as a
    // first start does.
    std::string ini = dir.File("config/quorvel.ini");
    std::string data = dir.File("quorvel.dat");
    std::string pig10 = dir.File("old.pig");
    std::string pig14 = dir.File("DESCENT.PIG");
    // Start() hands these two to the window in place of the real display's values, so a test that
    // wants another screen or colour depth must set them before it calls Start().
    QSize screen{1024, 768};
    int depth = 24;

    // Lays down the files a normal start needs. The data file holds one fallback record for sounds
    // and one for bitmaps, so neither door01 nor rock has a description of its own. The archive
    // beside the two PIG files gives the game's palette; a test of the fallback palette removes it
    // again before Start().
    World() {
        testing::WriteFile(data,
                           EncodeProgramData({DescriptionRecord::Make("", '?', "Unknown sound")},
                                             {DescriptionRecord::Make("", '?', "Unknown bitmap")},
                                             Palette{}));
        testing::WriteFile(pig10, SmallPig(false));
        testing::WriteFile(pig14, SmallPig(true));
        testing::WriteFile(dir.File("descent.hog"), testing::GameHog(Palette{}));
    }

    // Replaces the whole settings file with the text given, creating its folder when needed. The
    // temporary stream is closed at the end of its statement, so the text is on disk before
    // Start() reads it. Call it before Start(): the window takes its place, flags and files from
    // it while it starts.
    void Settings(const std::string& text) {
        fs::create_directories(fs::path(ini).parent_path());
        std::ofstream(ini) << text;
    }

    // Builds a window on this world's files. The window keeps working with the dialogs by pointer,
    // so the World must outlive it; tests get that by declaring the window after the World.
    // Start-up can already raise messages, so whatever it needs must be scripted before the call.
    // An empty command line names no file. A second call on the same World acts as the next run,
    // with the settings and files the first one left.
    std::unique_ptr<MainWindow> Start(const std::string& commandLine = {}) {
        MainWindowSetup setup;
        setup.dialogs = &dialogs;
        setup.settingsPath = ini;
        setup.screenSize = screen;
        setup.screenDepth = depth;
        setup.programDataPath = data;
        setup.commandLinePIG = commandLine;
        return std::make_unique<MainWindow>(setup);
    }
};

// The name must be that of a label in the window, as the result of the search is used directly.
// The text comes back as a copy, so a test can keep it and compare it after the line has changed.
QString StatusText(MainWindow& form, const char* name) {
    return form.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// The tests trigger imagesItem before they ask for the manager, and the first of them checks the
// pointer before using it.
ImageManager* Images(MainWindow& form) {
    return form.WorkspaceView()->Images();
}

// Gives null when no action has that name, which the menu test turns into a failure that names the
// missing item.
QAction* Item(MainWindow& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
}

// Marks the loaded set as holding one replacement, as the managers do.
void Replace(MainWindow& form) {
    // Needs a loaded set: at() throws when the list is empty.
    TTexture& t = form.Resources().TextureList.at(0);
    // The replacement has one byte per pixel, so it fits the texture it stands in for: a 4 x 2
    // bitmap gets 8 bytes.
    t.ReplacementData = std::vector<std::uint8_t>(t.Width * t.Height, 0x42);
    // The data is put into the list directly here, so the flag must be set by hand. The tests read
    // this flag, apart from the data, to see whether a save or a new file has settled the change.
    form.Resources().ResourcesChanged = true;
}

// Drops root's rights for the scope, so that folder permissions apply to the test.
class WithoutRoot {
public:
    // Changes the effective ids and leaves the real ones, which is what lets the destructor come
    // back. For a user other than root it does nothing. Root passes permission checks, so without
    // this a save into a read-only folder would succeed.
    WithoutRoot() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_) {
            // The group goes first: once the user id is given up, the process may no longer have
            // the right to change its group.
            QVERIFY(::setegid(65534) == 0);
            QVERIFY(::seteuid(65534) == 0);
        }
    }
    ~WithoutRoot() {
        if (wasRoot_) {
            // The reverse order of the constructor: with the user id back at root, the group
            // change is permitted too.
            QVERIFY(::seteuid(0) == 0);
            QVERIFY(::setegid(0) == 0);
        }
    }

private:
    // Taken before the ids change, so that the destructor restores just what the constructor
    // dropped. Asking geteuid() again there would give the unprivileged user.
    bool wasRoot_;
};

// A std::string, because the tests convert label texts with toStdString() before comparing, and
// QCOMPARE wants the same type on both sides.
const std::string kNotLoaded = "Current resource file: (not loaded)";

} // namespace

// Every private slot is one test and builds its own World, so no settings or files pass from one
// test to another. The usual course is to script the dialogs (files for the file dialogs, where
// nullopt is a cancel, and answers for the questions), start the window, act, and then compare
// what the dialogs recorded and what the widgets show. Widgets are found by object name, so
// renaming one in the window breaks tests here. Tests of the written settings end the window's
// scope before they read the file.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Walks one table for menus and items together, then checks the layout of the File menu and
    // the shortcuts.
    void menuHasEveryItemWithCaptionHintAndHelpContext() {
        World w;
        w.dialogs.files = {std::nullopt};
        auto form = w.Start();
        struct Row {
            const char* name;
            const char* caption;
            const char* hint;
            int help;
        };
        // The help column must stay above zero. A property that was never set reads as 0 through
        // toInt(), so an item without a help context fails instead of passing unnoticed.
        const Row rows[] = {
            {"fileMenu", "&File", "", 102},
            {"openItem", "&Open resource file...", "Open a Descent resource file", 102},
            {"saveItem", "&Save resource file", "Save the changes into the loaded resource file",
             102},
            {"saveAsItem", "Save resource file &As...", "Save current resource file", 102},
            {"openPatchItem", "Open &texture patch...",
             "Open a texture patch over the loaded resource file: its bitmaps become replacements",
             103},
            {"savePatchItem", "Save as t&exture patch...",
             "Save the replaced bitmaps as a texture patch; the resource file stays as it is", 103},
            {"choosePaletteItem", "Choose &palette...",
             "Take the colours of the files in this folder from the game's HOG archive or a "
             "palette file",
             102},
            {"forgetPaletteItem", "&Forget chosen palette",
             "Take the colours from the game's files beside the resource file again", 102},
            {"exitItem", "E&xit", "Exit application", 100},
            {"editMenu", "&Edit", "", 100},
            {"undoItem", "&Undo", "Undo the last replacement or revert", 100},
            {"redoItem", "&Redo", "Do the last undone replacement or revert again", 100},
            {"viewMenu", "&View", "", 100},
            {"imagesItem", "&Images", "Manage images", 201},
            {"soundsItem", "&Sounds", "Manage sounds", 202},
            {"zoomInItem", "Zoom &in", "Show the picture larger", 201},
            {"findItem", "Fin&d", "Find entries by name or description", 100},
            {"helpMenu", "&Help", "", 100},
            {"contentsItem", "&Contents", "Show help contents", 100},
            {"aboutItem", "&About...", "Show application info", 100},
        };
        for (const Row& r : rows) {
            QMenu* menu = form->findChild<QMenu*>(QString::fromLatin1(r.name));
            // The captions and hints of a menu sit on its menuAction(), while its help context is
            // a property of the menu itself; that is why the last comparison picks its source
            // again.
            QAction* action = menu ? menu->menuAction() : Item(*form, r.name);
            QVERIFY2(action, r.name);
            QCOMPARE(action->text(), QString::fromLatin1(r.caption));
            QCOMPARE(action->statusTip(), QString::fromLatin1(r.hint));
            QCOMPARE(
                (menu ? menu->property("helpContext") : action->property("helpContext")).toInt(),
                r.help);
        }
        const auto file = form->findChild<QMenu*>(QStringLiteral("fileMenu"))->actions();
        // Separators count as actions. With them at 4, 7 and 10 the groups have 4, 2, 2 and 1
        // entries: 4 + 1 + 2 + 1 + 2 + 1 + 1 = 12. An entry added to the menu shifts these
        // indexes.
        QCOMPARE(file.size(), 12);
        QVERIFY(file[4]->isSeparator() && file[7]->isSeparator() && file[10]->isSeparator());
        QCOMPARE(file[4]->objectName(), QStringLiteral("patchSeparator"));
        QCOMPARE(file[7]->objectName(), QStringLiteral("paletteSeparator"));
        QCOMPARE(file[10]->objectName(), QStringLiteral("exitSeparator"));
        // The keys where people look for them.
        const struct {
            const char* name;
            QList<QKeySequence> keys;
        } keys[] = {
            {"openItem", {QKeySequence(QStringLiteral("Ctrl+O"))}},
            {"saveItem", {QKeySequence(QStringLiteral("Ctrl+S"))}},
            {"saveAsItem", {QKeySequence(QStringLiteral("Ctrl+Shift+S"))}},
            {"exitItem", {QKeySequence(QStringLiteral("Ctrl+Q"))}},
            {"undoItem", {QKeySequence(QStringLiteral("Ctrl+Z"))}},
            {"redoItem",
             {QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
              QKeySequence(QStringLiteral("Ctrl+Y"))}},
            {"zoomInItem",
             {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))}},
            {"zoomOutItem", {QKeySequence(QStringLiteral("Ctrl+-"))}},
            {"findItem", {QKeySequence(QStringLiteral("Ctrl+F"))}},
        };
        // Whole lists are compared, so the order and the number of keys count as well. The first
        // key of a list is the action's primary shortcut. Ctrl+= stands beside Ctrl++ because on
        // many keyboards plus is the shifted equals key.
        for (const auto& k : keys) {
            QCOMPARE(Item(*form, k.name)->shortcuts(), k.keys);
        }
        QCOMPARE(form->windowTitle(), QStringLiteral("Quorvel"));
        QCOMPARE(form->menuBar()->objectName(), QStringLiteral("menuBar"));
        QVERIFY(form->findChild<QLabel*>(QStringLiteral("resStatusBar"))->font().bold());
    }

    void firstStartWithoutSettingsCoversTheScreenAndWritesAllKeys() {
        World w;
        // A cancel stands ready in case start-up asks for a file. That it asks for none is checked
        // below by the empty list of file dialogs.
        w.dialogs.files = {std::nullopt};
        {
            auto form = w.Start();
            QCOMPARE(form->pos(), QPoint(0, 0));
            // Without a [Position] section the window takes the size of the screen in the setup,
            // not that of the display the test runs on.
            QCOMPARE(form->size(), QSize(1024, 768));
            QVERIFY(!form->isMaximized());
            QVERIFY(!(form->windowState() & Qt::WindowMaximized));
            QVERIFY(form->AnimateOn());

            // No resource file: the start page, without a dialog or a message.
            QVERIFY(w.dialogs.fileDialogs.empty());
            QVERIFY(w.dialogs.messages.empty());
            // The window isn't shown in this test, so isVisible() would be false for all its
            // children. isVisibleTo() tells whether the page would appear once the window does.
            QVERIFY(
                form->findChild<QWidget*>(QStringLiteral("startPage"))->isVisibleTo(form.get()));
            QCOMPARE(StatusText(*form, "resStatusBar").toStdString(), kNotLoaded);
            QCOMPARE(form->windowTitle(), QStringLiteral("Quorvel"));
            // These need a loaded set, or the managers that show one; opening a file is the way
            // out of this state and stays enabled.
            for (const char* name : {"saveAsItem", "imagesItem", "soundsItem"}) {
                QVERIFY2(!Item(*form, name)->isEnabled(), name);
            }
            QVERIFY(Item(*form, "openItem")->isEnabled());
        }
        // Read after the inner scope has destroyed the window, when the settings have been
        // written. The comparison stops right after SideSplitter= and the next one takes up again
        // at Category=, so the splitter's value and whatever stands between the two are left open.
        QVERIFY(ReadText(w.ini).starts_with("[Position]\nMaximized=0\nLeft=0\nTop=0\nWidth=1024\n"
                                            "Height=768\n\n[Misc]\nAnimate=1\nZoom=1\n\n"
                                            "[Descent Files]\nMainPIG=\nMainHOG=\n\n"
                                            "[Workspace]\nSideSplitter="));
        QVERIFY(ReadText(w.ini).ends_with(
            "\nCategory=\nView=list\nFitPicture=0\nBitmapSort=\nSoundSort=\n"));
    }

    // Checks both axes against a screen of 1024 x 768, each case in its own World so that the
    // settings written by one window don't reach the next.
    void settingsPlaceTheWindowAndAreClampedToTheScreen() {
        struct Case {
            const char* settings;
            QPoint pos;
            QSize size;
        };
        // In the first case Left=2000 lies beyond 1024 and becomes 0, then the width 1500 is cut
        // to 1024 - 0. In the second, 100 + 600 = 700 fits and stays, Top=-3 becomes 0 and the
        // height 900 is cut to 768.
        const Case cases[] = {
            {"[Position]\nLeft=2000\nTop=10\nWidth=1500\nHeight=500\n", {0, 10}, {1024, 500}},
            {"[Position]\nLeft=100\nTop=-3\nWidth=600\nHeight=900\n", {100, 0}, {600, 768}},
        };
        for (const Case& c : cases) {
            World w;
            w.Settings(std::string(c.settings) + "[Descent Files]\nMainPIG=" + w.pig10 + "\n");
            auto form = w.Start();
            QCOMPARE(form->pos(), c.pos);
            QCOMPARE(form->size(), c.size);
        }
        // Left = W stays W; the width is cut to nothing.
        World w;
        // The border case: 1024 is not beyond the screen's width, so Left isn't reset to 0 as 2000
        // was, and the room left for the width is 1024 - 1024 = 0 in place of 300.
        w.Settings(
            "[Position]\nLeft=1024\nTop=0\nWidth=300\nHeight=200\n[Descent Files]\nMainPIG=" +
            w.pig10 + "\n");
        auto form = w.Start();
        QCOMPARE(form->pos().x(), 1024);
        QCOMPARE(form->width(), 0);
    }

    // A round trip: values the window has read, and the user's own comment line, must still be in
    // the file after the window has written it.
    void maximizedAnimateAndHogComeBackUnchanged() {
        World w;
        w.Settings("; mine\n[Position]\nMaximized=1\n[Misc]\nAnimate=0\n[Descent Files]\nMainPIG=" +
                   w.pig14 + "\nMainHOG=/games/descent.hog\n");
        {
            auto form = w.Start();
            QVERIFY(form->windowState() & Qt::WindowMaximized);
            QVERIFY(!form->AnimateOn());
            QCOMPARE(form->MainHOG(), std::string("/games/descent.hog"));
            QVERIFY2(w.dialogs.fileDialogs.empty(), "MainPIG loads without a dialog");
        }
        IniFile ini = IniFile::Load(w.ini);
        QCOMPARE(ini.ReadString("Descent Files", "MainHOG"),
                 std::optional<std::string>("/games/descent.hog"));
        QCOMPARE(ini.ReadString("Descent Files", "MainPIG"), std::optional<std::string>(w.pig14));
        QCOMPARE(ini.ReadString("Misc", "Animate"), std::optional<std::string>("0"));
        // Searching backwards from position 0 can match nowhere but at the start, so this asks
        // that the comment is still the first line.
        QVERIFY(ReadText(w.ini).rfind("; mine\n", 0) == 0);
    }

    // The Image Manager opens at the zoom of the settings, names the pixel under the mouse in its
    // own read-out (not in the main window's status line), and the zoom chosen there is written
    // back.
    void theImageManagersZoomIsKeptAndItsPixelShownInItsReadout() {
        World w;
        w.Settings("[Misc]\nZoom=3\n[Descent Files]\nMainPIG=" + w.pig10 + "\n");
        {
            auto form = w.Start();
            form->show();
            // The picture's place and the mouse position depend on a finished layout, so the
            // window must really be on the screen first.
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            Item(*form, "imagesItem")->trigger();
            ImageManager* manager = Images(*form);
            QVERIFY(manager && manager->isVisible());
            auto* zoom = manager->findChild<QComboBox*>(QStringLiteral("cbZoom"));
            // The list counts from 0 and the setting from 1, so Zoom=3 is entry 2. The end of the
            // test goes the other way: entry 1 is written as Zoom=2.
            QCOMPARE(zoom->currentIndex(), 2);
            // The two bitmaps have no description of their own: Other.
            manager->ShowCategory(7);
            auto* picture = manager->findChild<QWidget*>(QStringLiteral("picture"));
            auto* area = manager->findChild<QScrollArea*>(QStringLiteral("pictureScroll"));
            // door01, 4 x 2 at 3x: 12 x 6 in the middle of the area.
            const QPoint middle(area->viewport()->width() / 2, area->viewport()->height() / 2);
            // The middle of the viewport is the middle of the centred picture, about (6, 3) in its
            // 12 x 6 pixels. Divided by the zoom of 3 that is bitmap pixel (2, 1), which is what
            // the read-out has to name.
            QTest::mouseMove(picture, picture->mapFrom(area->viewport(), middle));
            // Both texts are copied before the zoom changes, because another zoom can put another
            // pixel under the mouse.
            const QString pixelStatus = StatusText(*form, "mainStatusBar");
            const QString readout = manager->findChild<QLabel*>(QStringLiteral("lblPixel"))->text();
            zoom->setCurrentIndex(1);
            QVERIFY2(readout.startsWith(QStringLiteral("x 2, y 1\nindex ")), qPrintable(readout));
            QVERIFY2(!pixelStatus.contains(QStringLiteral("index")), qPrintable(pixelStatus));
            QCOMPARE(StatusText(*form, "mainStatusBar"), QString());
        }
        QCOMPARE(IniFile::Load(w.ini).ReadString("Misc", "Zoom"), std::optional<std::string>("2"));
    }

    // Loads one version from the command line and the other through the dialog. Nothing has been
    // changed in between, so no answer to a save question is scripted.
    void loadingShowsTheFileAndItsVersion() {
        World w;
        auto form = w.Start(w.pig10);
        QVERIFY(w.dialogs.messages.empty());
        QCOMPARE(StatusText(*form, "resStatusBar").toStdString(),
                 "Current resource file: " + w.pig10 + " (version 1.0)");
        QVERIFY(Item(*form, "saveAsItem")->isEnabled());
        // With a resource set loaded, both managers open.
        QVERIFY(Item(*form, "imagesItem")->isEnabled());
        QVERIFY(Item(*form, "soundsItem")->isEnabled());

        w.dialogs.files = {w.pig14};
        form->OpenResourceFile();
        QCOMPARE(StatusText(*form, "resStatusBar").toStdString(),
                 "Current resource file: " + w.pig14 + " (version 1.4)");
        // The same counts as in SmallPig(): the block in front of a 1.4 file must not disturb the
        // reading of its directory.
        QCOMPARE(form->Resources().TextureList.size(), std::size_t{2});
        QCOMPARE(form->Resources().SoundList.size(), std::size_t{1});
    }

    // Neither the command line nor MainPIG gives a file: the start page offers Open and the
    // recent files, which open as File, Open does.
    void startUpTriesTheCommandLineThenMainPigThenShowsTheStartPage() {
        World w;
        const std::string notPig = w.dir.File("notes.txt");
        testing::WriteFile(notPig, std::vector<std::uint8_t>(10, 'x'));
        // gone.pig is not created. The one message expected below belongs to the command line's
        // file, so a MainPIG that no longer exists is passed over in silence.
        w.Settings("[Descent Files]\nMainPIG=" + w.dir.File("gone.pig") +
                   "\n[Recent Files]\nFile1=" + w.pig14 + "\n");
        auto form = w.Start(notPig);
        QCOMPARE(w.dialogs.MessageTexts(),
                 std::vector<std::string>{notPig + " is not a Descent PIG file"});
        QVERIFY(w.dialogs.fileDialogs.empty());
        QCOMPARE(StatusText(*form, "resStatusBar").toStdString(), kNotLoaded);
        auto* start = form->findChild<QWidget*>(QStringLiteral("startPage"));
        QVERIFY(start->isVisibleTo(form.get()));
        auto* recent = start->findChild<QListWidget*>(QStringLiteral("startRecent"));
        QCOMPARE(recent->count(), 1);
        QCOMPARE(recent->item(0)->text().toStdString(), w.pig14);
        QVERIFY(start->findChild<QLabel*>(QStringLiteral("startHint"))
                    ->text()
                    .contains(QStringLiteral("DESCENT.PIG")));

        // Sent directly, because whether one click or two activates an entry depends on the
        // platform's style.
        emit recent->itemActivated(recent->item(0));
        QCOMPARE(StatusText(*form, "resStatusBar").toStdString(),
                 "Current resource file: " + w.pig14 + " (version 1.4)");
        QVERIFY(!start->isVisibleTo(form.get()));
        // [*] is Qt's placeholder for the mark of a modified window. windowTitle() gives it back
        // unreplaced, so it is in the text whether or not anything has changed; isWindowModified()
        // tells the state.
        QCOMPARE(form->windowTitle(), QStringLiteral("DESCENT.PIG (version 1.4)[*] - Quorvel"));
        QVERIFY(!form->isWindowModified());

        w.dialogs.files = {std::nullopt};
        // The page is hidden by now, but click() needs no visible button, just an enabled one.
        start->findChild<QPushButton*>(QStringLiteral("startOpen"))->click();
        QCOMPARE(w.dialogs.fileDialogs.back().title, std::string("Open Descent resource file"));
    }

    // The refusal comes as a message with a single OK button, and the set loaded before stays
    // usable. Compare the damaged file further down, which is reported in a box with the stop
    // icon.
    void aNonPigKeepsTheLoadedSet() {
        World w;
        auto form = w.Start(w.pig10);
        const std::string other = w.dir.File("short.pig");
        testing::WriteFile(other, std::vector<std::uint8_t>(24, 0));
        w.dialogs.files = {other};
        form->OpenResourceFile();
        QCOMPARE(w.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(w.dialogs.messages[0],
                 (MessageRequest{
                     other + " is not a Descent PIG file", MsgType::Error, {MsgButton::OK}, 0}));
        QCOMPARE(form->Resources().MainPIG, w.pig10);
        QCOMPARE(StatusText(*form, "resStatusBar").toStdString(),
                 "Current resource file: " + w.pig10 + " (version 1.0)");
    }

    void aResourceFileOfTheLaterGameIsRefusedAsSuch() {
        World w;
        const std::string later = w.dir.File("descent2.pig");
        // A signature followed by the number 3 with its low byte first, which is the version the
        // refusal quotes. The file is then filled up to 4096 bytes, so it can't be refused for
        // being too short.
        std::vector<std::uint8_t> bytes{'P', 'P', 'I', 'G', 3, 0, 0, 0};
        bytes.resize(4096, 0);
        testing::WriteFile(later, bytes);
        // One expected value for both ways in, so the command line and the open dialog must give
        // the same words.
        const MessageRequest refusal{later + " is a Descent 2 resource file of version 3, which "
                                             "this version does not read (it reads version 2)",
                                     MsgType::Error,
                                     {MsgButton::OK},
                                     0};

        // Named on the command line: said, then the next candidate is loaded.
        w.Settings("[Descent Files]\nMainPIG=" + w.pig10 + "\n");
        auto form = w.Start(later);
        QCOMPARE(w.dialogs.messages, std::vector<MessageRequest>{refusal});
        QCOMPARE(form->Resources().MainPIG, w.pig10);

        // Chosen in the open dialog: said, and the loaded set stays.
        w.dialogs.files = {later};
        form->OpenResourceFile();
        // The record of messages grows over the life of the World: the first refusal is from
        // start-up, the second from the dialog.
        QCOMPARE(w.dialogs.messages, std::vector<MessageRequest>(2, refusal));
        QCOMPARE(form->Resources().MainPIG, w.pig10);
        QCOMPARE(StatusText(*form, "resStatusBar").toStdString(),
                 "Current resource file: " + w.pig10 + " (version 1.0)");
    }

    void aFileShorterThanItsDirectoryIsSaidDamagedAndKeepsTheSet() {
        World w;
        auto form = w.Start(w.pig10);
        const std::string cut = w.dir.File("cut.pig");
        auto bytes = SmallPig(false);
        // Cut from a good file, so the beginning still passes for a PIG file and reading fails
        // only later, inside the directory. The 24 zero bytes of the earlier test don't get that
        // far.
        bytes.resize(30);
        testing::WriteFile(cut, bytes);
        w.dialogs.files = {cut};
        form->OpenResourceFile();
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
        QCOMPARE(w.dialogs.boxes[0],
                 (BoxRequest{"Quorvel", cut + " is damaged: it ends inside its directory.",
                             BoxIcon::Stop}));
        QCOMPARE(form->Resources().MainPIG, w.pig10);
        // Reading that breaks off midway must still restore the cursor, or the whole application
        // would keep showing the wait cursor.
        QVERIFY2(QApplication::overrideCursor() == nullptr, "the hourglass is gone");
    }

    // Goes through the three answers with one window. The steps depend on each other: Cancel and
    // the cancelled save must leave the replacement in place, or the next question wouldn't be
    // asked.
    void pendingReplacementsWhenOpeningAnotherFile() {
        World w;
        auto form = w.Start(w.pig10);
        Replace(*form);
        const std::string question = "Resources have changed.\rSave current resource file?";

        // Cancel: the first file and its replacement stay.
        w.dialogs.files = {w.pig14};
        w.dialogs.answers = {MsgButton::Cancel};
        form->OpenResourceFile();
        QCOMPARE(w.dialogs.messages.back(),
                 (MessageRequest{question,
                                 MsgType::Confirmation,
                                 {MsgButton::Yes, MsgButton::No, MsgButton::Cancel},
                                 0}));
        QCOMPARE(form->Resources().MainPIG, w.pig10);
        QVERIFY(form->Resources().TextureList[0].ReplacementData.has_value());

        // Yes, then the save dialog cancelled: still the first file.
        w.dialogs.files = {w.pig14, std::nullopt};
        w.dialogs.answers = {MsgButton::Yes};
        form->OpenResourceFile();
        QCOMPARE(form->Resources().MainPIG, w.pig10);
        QVERIFY(form->Resources().ResourcesChanged);

        // No: the replacement is dropped with the old set.
        w.dialogs.files = {w.pig14};
        w.dialogs.answers = {MsgButton::No};
        form->OpenResourceFile();
        // The new set is in place and both signs of a change, the flag and the data of its first
        // texture, are clear.
        QCOMPARE(form->Resources().MainPIG, w.pig14);
        QVERIFY(!form->Resources().ResourcesChanged);
        QVERIFY(!form->Resources().TextureList[0].ReplacementData.has_value());
    }

    // Three separate windows, because a close that succeeds ends the sequence for the window it
    // was asked of.
    void closeQueryWithPendingReplacements() {
        const std::string question = "Resources have changed.\rSave resource file before closing?";
        {
            World w;
            auto form = w.Start(w.pig10);
            form->show();
            Item(*form, "exitItem")->trigger();
            QVERIFY2(!form->isVisible(), "nothing changed: Exit closes without a question");
            QVERIFY(w.dialogs.messages.empty());
        }
        {
            World w;
            auto form = w.Start(w.pig10);
            form->show();
            Replace(*form);
            w.dialogs.answers = {MsgButton::Yes};
            w.dialogs.files = {std::nullopt};
            // close() returns false when the window refuses the close event. A cancelled save has
            // to refuse it, or the changes would be lost after the user had asked to keep them.
            QVERIFY2(!form->close(), "Yes, then the save cancelled: the editor keeps running");
            QCOMPARE(w.dialogs.messages.back().text, question);
            QCOMPARE(w.dialogs.fileDialogs.back().title, std::string("Save Descent resource file"));
            QVERIFY(form->isVisible());

            w.dialogs.answers = {MsgButton::Cancel};
            QVERIFY(!form->close());

            // Taken just before the close, so the comparison shows that answering No leaves the
            // file on disk untouched.
            const auto before = ReadText(w.pig10);
            w.dialogs.answers = {MsgButton::No};
            QVERIFY2(form->close(), "No: the editor ends without saving");
            QCOMPARE(ReadText(w.pig10), before);
        }
        {
            World w;
            auto form = w.Start(w.pig10);
            form->show();
            Replace(*form);
            const std::string saved = w.dir.File("saved.pig");
            w.dialogs.answers = {MsgButton::Yes};
            w.dialogs.files = {saved};
            QVERIFY2(form->close(), "Yes and a save that went through");
            QVERIFY(fs::exists(saved));
            // The window is closed but still owned by the test's pointer, so its resources can be
            // read afterwards. The saved file has become the loaded one.
            QCOMPARE(form->Resources().MainPIG, saved);
        }
    }

    // The resource-file dialogs start in the folder the settings keep for them, and the folder
    // of the file chosen is kept for the next start; other kinds' folders come back unchanged.
    void resourceFileDialogsStartInTheLastFolderOfTheirKind() {
        World w;
        const fs::path kept = w.dir.Path() / "pigs";
        const fs::path other = w.dir.Path() / "other";
        fs::create_directories(kept);
        fs::create_directories(other);
        testing::WriteFile((other / "new.pig").string(), SmallPig(false));
        // MainPIG lies in another folder than the one kept here, so the first check tells the two
        // apart. SoundExport belongs to another kind of dialog and serves as the value that must
        // not change.
        w.Settings("[Descent Files]\nMainPIG=" + w.pig10 + "\n[Folders]\nResourceFiles=" +
                   kept.string() + "\nSoundExport=/home/me/sounds\n");
        {
            auto form = w.Start();
            w.dialogs.files = {(other / "new.pig").string()};
            form->OpenResourceFile();
            // The kept folder is used, although the loaded file lies elsewhere.
            QCOMPARE(w.dialogs.fileDialogs.back().initialDir, kept.string());
            w.dialogs.files = {std::nullopt};
            form->SaveResourceFileAs();
            // The folder of new.pig, chosen a moment ago, already counts for the next dialog of
            // this kind, saving included.
            QCOMPARE(w.dialogs.fileDialogs.back().initialDir, other.string());
        }
        const IniFile ini = IniFile::FromText(ReadText(w.ini));
        QCOMPARE(ini.ReadString("Folders", "ResourceFiles").value_or(""), other.string());
        QCOMPARE(ini.ReadString("Folders", "SoundExport").value_or(""),
                 std::string("/home/me/sounds"));
    }

    // Follows a Save As from the request handed to the dialog to the state left by a save that
    // went through.
    void saveAsPresetsTheDialogShowsTheMeterAndNamesTheNewFile() {
        World w;
        auto form = w.Start(w.pig14);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Replace(*form);
        const std::string saved = w.dir.File("new.pig");
        w.dialogs.files = {saved};
        form->SaveResourceFileAs();
        // A reference into the record of dialogs. Another file dialog could move the entries, so
        // the request is examined before anything else is asked.
        const FileDialogRequest& dlg = w.dialogs.fileDialogs.back();
        QCOMPARE(dlg.kind, FileDialogKind::Save);
        QCOMPARE(dlg.title, std::string("Save Descent resource file"));
        QCOMPARE(dlg.filter, std::string("PIG files (*.pig)|*.pig"));
        QVERIFY(dlg.overwritePrompt && dlg.pathMustExist);
        QCOMPARE(dlg.helpContext, 102);
        // No folder is kept in the settings of this World, so the dialog starts in that of the
        // loaded file, here with a closing slash.
        QCOMPARE(dlg.initialDir, w.dir.Path().string() + "/");
        QCOMPARE(dlg.fileName, std::string("DESCENT.PIG"));

        QCOMPARE(StatusText(*form, "mainStatusBar").toStdString(), "Saved " + saved);
        QVERIFY(!form->findChild<QFrame*>(QStringLiteral("mainMeterBar"))->isVisible());
        // The meter is hidden again but keeps its last range. 3 equals the two bitmaps and one
        // sound of the set.
        QCOMPARE(form->findChild<QProgressBar*>(QStringLiteral("mainMeter"))->maximum(), 3);
        QCOMPARE(StatusText(*form, "resStatusBar").toStdString(),
                 "Current resource file: " + saved + " (version 1.4)");
        QVERIFY(!form->Resources().ResourcesChanged);
        // The block in front of a 1.4 file must be carried into the new file byte for byte.
        QCOMPARE(ReadText(saved).substr(0, 10000), ReadText(w.pig14).substr(0, 10000));
    }

    // Ctrl+S writes over the loaded file, with no dialog, what Save As writes elsewhere; the
    // status line says so and clears after a few seconds, and the title loses its mark.
    void ctrlSSavesOverTheLoadedFileByteForByteAsSaveAs() {
        World w;
        const std::string mine = w.dir.File("mine.pig");
        // This test writes over the file it has loaded, so it works on a copy; the fixture's own
        // file stays as built.
        fs::copy_file(w.pig14, mine);
        auto form = w.Start(mine);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Replace(*form);
        const std::string as = w.dir.File("as.pig");
        w.dialogs.files = {as};
        Item(*form, "saveAsItem")->trigger();
        // After Save As the loaded file is as.pig, so mine.pig must be loaded again before Ctrl+S.
        // Loading drops the replacement, which is why it is made a second time; both saves then
        // start from the same content.
        form->LoadPIG(mine);
        Replace(*form);
        // Shortcuts are matched within the active window, so without this the key press could go
        // unanswered.
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        // Still the one dialog of the Save As above: Ctrl+S has asked for nothing.
        QCOMPARE(w.dialogs.fileDialogs.size(), std::size_t{1});
        QCOMPARE(ReadText(mine), ReadText(as));
        QVERIFY(!form->Resources().ResourcesChanged);
        QVERIFY(!form->isWindowModified());
        QCOMPARE(StatusText(*form, "mainStatusBar").toStdString(), "Saved " + mine);
        // Polls until the line is empty and gives up after 8 seconds, so the test waits no longer
        // than the message really stands.
        QTRY_COMPARE_WITH_TIMEOUT(StatusText(*form, "mainStatusBar"), QString(), 8000);
        QCOMPARE(form->windowTitle(), QStringLiteral("mine.pig (version 1.4)[*] - Quorvel"));
    }

    // A failed save must leave the set, its pending change, the status line and the folder as they
    // were, so that the user can save somewhere else.
    void saveIntoAFolderWithoutWritePermissionChangesNothing() {
        World w;
        const fs::path locked = w.dir.Path() / "locked";
        fs::create_directories(locked);
        // The tree stays passable and the source readable for the unprivileged user.
        fs::permissions(w.dir.Path(), fs::perms::owner_all | fs::perms::others_read |
                                          fs::perms::others_exec | fs::perms::group_read |
                                          fs::perms::group_exec);
        // No write permission for anyone, the owner included; reading and entering remain, so the
        // failure comes from creating the file and not from reaching the folder.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        auto form = w.Start(w.pig10);
        Replace(*form);
        const auto line = StatusText(*form, "resStatusBar");
        const std::string target = (locked / "out.pig").string();
        w.dialogs.files = {target};
        {
            // The scope covers just the save. The window has loaded its file before the rights are
            // dropped, and they are back before the checks and before the temporary folder is
            // removed.
            WithoutRoot unprivileged;
            // AT_EACCESS asks for the effective user. Without it the real ids would be checked,
            // which are still root's, and the folder would seem writable. 0 means it is writable
            // even so, and then the test has nothing to show; the skip leaves through the
            // destructor, which restores the rights.
            if (::faccessat(AT_FDCWD, locked.c_str(), W_OK, AT_EACCESS) == 0) {
                QSKIP("the folder stays writable for this user");
            }
            form->SaveResourceFileAs();
        }
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
        // The file that could not be written there, and what that means.
        QCOMPARE(
            w.dialogs.boxes[0],
            (BoxRequest{"Quorvel",
                        target + ": File access denied.\rYou may not read or change it: it, or "
                                 "its folder, is read-only or belongs to another user.",
                        BoxIcon::Stop, false}));
        QVERIFY(form->Resources().ResourcesChanged);
        QVERIFY(form->Resources().TextureList[0].ReplacementData.has_value());
        QCOMPARE(form->Resources().MainPIG, w.pig10);
        QCOMPARE(StatusText(*form, "resStatusBar"), line);
        // Neither a partial nor a temporary file may remain after the failure.
        QVERIFY(fs::is_empty(locked));
        QVERIFY(!form->findChild<QFrame*>(QStringLiteral("mainMeterBar"))->isVisible());
    }

    // A start without the data file. MainPIG names a good file, yet it isn't loaded: the status
    // line still says that nothing is.
    void startUpIoErrorSkipsTheRestAndBarsTheCommands() {
        World w;
        fs::remove(w.data);
        w.Settings("[Descent Files]\nMainPIG=" + w.pig10 + "\n");
        auto form = w.Start();
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
        QCOMPARE(
            w.dialogs.boxes[0],
            (BoxRequest{"Quorvel",
                        w.data + ": File not found.\rNo file or folder has that name (any more).",
                        BoxIcon::Stop}));
        QVERIFY(w.dialogs.fileDialogs.empty());
        QVERIFY(w.dialogs.messages.empty());
        QVERIFY(form->Data() == nullptr);
        QCOMPARE(StatusText(*form, "resStatusBar").toStdString(), kNotLoaded);
        QVERIFY(!Item(*form, "saveAsItem")->isEnabled());

        // A resource file can still be opened and saved; the managers stay barred.
        w.dialogs.files = {w.pig10};
        form->OpenResourceFile();
        QVERIFY(Item(*form, "saveAsItem")->isEnabled());
        // The managers need the program data as well as a resource set. Data() is null in this
        // run, so a loaded file alone doesn't enable them.
        QVERIFY(!Item(*form, "imagesItem")->isEnabled());
        QVERIFY(!Item(*form, "soundsItem")->isEnabled());
    }

    // Without the game's archive beside the file: the notice once for each file, the data file's
    // palette named in the status line. A palette chosen from the File menu is what the Image
    // Manager shows, is named in About, and is the folder's palette at the next start too.
    void theDataFilesPaletteIsToldOnceAFileAndAChosenPaletteIsKept() {
        World w;
        // Before Start(), because the window looks for the game's palette while it loads the file.
        fs::remove(w.dir.File("descent.hog"));
        Palette chosen{};
        chosen.fill(9); // every colour 36, 36, 36
        const std::string chosenFile = w.dir.File("chosen.256");
        // The file is the plain bytes of the palette with nothing in front.
        testing::WriteFile(chosenFile, std::vector<std::uint8_t>(chosen.begin(), chosen.end()));
        {
            auto form = w.Start(w.pig10);
            QCOMPARE(w.dialogs.messages.size(), std::size_t{1});
            QVERIFY(w.dialogs.messages[0].text.starts_with(
                "No palette of the game was found beside " + w.pig10 + "."));
            QCOMPARE(StatusText(*form, "paletteStatusBar"),
                     QStringLiteral("Palette: the data file's, not from the game's files"));
            form->LoadPIG(w.pig10);
            // Loading the same file again adds no message, while pig14 in the same folder brings
            // the count to 2. The notice is counted by file, not by folder.
            QCOMPARE(w.dialogs.messages.size(), std::size_t{1});
            form->LoadPIG(w.pig14);
            QCOMPARE(w.dialogs.messages.size(), std::size_t{2});
            QVERIFY(Item(*form, "choosePaletteItem")->isEnabled());
            QVERIFY(!Item(*form, "forgetPaletteItem")->isEnabled());

            w.dialogs.files = {chosenFile};
            Item(*form, "choosePaletteItem")->trigger();
            QCOMPARE(w.dialogs.fileDialogs.back().title, std::string("Choose the game's palette"));
            // Choosing a palette adds no further notice, so the count stays at 2.
            QCOMPARE(w.dialogs.messages.size(), std::size_t{2});
            QCOMPARE(StatusText(*form, "paletteStatusBar"),
                     QStringLiteral("Palette: chosen (chosen.256)"));
            QVERIFY(Item(*form, "forgetPaletteItem")->isEnabled());

            Item(*form, "imagesItem")->trigger();
            // The two bitmaps have no description of their own: Other.
            Images(*form)->ShowCategory(7);
            // Each palette byte holds 9 and the picture shows 9 x 4 = 36, so this also checks the
            // scaling from the palette's range to that of the screen.
            QCOMPARE(Images(*form)->ShownPicture().toImage().pixel(0, 0), qRgb(36, 36, 36));

            QString aboutPalette;
            // Must be set up before the action is triggered: About is modal, so trigger() doesn't
            // return until the dialog has closed. The function reads the label and then accepts
            // the dialog, which ends the wait.
            WhenModal([&](QWidget* about) {
                aboutPalette = about->findChild<QLabel*>(QStringLiteral("palette"))->text();
                qobject_cast<QDialog*>(about)->accept();
            });
            Item(*form, "aboutItem")->trigger();
            QCOMPARE(aboutPalette.toStdString(), "Palette: the chosen palette, " + chosenFile);
        }
        const IniFile ini = IniFile::Load(w.ini);
        // The two keys share the number 1, which ties the palette file to the folder it was chosen
        // for. This is how a later run finds it.
        QCOMPARE(ini.ReadString("Palettes", "Folder1"), std::optional<std::string>(w.dir.File("")));
        QCOMPARE(ini.ReadString("Palettes", "File1"), std::optional<std::string>(chosenFile));

        auto again = w.Start(w.pig10);
        // The World and its record of messages are shared by both windows, so a count that is
        // still 2 means the second start gave no notice.
        QCOMPARE(w.dialogs.messages.size(), std::size_t{2});
        QCOMPARE(StatusText(*again, "paletteStatusBar"),
                 QStringLiteral("Palette: chosen (chosen.256)"));
        Item(*again, "forgetPaletteItem")->trigger();
        // A new run: the file is told again.
        QCOMPARE(w.dialogs.messages.size(), std::size_t{3});
        QCOMPARE(StatusText(*again, "paletteStatusBar"),
                 QStringLiteral("Palette: the data file's, not from the game's files"));
    }

    void fewColoursGiveTheMessageWithHelp() {
        World w;
        // 4 bits give 16 colours, fewer than the 256 the message speaks of. The check warns and no
        // more: the file is loaded all the same, as the last comparison shows.
        w.depth = 4;
        auto form = w.Start(w.pig10);
        QCOMPARE(w.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(w.dialogs.messages[0],
                 (MessageRequest{"The current display driver supports less than 256 colors.\r"
                                 "Some images may not be imported correctly.",
                                 MsgType::Information,
                                 {MsgButton::OK, MsgButton::Help},
                                 902}));
        QCOMPARE(StatusText(*form, "resStatusBar").toStdString(),
                 "Current resource file: " + w.pig10 + " (version 1.0)");
    }

    void hintsAndTheMeterUseTheBottomLine() {
        World w;
        auto form = w.Start(w.pig10);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Sends the item's hint to the window as hovering over it would, without moving a mouse.
        Item(*form, "openItem")->showStatusText(form->menuBar());
        QCOMPARE(StatusText(*form, "mainStatusBar"),
                 QStringLiteral("Open a Descent resource file"));

        auto* bar = form->findChild<QFrame*>(QStringLiteral("mainMeterBar"));
        auto* meter = form->findChild<QProgressBar*>(QStringLiteral("mainMeter"));
        form->ShowMeter("", 30);
        // The bar stands behind the text: 9 to the left of it and 8 between them. With an empty
        // text that is 9 + 0 + 8 = 17; the next call moves the bar by the width of its text in the
        // window's font.
        QCOMPARE(bar->x(), 9 + 8);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->size(), QSize(250, 15));
        form->ShowMeter("Saving resource file", 30);
        const int textWidth = form->fontMetrics().horizontalAdvance("Saving resource file");
        QCOMPARE(bar->x(), 9 + textWidth + 8);
        QCOMPARE(meter->maximum(), 30);
        // Showing the meter again starts it from 0 with the new maximum.
        QCOMPARE(meter->value(), 0);
        form->SetMeterProgress(20);
        QCOMPARE(meter->value(), 20);
        testing::SaveScreenshot(form.get(), QStringLiteral("main-window-meter"));
        form->HideMeter();
        QVERIFY(!bar->isVisible());
        // Hiding takes away the bar but not the text, so a caller that wants an empty line must
        // clear it itself.
        QCOMPARE(StatusText(*form, "mainStatusBar"), QStringLiteral("Saving resource file"));
    }

    void helpAndAboutOpenAtTheirContexts() {
        World w;
        auto form = w.Start(w.pig10);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // F1 over the workspace: the help of the panel in front; Help, Contents: the main window's.
        QTest::keyClick(form.get(), Qt::Key_F1);
        // The same window is reused as long as it is open: the pointer taken here shows 202 and
        // 100 later without being fetched again.
        auto* help = HelpWindowIfShown();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->ContextShown(), 201);
        Item(*form, "soundsItem")->trigger();
        QTest::keyClick(form.get(), Qt::Key_F1);
        QCOMPARE(help->ContextShown(), 202);
        Item(*form, "contentsItem")->trigger();
        QCOMPARE(help->ContextShown(), 100);
        QVERIFY(help->Browser()->toPlainText().contains("The main window and its menus"));
        help->close();

        // F1 in an open menu: the help of the item under the cursor.
        form->activateWindow();
        // The help window has been in front, so the main window must be active again before a menu
        // is opened over it.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto* file = form->findChild<QMenu*>(QStringLiteral("fileMenu"));
        // popup() returns at once, where exec() would wait for the menu to close and the keys
        // below would not be sent.
        file->popup(form->mapToGlobal(QPoint(0, 20)));
        QVERIFY(file->isVisible());
        file->setActiveAction(Item(*form, "exitItem"));
        // The key goes to the menu, which holds the keyboard while it is open. The expected
        // contexts are those of the menu table: 100 for Exit, 102 for Open.
        QTest::keyClick(file, Qt::Key_F1);
        // Fetched anew, since the earlier help window was closed and the old pointer need not be
        // valid.
        QCOMPARE(HelpWindowIfShown()->ContextShown(), 100);
        file->setActiveAction(Item(*form, "openItem"));
        QTest::keyClick(file, Qt::Key_F1);
        QCOMPARE(HelpWindowIfShown()->ContextShown(), 102);
        file->hide();
        HelpWindowIfShown()->close();

        // A check that fails inside the function below leaves just that function. The flag is set
        // on its last line, so it proves that the function was called and came through to the end.
        bool seen = false;
        WhenModal([&](QWidget* about) {
            QCOMPARE(about->windowTitle(), QStringLiteral("About"));
            about->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(about));
            QTest::keyClick(about, Qt::Key_F1);
            auto* h = HelpWindowIfShown();
            QVERIFY(h && h->isVisible());
            QCOMPARE(h->ContextShown(), 101);
            h->close();
            // Closes About, without which trigger() would keep waiting.
            QTest::keyClick(about, Qt::Key_Escape);
            seen = true;
        });
        Item(*form, "aboutItem")->trigger();
        QVERIFY(seen);
    }

    void screenshotShowsBothLinesUnclipped() {
        World w;
        // Smaller than the screen of the other tests, so that a status line too long for the
        // window would be noticed. With no settings the window takes this whole size.
        w.screen = QSize(760, 420);
        auto form = w.Start(w.pig14);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Item(*form, "saveAsItem")->showStatusText(form->menuBar());
        for (const char* name : {"resStatusBar", "mainStatusBar"}) {
            auto* label = form->findChild<QLabel*>(QString::fromLatin1(name));
            const QMargins m = label->contentsMargins();
            // The text needs its own width plus the left margin of the label; a label narrower
            // than that would cut off its end.
            QVERIFY2(label->width() >=
                         label->fontMetrics().horizontalAdvance(label->text()) + m.left(),
                     name);
            QVERIFY2(label->height() >= label->fontMetrics().height(), name);
        }
        testing::SaveScreenshot(form.get(), QStringLiteral("main-window"));

        // Every menu open in turn, with the hint of its first enabled item in the bottom line.
        for (const char* name : {"fileMenu", "editMenu", "viewMenu", "helpMenu"}) {
            auto* menu = form->findChild<QMenu*>(QString::fromLatin1(name));
            const QRect title = form->menuBar()->actionGeometry(menu->menuAction());
            // Opened under its title, at the lower left corner of its entry in the menu bar, so
            // the picture looks as it does in use.
            menu->popup(form->menuBar()->mapToGlobal(title.bottomLeft()));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            for (QAction* item : menu->actions()) {
                // Each entry has to fill the menu's preferred width less the panel's border on
                // both sides; a narrower one would have its caption or shortcut cut.
                QVERIFY2(menu->actionGeometry(item).width() >=
                             menu->sizeHint().width() -
                                 2 * menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr,
                                                                menu),
                         qPrintable(item->text()));
                // Once an item has been made active, activeAction() is no longer null and the rest
                // are passed over, so one hint is shown per menu.
                if (item->isEnabled() && !item->isSeparator() && !menu->activeAction()) {
                    menu->setActiveAction(item);
                    item->showStatusText(form->menuBar()); // as hovering does
                }
            }
            // The menu is a window of its own and isn't part of what form->grab() draws. It is
            // therefore grabbed apart and painted at its place over the main window.
            QPixmap picture = form->grab();
            QPainter painter(&picture);
            painter.drawPixmap(form->mapFromGlobal(menu->pos()), menu->grab());
            // Painting must be finished before the picture is saved.
            painter.end();
            const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath());
            QDir().mkpath(dir);
            picture.save(dir + "/main-window-" + QString::fromLatin1(name) + ".png");
            // Closed before the next menu opens, so that the following picture shows one menu.
            menu->hide();
        }
    }
};

// Makes the program's main(), with the QApplication that widgets need, and runs the slots above.
// The include after it brings in the meta-object code of a Q_OBJECT class declared in a .cpp file;
// without it the program doesn't link.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
