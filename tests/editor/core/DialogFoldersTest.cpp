// SPDX-License-Identifier: GPL-3.0-or-later
// The last folder of each kind of file dialog, its way through the settings file, and the main
// window's fit into the usable part of the screen.

#include "editor/core/DialogFolders.h"

#include "editor/core/EditorSettings.h"
#include "editor/core/IniFile.h"
#include "editor/core/WindowFit.h"
#include "editor/core/images/BitmapDialogs.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace quorvel;
namespace fs = std::filesystem;

struct GTestFail {
    void operator()(const std::string& text) const { ADD_FAILURE() << text; }
};
using Scripted = quorvel::testing::BasicScriptedDialogs<GTestFail>;

FileDialogRequest Request(DialogFolder folder, const std::string& initialDir = {}) {
    FileDialogRequest r;
    r.title = "a dialog";
    r.initialDir = initialDir;
    r.folder = folder;
    return r;
}

// Save... of a bitmap starts with the type of the last bitmap saved: its filter and the proposed
// name's extension; its Replace... and a cancelled save do not change it.
TEST(FolderRememberingDialogs, ASaveOfSeveralTypesStartsWithTheLastTypeSaved) {
    TTexture door;
    door.EntryName = "door01";
    Scripted inner;
    FolderRememberingDialogs dialogs(inner);
    inner.files = {"/out/door01.PNG", std::nullopt, "/in/any.bmp",
                   "/out/door01.png", "/out/x.bmp", "/out/y.bmp"};
    for (int i = 0; i < 4; ++i) {
        dialogs.RunFileDialog(i == 2 ? ReplaceBitmapDialog() : SaveBitmapDialog(door));
    }
    dialogs.RunFileDialog(SaveBitmapDialog(door));
    dialogs.RunFileDialog(SaveBitmapDialog(door));
    const std::vector<FileDialogRequest>& shown = inner.fileDialogs;
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], SaveBitmapDialog(door)) << "the first save: BMP";
    for (std::size_t i : {std::size_t{1}, std::size_t{3}, std::size_t{4}}) {
        EXPECT_EQ(shown[i].filterIndex, 1u) << i;
        EXPECT_EQ(shown[i].fileName, "door01.png") << i;
    }
    EXPECT_EQ(shown[2].filterIndex, 0u) << "an open dialog keeps its filter";
    EXPECT_EQ(shown[5].filterIndex, 0u) << "a BMP saved: BMP again";
    EXPECT_EQ(shown[5].fileName, "door01.bmp");
}

TEST(FolderRememberingDialogs, EachKindStartsWhereItsLastFileWasChosen) {
    const quorvel::testing::TempDir scratch;
    const fs::path pictures = scratch.Path() / "pictures";
    const fs::path sounds = scratch.Path() / "sounds";
    fs::create_directories(pictures);
    fs::create_directories(sounds);
    Scripted inner;
    FolderRememberingDialogs dialogs(inner);

    // The first time, each kind starts where its request says.
    inner.files = {(pictures / "door.bmp").string(), (sounds / "laser.wav").string()};
    dialogs.RunFileDialog(Request(DialogFolder::BitmapExport));
    dialogs.RunFileDialog(Request(DialogFolder::SoundExport, "/start"));
    ASSERT_EQ(inner.fileDialogs.size(), 2U);
    EXPECT_EQ(inner.fileDialogs[0].initialDir, "");
    EXPECT_EQ(inner.fileDialogs[1].initialDir, "/start");

    // Then in the folder of the kind's last file; another kind and a dialog of no kind are not
    // moved; a cancelled dialog changes nothing.
    inner.files = {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    dialogs.RunFileDialog(Request(DialogFolder::BitmapExport, "/start"));
    dialogs.RunFileDialog(Request(DialogFolder::SoundExport));
    dialogs.RunFileDialog(Request(DialogFolder::BitmapImport, "/start"));
    dialogs.RunFileDialog(Request(DialogFolder::None, "/start"));
    EXPECT_EQ(inner.fileDialogs[2].initialDir, pictures.string());
    EXPECT_EQ(inner.fileDialogs[3].initialDir, sounds.string());
    EXPECT_EQ(inner.fileDialogs[4].initialDir, "/start");
    EXPECT_EQ(inner.fileDialogs[5].initialDir, "/start");
    EXPECT_EQ(dialogs.Folders(), (DialogFolderMap{{DialogFolder::BitmapExport, pictures.string()},
                                                  {DialogFolder::SoundExport, sounds.string()}}));

    // A folder that has gone since gives the request's own start again.
    fs::remove(sounds);
    inner.files = {std::nullopt};
    dialogs.RunFileDialog(Request(DialogFolder::SoundExport, "/start"));
    EXPECT_EQ(inner.fileDialogs[6].initialDir, "/start");

    // Messages go through unchanged.
    dialogs.MessageBox({"t", "x", BoxIcon::Stop});
    EXPECT_EQ(inner.boxes, (std::vector<BoxRequest>{{"t", "x", BoxIcon::Stop}}));
}

TEST(FolderOfChosenFile, AbsoluteParentOrNothingWhenItCannotBeOneSettingsLine) {
    EXPECT_EQ(FolderOfChosenFile("/a/b/c.wav"), "/a/b");
    EXPECT_EQ(FolderOfChosenFile("c.wav"), fs::current_path().string());
    EXPECT_EQ(FolderOfChosenFile("/a/b\nMainPIG=/x/c.wav"), "");
    EXPECT_EQ(FolderOfChosenFile("/a/b\r/c.wav"), "");
    EXPECT_EQ(FolderOfChosenFile("/a/b /c.wav"), "");
    EXPECT_EQ(FolderOfChosenFile(""), "");
}

TEST(SettingsFolders, OnlyTheKindsUsedAreWrittenAndTheyReadBack) {
    const quorvel::testing::TempDir scratch;
    const std::string path = (scratch.Path() / "quorvel.ini").string();
    { std::ofstream(path) << "[Descent Files]\nMainPIG=/g/DESCENT.PIG\n"; }
    EditorSettings s = ReadSettings(path, 640, 480);
    EXPECT_TRUE(s.folders.empty());
    s.folders[DialogFolder::SoundImport] = "/home/me/sounds";
    s.folders[DialogFolder::ResourceFile] = "/games/descent";
    ASSERT_TRUE(WriteSettings(path, s));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    const std::string folders =
        "\n[Folders]\nSoundImport=/home/me/sounds\nResourceFiles=/games/descent\n";
    EXPECT_EQ(text.str().substr(0, 39), "[Descent Files]\nMainPIG=/g/DESCENT.PIG\n");
    ASSERT_GE(text.str().size(), folders.size());
    EXPECT_EQ(text.str().substr(text.str().size() - folders.size()), folders) << text.str();
    EXPECT_EQ(ReadSettings(path, 640, 480).folders, s.folders);
}

TEST(FitFrameInto, KeepsWhatFitsMovesAndShrinksTheRest) {
    struct Case {
        WindowPlace in;
        FrameMargins frame;
        WindowPlace out;
        const char* what;
    };
    // A screen of 1024 x 768 with a 32-pixel panel at its top.
    const ScreenArea area{0, 32, 1024, 736};
    const FrameMargins wm{2, 24, 2, 2};
    const Case cases[] = {
        {{100, 100, 400, 300}, wm, {100, 100, 400, 300}, "a place that fits stays"},
        {{0, 0, 1024, 768}, {}, {0, 32, 1024, 736}, "without a frame: the area itself"},
        {{0, 0, 1024, 768}, wm, {0, 32, 1020, 710}, "the whole screen: shrunk by the frame"},
        {{800, 600, 400, 300}, wm, {620, 442, 400, 300}, "past the right and bottom: moved in"},
        {{-50, 10, 400, 300}, wm, {0, 32, 400, 300}, "before the left and top: moved in"},
        {{1024, 0, 0, 200}, {}, {1024, 32, 0, 200}, "nothing wide at the right edge stays"},
        {{10, 40, 400, 300}, {2, 24, 2, 2}, {10, 40, 400, 300}, "the frame just inside"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitFrameInto(c.in, c.frame, area), c.out) << c.what;
    }
    // A second screen right of the first.
    EXPECT_EQ(FitFrameInto({0, 0, 800, 600}, wm, {1024, 0, 1280, 1024}),
              (WindowPlace{1024, 0, 800, 600}));
}

} // namespace
