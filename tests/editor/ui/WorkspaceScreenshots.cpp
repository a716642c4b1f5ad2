// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshots of the workspace for the guides: the real main window maximised on a 1920 x 1080
// screen under a window manager, on the sample the build makes with the game's archive beside it
// (its palette.256 the data file's colours, so that the pictures show in the colours they were
// drawn in), once with the bitmaps as the list and once as the grid. Skipped (77) without Xvfb or a
// window manager. The pictures land in QUORVEL_SCREENSHOTS.
//
// With `--later-game DIR` it shoots instead the later game's file set that bench/d2demo_shape.py
// writes into DIR: d2demo.pig with its data file and archive beside it, its categories from the
// data file's tables. That set is made by a script outside the build, so it is no test.

#include "editor/core/ProgramData.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/Workspace.h"
#include "editor/ui/images/ImageManager.h"
#include "testkit/HogBuilder.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TempDir.h"
#include "testkit/XSession.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

constexpr int SkipStatus = 77;
constexpr int PatienceMs = 20000;

struct Failure {
    void operator()(const std::string& text) const { std::fprintf(stderr, "%s\n", text.c_str()); }
};

bool Shoot(MainWindow& main, const QString& name) {
    // The window manager has framed and maximised the window, and the panels have drawn.
    QTest::qWait(1500);
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/") + name + QStringLiteral(".png");
    const bool saved = main.screen()->grabWindow(0).save(path);
    std::printf("%s: %s\n", saved ? "saved" : "not saved", qPrintable(path));
    return saved;
}

int Run(int argc, char** argv) {
    const std::string bin = QUORVEL_BIN_DIR;
    TempDir dir;
    const std::string pig = dir.File("DESCENT.PIG");
    std::filesystem::copy_file(bin + "/sample.pig", pig);
    const ProgramData data = ReadProgramData(bin + "/quorvel.dat");
    WriteFile(dir.File("DESCENT.HOG"), GameHog(data.PaletteBytes));

    QApplication app(argc, argv);
    BasicScriptedDialogs<Failure> dialogs;
    MainWindowSetup setup;
    setup.dialogs = &dialogs;
    setup.settingsPath = dir.File("quorvel.ini");
    setup.programDataPath = bin + "/quorvel.dat";
    setup.commandLinePIG = pig;
    auto owned = std::make_unique<MainWindow>(setup);
    MainWindow& main = *owned;
    main.showMaximized();
    if (!QTest::qWaitForWindowExposed(&main, PatienceMs)) {
        std::printf("FAILED: the main window was not shown\n");
        return 1;
    }
    if (!QTest::qWaitFor([&] { return main.isMaximized(); }, PatienceMs)) {
        std::printf("FAILED: the window manager did not maximise the window\n");
        return 1;
    }
    ImageManager* images = main.WorkspaceView()->Images();
    // Every bitmap, chosen in the side panel as a user chooses it.
    auto* tree = main.findChild<QTreeWidget*>(QStringLiteral("categoryTree"));
    tree->setCurrentItem(tree->topLevelItem(0)->child(TextureCategoryAll));
    images->SetFit(true);
    bool ok = Shoot(main, QStringLiteral("workspace-list"));
    images->SetGridView(true);
    ok = Shoot(main, QStringLiteral("workspace-grid")) && ok;
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    ok = Shoot(main, QStringLiteral("workspace-sounds")) && ok;

    // The start page of a next start without a file, the sample among the recent files.
    owned.reset(); // the settings are written as the window goes
    setup.commandLinePIG.clear();
    std::filesystem::remove(pig);
    MainWindow start(setup);
    start.showMaximized();
    ok = QTest::qWaitForWindowExposed(&start, PatienceMs) &&
         Shoot(start, QStringLiteral("workspace-start")) && ok;
    return ok && dialogs.messages.empty() ? 0 : 1;
}

// The window on DIR/d2demo.pig, its first category of bitmaps as the list.
int RunLaterGame(int argc, char** argv, const std::string& setDir) {
    TempDir dir;
    QApplication app(argc, argv);
    BasicScriptedDialogs<Failure> dialogs;
    MainWindowSetup setup;
    setup.dialogs = &dialogs;
    setup.settingsPath = dir.File("quorvel.ini");
    setup.programDataPath = std::string(QUORVEL_BIN_DIR) + "/quorvel.dat";
    setup.commandLinePIG = std::filesystem::absolute(setDir + "/d2demo.pig").string();
    MainWindow main(setup);
    main.showMaximized();
    if (!QTest::qWaitForWindowExposed(&main, PatienceMs) ||
        !QTest::qWaitFor([&] { return main.isMaximized(); }, PatienceMs)) {
        std::printf("FAILED: the main window was not shown maximised\n");
        return 1;
    }
    auto* tree = main.findChild<QTreeWidget*>(QStringLiteral("categoryTree"));
    tree->expandAll();
    // The wall textures: the texture table's bitmaps, with their animations.
    constexpr int WallsItem = 4;
    tree->setCurrentItem(tree->topLevelItem(0)->child(WallsItem));
    main.WorkspaceView()->Images()->SetFit(true);
    // A texture of the set's patterned kind, not one of its noise pictures, which would make the
    // shot a large file of random pixels.
    auto* list =
        main.WorkspaceView()->Images()->findChild<QListWidget*>(QStringLiteral("textureList"));
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().section('\t', 1, 1) == QStringLiteral("64 x 64")) {
            list->setCurrentRow(row);
            break;
        }
    }
    const bool ok = Shoot(main, QStringLiteral("workspace-later-game"));
    for (const MessageRequest& message : dialogs.messages) {
        std::printf("said: %s\n", message.text.c_str());
    }
    return ok && dialogs.messages.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string whyNot;
    const auto session = XSession::Start(true, whyNot, "1920x1080x24");
    if (!session) {
        std::printf("SKIPPED: %s\n", whyNot.c_str());
        return SkipStatus;
    }
    ::setenv("DISPLAY", session->Display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (argc == 3 && std::string(argv[1]) == "--later-game") {
        return RunLaterGame(argc, argv, argv[2]);
    }
    return Run(argc, argv);
}
