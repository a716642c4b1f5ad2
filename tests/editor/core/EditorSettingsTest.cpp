// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/EditorSettings.h"

#include "testkit/TempDir.h"
#include "testkit/Unprivileged.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using quorvel::ClampToScreen;
using quorvel::EditorSettings;
using quorvel::WindowPlace;

// Checks how a stored window place is fitted to the screen, how the settings file is read and
// written, and how the environment picks its path. The file tests share a fixture that gives each
// of them its own folder and path. They write raw text and read it back as EditorSettings, or
// write settings and compare both the text and the values read again. The path test changes the
// environment of the whole process and puts QUORVEL_INI and XDG_CONFIG_HOME back at its end.
TEST(ClampToScreen, FitsTheWindowOntoTheScreenInTheOrderOfTheRules) {
    struct Case {
        WindowPlace in;
        WindowPlace out;
        const char* what;
    };
    // The screen for every row. At left 100 and top 700, a width of 1000 becomes 1024 - 100 = 924
    // and a height of 100 becomes 768 - 700 = 68. As a 16-bit number 40000 is 40000 - 65536 =
    // -25536, and so it becomes 0.
    const int W = 1024;
    const int H = 768;
    const Case cases[] = {
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}, "the whole screen stays"},
        {{2000, 10, 1024, 700}, {0, 10, 1024, 700}, "left beyond W becomes 0"},
        {{2000, 10, 1500, 700}, {0, 10, 1024, 700}, "then the width is cut to W"},
        {{1024, 0, 300, 200}, {1024, 0, 0, 200}, "left = W stays, the width becomes 0"},
        {{-5, -1, 300, 200}, {0, 0, 300, 200}, "negative edges become 0"},
        {{10, 769, 300, 200}, {10, 0, 300, 200}, "top beyond H becomes 0"},
        {{100, 700, 1000, 100}, {100, 700, 924, 68}, "width and height cut to the screen"},
        {{65536 + 50, 0, 100, 100}, {50, 0, 100, 100}, "16-bit coordinates keep their low bits"},
        {{40000, 0, 100, 100}, {0, 0, 100, 100}, "40000 is negative as a 16-bit number"},
        {{1000, 0, 32000, 100}, {1000, 0, 24, 100}, "a huge width is cut, never wrapped"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampToScreen(c.in, W, H), c.out) << c.what;
    }
}

class SettingsFile : public ::testing::Test {
protected:
    // Must come before dir and path, which are initialised from it in the order of declaration.
    const quorvel::testing::TempDir scratch;
    std::filesystem::path dir = scratch.Path();
    std::string path = (dir / "quorvel.ini").string();
    // The unprivileged case must reach into the folder, as into one made with the usual umask.
    void SetUp() override { quorvel::testing::LetEveryoneIn(dir); }

    std::string Contents() const {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
    // The two numbers are the screen size, which becomes the window's size when the file has none.
    const EditorSettings s = quorvel::ReadSettings(path, 1280, 1024);
    EXPECT_EQ(s.place, (WindowPlace{0, 0, 1280, 1024}));
    EXPECT_FALSE(s.maximized);
    EXPECT_TRUE(s.animateOn);
    EXPECT_EQ(s.mainPIG, "");
    EXPECT_EQ(s.mainHOG, "");
}

TEST_F(SettingsFile, AZoomTheImageManagerDoesNotOfferReadsAs1x) {
    for (const char* value : {"0", "5", "-2", "two", ""}) {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // ReadSettings opens the file. Each round replaces the text of the last.
        std::ofstream(path) << "[Misc]\nZoom=" << value << "\n";
        EXPECT_EQ(quorvel::ReadSettings(path, 800, 600).zoom, 1) << value;
    }
    std::ofstream(path) << "[Misc]\nZoom=4\n";
    EXPECT_EQ(quorvel::ReadSettings(path, 800, 600).zoom, 4);
}

TEST_F(SettingsFile, WritesEveryKeyInOrderAndReadsThemBack) {
    EditorSettings s;
    // The negative left edge must come back as written: fitting the place to the screen is not
    // part of reading or writing.
    s.place = {-8, 20, 640, 480};
    s.maximized = true;
    s.animateOn = false;
    s.zoom = 3;
    s.mainPIG = "/home/me/descent/DESCENT.PIG";
    s.mainHOG = "/home/me/descent/DESCENT.HOG";
    // An empty list is still written, as a key without a value, and the sort {2, true} is written
    // as "2 descending".
    s.layout = {{180, 1700}, {900, 800}, {}, "sounds 2", true, true, {2, true}, {}};
    s.recentFiles = {"/b.pig", "/a.pig"};
    ASSERT_TRUE(quorvel::WriteSettings(path, s));
    EXPECT_EQ(Contents(), "[Position]\nMaximized=1\nLeft=-8\nTop=20\nWidth=640\nHeight=480\n\n"
                          "[Misc]\nAnimate=0\nZoom=3\n\n"
                          "[Descent Files]\nMainPIG=/home/me/descent/DESCENT.PIG\n"
                          "MainHOG=/home/me/descent/DESCENT.HOG\n\n"
                          "[Workspace]\nSideSplitter=180,1700\nImageSplitter=900,800\n"
                          "SoundSplitter=\nCategory=sounds 2\nView=grid\nFitPicture=1\n"
                          "BitmapSort=2 descending\nSoundSort=\n\n"
                          "[Recent Files]\nFile1=/b.pig\nFile2=/a.pig\n");
    // A 1 by 1 screen keeps the defaults different from the stored place, so a key that was lost
    // could not pass unnoticed.
    const EditorSettings back = quorvel::ReadSettings(path, 1, 1);
    EXPECT_EQ(back.place, s.place);
    EXPECT_TRUE(back.maximized);
    EXPECT_FALSE(back.animateOn);
    EXPECT_EQ(back.zoom, 3);
    EXPECT_EQ(back.mainPIG, s.mainPIG);
    EXPECT_EQ(back.mainHOG, s.mainHOG);
    EXPECT_EQ(back.layout, s.layout);
    EXPECT_EQ(back.recentFiles, s.recentFiles);
}

// The recent files keep the latest first, once each, at most eight; a splitter's sizes that are
// not a list of pixel counts read as none, and so does a sort that is no column and order.
TEST_F(SettingsFile, RecentFilesAndSplitterSizesReadOnlyWhatTheyCanUse) {
    std::vector<std::string> recent;
    // Ten files are added under nine names. The ninth add pushes out /f0 as the oldest; the tenth
    // brings it back to the front and pushes out /f1, which leaves eight.
    for (int i = 0; i < 10; ++i) {
        quorvel::AddRecentFile(recent, "/f" + std::to_string(i % 9) + ".pig");
    }
    EXPECT_EQ(recent, (std::vector<std::string>{"/f0.pig", "/f8.pig", "/f7.pig", "/f6.pig",
                                                "/f5.pig", "/f4.pig", "/f3.pig", "/f2.pig"}));
    std::ofstream(path) << "[Recent Files]\nFile1=/x.pig\nFile2=\nFile3=/x.pig\nFile4=/y.pig\n"
                           "[Workspace]\nSideSplitter=10,x\nImageSplitter=-4,5\n"
                           "SoundSplitter=300,,2\nView=tiles\nBitmapSort=3 up\nSoundSort=1\n";
    const EditorSettings s = quorvel::ReadSettings(path, 1, 1);
    // The empty File2 does not end the list, and the second /x.pig is dropped, so /y.pig follows
    // directly.
    EXPECT_EQ(s.recentFiles, (std::vector<std::string>{"/x.pig", "/y.pig"}));
    EXPECT_TRUE(s.layout.sideSplitter.empty());
    EXPECT_TRUE(s.layout.imageSplitter.empty());
    EXPECT_TRUE(s.layout.soundSplitter.empty());
    EXPECT_FALSE(s.layout.gridView);
    EXPECT_EQ(s.layout.bitmapSort, quorvel::ListSort{});
    // A column without a direction is accepted and sorts ascending, whereas "3 up" above is
    // dropped as a whole.
    EXPECT_EQ(s.layout.soundSort, (quorvel::ListSort{1, false}));
}

// The chosen palettes are numbered pairs, written anew as a whole: a choice dropped since goes, a
// comment stays, and a path that would not read back as written is not stored.
TEST_F(SettingsFile, ChosenPalettesAreWrittenAsNumberedPairsAndReadBack) {
    std::ofstream(path) << "[Palettes]\n; mine\nFolder1=/old/\nFile1=/old/x.256\nFolder2=/gone/\n"
                           "File2=/gone/DESCENT.HOG\n";
    EditorSettings s = quorvel::ReadSettings(path, 1, 1);
    EXPECT_EQ(s.chosenPalettes, (quorvel::ChosenPaletteMap{{"/gone/", "/gone/DESCENT.HOG"},
                                                           {"/old/", "/old/x.256"}}));
    // The middle path begins with a blank that would be lost on reading, so that pair is left out.
    // The numbers close up over the gap, and /mods/ becomes Folder2.
    s.chosenPalettes = {{"/games/d1/", "/games/d1/DESCENT.HOG"},
                        {"/home/me/", " leading blank.256"},
                        {"/mods/", "/mods/my.256"}};
    ASSERT_TRUE(quorvel::WriteSettings(path, s));
    EXPECT_NE(
        Contents().find("[Palettes]\n; mine\nFolder1=/games/d1/\nFile1=/games/d1/DESCENT.HOG\n"
                        "Folder2=/mods/\nFile2=/mods/my.256\n"),
        std::string::npos)
        << Contents();
    EXPECT_EQ(quorvel::ReadSettings(path, 1, 1).chosenPalettes,
              (quorvel::ChosenPaletteMap{{"/games/d1/", "/games/d1/DESCENT.HOG"},
                                         {"/mods/", "/mods/my.256"}}));
}

// A settings file that is a FIFO or a device would block the editor before its first window (or
// read forever): it is taken as unreadable, and writing the settings leaves it as it is.
TEST_F(SettingsFile, FifoOrDeviceGivesTheDefaultsAndIsNotReplaced) {
    namespace fs = std::filesystem;
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    const std::string deviceLink = (dir / "device.ini").string();
    // /dev/zero never ends, so reading it through this link to the end would never return.
    fs::create_symlink("/dev/zero", deviceLink);
    const auto check = [](const std::string& settings) {
        // A read that waits for a writer ends the test instead of hanging it.
        ::alarm(10);
        const EditorSettings s = quorvel::ReadSettings(settings, 800, 600);
        ::alarm(0);
        EXPECT_EQ(s.place, (WindowPlace{0, 0, 800, 600})) << settings;
        EXPECT_TRUE(s.animateOn) << settings;
        EditorSettings changed;
        changed.animateOn = false;
        EXPECT_FALSE(quorvel::WriteSettings(settings, changed)) << settings;
    };
    check(path);
    {
        // Confined to a block, so the object is gone again before the checks of the folder below.
        const quorvel::testing::Unprivileged unprivileged;
        check(deviceLink);
    }
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_TRUE(fs::is_symlink(deviceLink));
    // The two entries are the FIFO and the link, so any leftover of a refused write would raise
    // the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no temporary file left";
}

TEST(SettingsPath, EnvironmentChoosesTheFile) {
    // A variable that was not set before is removed again, not set to an empty text.
    const auto restore = [](const char* name, const char* old) {
        old ? ::setenv(name, old, 1) : ::unsetenv(name);
    };
    const char* oldIni = std::getenv("QUORVEL_INI");
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // The values are copied because setenv may invalidate what getenv returned. The old pointers
    // serve below only to tell whether the variable was set.
    const std::string savedIni = oldIni ? oldIni : "";
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("QUORVEL_INI", "/tmp/own.ini", 1);
    EXPECT_EQ(quorvel::SettingsPath(), "/tmp/own.ini");
    ::unsetenv("QUORVEL_INI");
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(quorvel::SettingsPath(), "/cfg/quorvel.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    // A relative XDG_CONFIG_HOME is passed over in favour of the folder under HOME. HOME was given
    // a value above if it had none, since a std::string cannot be made from a null pointer.
    EXPECT_EQ(quorvel::SettingsPath(), std::string(std::getenv("HOME")) + "/.config/quorvel.ini");
    restore("QUORVEL_INI", oldIni ? savedIni.c_str() : nullptr);
    restore("XDG_CONFIG_HOME", oldXdg ? savedXdg.c_str() : nullptr);
}

} // namespace
