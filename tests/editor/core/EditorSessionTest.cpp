// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's session flow without a window: which resource file the start-up loads, the
// Open command's refusals and questions, the save's meter and the close query.

#include "editor/core/EditorSession.h"

#include "editor/core/BodyAccess.h"
#include "editor/core/HelpContexts.h"
#include "editor/core/SavePIG.h"
#include "testkit/DsndBuilder.h"
#include "testkit/HamBuilder.h"
#include "testkit/HogBuilder.h"
#include "testkit/ImageFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Runs an EditorSession through start-up, open, save, undo and palette commands, with scripted
// dialogs and a recording window in place of a user interface. A test writes small resource files
// into a temporary folder, queues the answers the dialogs will give, runs a command, and compares
// the recorded messages, boxes, meter calls and status lines with the state of the loaded set. The
// queues must be filled before the command that uses them, and the Files object must outlive each
// Session built on it. Text handed to the functor below becomes a non-fatal test failure, so the
// test runs on.
struct GTestFailure {
    void operator()(const std::string& text) const { ADD_FAILURE() << text; }
};
using ScriptedAnswers = testing::BasicScriptedDialogs<GTestFailure>;

// Records what the session asks the window to show.
class RecordingWindow : public SessionWindow {
public:
    int holdingsShown = 0;
    // Goes up on entering RunBusy and down on leaving it, so a value above zero means work is
    // running. Counting instead of a flag keeps nested calls right.
    int busyDepth = 0;
    std::vector<std::string> meter; // "show <text> <max>", "hide"; progress is not recorded
    // Tells about the latest ShowMeter call only, because each call overwrites it.
    bool meterShownWhileBusy = false;
    std::vector<std::string> statuses;

    void ShowHoldings() override { ++holdingsShown; }
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void RunBusy(const std::function<void()>& work) override {
        ++busyDepth;
        // The depth is lowered in a destructor so that it falls even when the work throws. A plain
        // decrement after the call would be skipped then, and the window would seem busy for the
        // rest of the test.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{busyDepth};
        work();
    }
    void ShowMeter(const std::string& text, std::int32_t max) override {
        meter.push_back("show " + text + " " + std::to_string(max));
        // The depth has to be read here, during the call: by the time a test can look, the work is
        // over and the depth is back at zero.
        meterShownWhileBusy = busyDepth > 0;
    }
    void SetMeterProgress(std::int32_t) override {}
    void HideMeter() override { meter.push_back("hide"); }
};

// One 4 by 2 bitmap with 8 bytes of body and one sound of 30 bytes. The two variants have the same
// entries and differ only in the 10000 leading bytes; the tests expect the file with them to read
// as version 1.4 and the one without as version 1.0.
std::vector<std::uint8_t> SmallPig(bool version14) {
    testing::PigBuilder b;
    if (version14) {
        b.leading = std::vector<std::uint8_t>(10000, 0x11);
    }
    b.bitmaps = {testing::Bitmap("door01", 4, 2, testing::PatternBody(8, 1))};
    b.sounds = {testing::Sound("laser", testing::PatternBody(30, 3))};
    return b.Build();
}

// The tail that follows "File not found" in the error box. A "\r" separates lines in the texts of
// messages and boxes.
const std::string NoSuchFileMeaning = ".\rNo file or folder has that name (any more).";
const std::string ChangedOnOpen = "Resources have changed.\rSave current resource file?";
const std::string ChangedOnClose = "Resources have changed.\rSave resource file before closing?";
const std::vector<MsgButton> YesNoCancel{MsgButton::Yes, MsgButton::No, MsgButton::Cancel};

// The data file, two PIG files and a file that is none, in a folder of their own with the game's
// archive.
struct Files {
    // Must stay the first member: members are initialised in the order of declaration, and the
    // paths below are made by calling File on it.
    TempDir dir;
    std::string data = dir.File("quorvel.dat");
    std::string pig10 = dir.File("old.pig");
    std::string pig14 = dir.File("DESCENT.PIG");
    std::string notPig = dir.File("notes.txt");

    Files() {
        // One sound description and one bitmap description, both filed under '?', are enough for
        // the session to have its tables.
        WriteFile(data, EncodeProgramData({DescriptionRecord::Make("", '?', "Unknown sound")},
                                          {DescriptionRecord::Make("", '?', "Unknown bitmap")},
                                          Palette{}));
        WriteFile(pig10, SmallPig(false));
        WriteFile(pig14, SmallPig(true));
        WriteFile(notPig, std::vector<std::uint8_t>(10, 'x'));
        // With this archive beside the PIG files, the start-up tests can expect no message about
        // the palette. SessionPalette removes it to get that message.
        WriteFile(dir.File("descent.hog"), testing::GameHog(Palette{}));
    }
};

// One session over the files, with its scripted dialogs and its window.
struct Session {
    // A reference, not a copy: several sessions can run over the same folder, and what one saves
    // the next one finds.
    const Files& files;
    ScriptedAnswers dialogs;
    RecordingWindow window;
    // Declared after the dialogs and the window, so both exist when they are handed to the session
    // and both outlive it.
    EditorSession session{dialogs, window};

    // The last file reaches the session through the settings, as it would from a settings file.
    // They must be applied before StartUp, which falls back to that path when the command line
    // gives nothing it can load.
    explicit Session(const Files& f, const std::string& lastFile = {}) : files(f) {
        EditorSettings settings;
        settings.mainPIG = lastFile;
        session.ApplySettings(settings);
    }

    // A depth of 24 is enough to avoid the message about too few colours, so the other tests need
    // not expect it.
    void StartUp(const std::string& commandLine = {}, int depth = 24) {
        session.StartUp({files.data, commandLine, depth});
    }

    // Loaded from old.pig with one replacement pending, as the managers leave it.
    void StartChanged() {
        // Loads old.pig from disk again, also when the session already holds a set, so a second
        // call starts from the file's present content.
        StartUp(files.pig10);
        TTexture& t = session.Resources().TextureList.at(0);
        // The replacement keeps the texture's size, 4 * 2 = 8 bytes. The value 0x42 makes it easy
        // to tell from the pattern body when a test reads the saved file back.
        t.ReplacementData = std::vector<std::uint8_t>(t.Width * t.Height, 0x42);
        // Set by hand, because the line above writes the replacement directly and not through the
        // session's history.
        session.Resources().ResourcesChanged = true;
    }

    // Drops type, buttons and help context, for tests that compare the wording alone.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : dialogs.messages) {
            texts.push_back(m.text);
        }
        return texts;
    }
};

TEST(SessionStartUp, TriesTheCommandLineThenTheLastFileThenShowsTheStartPage) {
    const Files f;
    const std::string refused = f.notPig + " is not a Descent PIG file";
    struct Case {
        const char* what;
        std::string commandLine;
        std::string lastFile;
        std::string loaded; // empty: nothing loaded
        std::vector<std::string> messages;
    };
    // Without a file the window's start page offers Open and the recent files: no dialog and no
    // message at start.
    const Case cases[] = {
        {"the command line first", f.pig10, f.pig14, f.pig10, {}},
        {"then the last file", "", f.pig14, f.pig14, {}},
        {"a refused command line is said", f.notPig, f.pig14, f.pig14, {refused}},
        {"a gone last file: the start page", f.notPig, f.dir.File("gone.pig"), "", {refused}},
        {"nothing to load: the start page", "", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each row, so that no message or loaded set carries over from the row
        // before.
        Session s(f, c.lastFile);
        s.StartUp(c.commandLine);
        EXPECT_TRUE(s.dialogs.fileDialogs.empty());
        // The row with gone.pig shows where silence is wanted: notes.txt on the command line is
        // refused with one message, while the missing last file adds none, so exactly one text is
        // expected.
        EXPECT_EQ(s.MessageTexts(), c.messages);
        for (const MessageRequest& m : s.dialogs.messages) {
            EXPECT_EQ(m.type, MsgType::Error);
        }
        EXPECT_TRUE(s.dialogs.boxes.empty());
        EXPECT_EQ(s.session.ResourceSetLoaded(), !c.loaded.empty());
        // The version in brackets tells which file was really loaded: DESCENT.PIG is the only one
        // here that was built with the leading bytes, so it alone is shown as 1.4.
        EXPECT_EQ(s.session.ResourceFileText(),
                  c.loaded.empty() ? "Current resource file: (not loaded)"
                                   : "Current resource file: " + c.loaded + " (" +
                                         (c.loaded == f.pig14 ? "version 1.4)" : "version 1.0)"));
        // Only a lower bound is checked, which leaves open how often the window is refreshed while
        // start-up goes from one candidate to the next.
        EXPECT_GE(s.window.holdingsShown, 1) << "the window shows the outcome";
        EXPECT_TRUE(s.session.Holdings().programData);
        // The managers look the descriptions up through the one index built with the tables.
        ASSERT_NE(s.session.Descriptions(), nullptr);
        // Compares addresses, not contents: the index has to refer to the session's own tables,
        // and an equal copy would not pass.
        EXPECT_EQ(&s.session.Descriptions()->Data(), s.session.Data());
    }
}

TEST(SessionStartUp, AMissingDataFileEndsItWithTheErrorBox) {
    const Files f;
    std::filesystem::remove(f.data);
    // The last file exists and could be loaded. That it stays unloaded below shows that the
    // missing data file ends start-up before any resource file is tried.
    Session s(f, f.pig10);
    s.StartUp();
    // Failures of this kind come as a box with the stop icon, which the scripted dialogs record
    // apart from the messages. Both lists have to be checked to show that nothing else was said.
    EXPECT_EQ(s.dialogs.boxes,
              (std::vector<BoxRequest>{
                  {"Quorvel", f.data + ": File not found" + NoSuchFileMeaning, BoxIcon::Stop}}));
    EXPECT_TRUE(s.dialogs.messages.empty());
    EXPECT_TRUE(s.dialogs.fileDialogs.empty());
    EXPECT_EQ(s.session.Data(), nullptr);
    EXPECT_EQ(s.session.Descriptions(), nullptr);
    EXPECT_FALSE(s.session.ResourceSetLoaded());
    EXPECT_EQ(s.window.holdingsShown, 1);

    // A resource file still opens; the managers stay barred.
    s.dialogs.files = {f.pig10};
    s.session.OpenResourceFile();
    // The set is loaded, so Save As is offered, but the image and sound managers also need the
    // program data, which this session never got.
    const ResourceCommandStates states = CommandStatesFor(s.session.Holdings());
    EXPECT_TRUE(states.saveAs);
    EXPECT_FALSE(states.images || states.sounds);
}

TEST(SessionStartUp, FewColoursAreSaidFirstWithHelp) {
    const Files f;
    Session s(f);
    // Four bits give 2^4 = 16 colours, below the 256 that the message names.
    s.StartUp(f.pig10, 4);
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    // The whole request is compared, including the Help button and its context 902, since a Help
    // button without the right context would open the wrong page.
    EXPECT_EQ(s.dialogs.messages[0],
              (MessageRequest{"The current display driver supports less than 256 colors.\r"
                              "Some images may not be imported correctly.",
                              MsgType::Information,
                              {MsgButton::OK, MsgButton::Help},
                              902}));
    // The message only informs: the file from the command line is loaded all the same.
    EXPECT_TRUE(s.session.ResourceSetLoaded());
}

TEST(SessionOpen, RefusesWhatIsNoPigFileAndKeepsTheSet) {
    const Files f;
    Session s(f);
    s.StartUp(f.pig10);
    const std::string later = f.dir.File("descent2.pig");
    // The signature is followed by the version as a 32-bit number with the low byte first, so 3,
    // 0, 0, 0 reads as version 3, one above what the session accepts.
    std::vector<std::uint8_t> bytes{'P', 'P', 'I', 'G', 3, 0, 0, 0};
    bytes.resize(4096, 0);
    WriteFile(later, bytes);
    // One answer for each of the three Open commands. The last stands for a cancelled dialog and
    // must add no message, which is why only two are expected below.
    s.dialogs.files = {f.notPig, later, std::nullopt};
    for (int i = 0; i < 3; ++i) {
        s.session.OpenResourceFile();
    }
    EXPECT_EQ(s.dialogs.messages,
              (std::vector<MessageRequest>{
                  {f.notPig + " is not a Descent PIG file", MsgType::Error, {MsgButton::OK}, 0},
                  {later + " is a Descent 2 resource file of version 3, which this version "
                           "does not read (it reads version 2)",
                   MsgType::Error,
                   {MsgButton::OK},
                   0}}));
    // After two refusals and one cancel, the set from start-up is still the loaded one.
    EXPECT_EQ(s.session.Resources().MainPIG, f.pig10);
}

TEST(SessionOpen, EntriesThatShareABodyAreNamedOnceLoaded) {
    const Files f;
    testing::PigBuilder b;
    b.bitmaps = {testing::Bitmap("door01", 4, 2, testing::PatternBody(8, 1)),
                 testing::Bitmap("door02", 4, 2, {})};
    // door02 was given no bytes of its own. Offset 0 points it at the body of door01, so both
    // entries describe the same 8 bytes.
    b.bitmaps[1].offset = 0;
    const std::string shared = f.dir.File("shared.pig");
    WriteFile(shared, b.Build());
    Session s(f);
    s.StartUp(shared);
    EXPECT_TRUE(s.session.ResourceSetLoaded());
    // The list is compared as a whole, so the test also fails if the pair is reported twice or a
    // second message follows.
    EXPECT_EQ(s.dialogs.messages,
              (std::vector<MessageRequest>{
                  {"Entries of " + shared +
                       " share bodies in the file:\r"
                       "Bitmap door01 and Bitmap door02 share one body\r"
                       "A save writes a body that entries share whole once; an export writes it "
                       "for each entry.",
                   MsgType::Warning,
                   {MsgButton::OK},
                   0}}));
}

// A file whose bodies run past its end loads, says so once with the entries it cannot read, and
// later steps on those entries say nothing more: nothing else reads them.
TEST(SessionOpen, AFileWithBodiesPastItsEndIsSaidDamagedOnceLoaded) {
    const Files f;
    testing::PigBuilder b;
    b.bitmaps = {testing::Bitmap("door01", 4, 2, testing::PatternBody(8, 1)),
                 testing::Bitmap("door02", 4, 2, testing::PatternBody(8, 2))};
    std::vector<std::uint8_t> bytes = b.Build();
    // The bodies are 8 bytes each and door02 comes last. Cutting 4 bytes leaves it half its body
    // while door01 stays whole, so exactly one entry is damaged.
    bytes.resize(bytes.size() - 4);
    const std::string cut = f.dir.File("cut.pig");
    WriteFile(cut, bytes);
    Session s(f);
    s.StartUp(cut);
    EXPECT_TRUE(s.session.ResourceSetLoaded());
    EXPECT_EQ(
        s.dialogs.messages,
        (std::vector<MessageRequest>{
            {cut + " is damaged: 1 entry cannot be read.\rIts body runs past the end of the file:\r"
                   "Bitmap door02\r"
                   "Their rows are marked \"damaged\": they cannot be shown, played or "
                   "exported,\rand a save needs each of them replaced first.",
             MsgType::Warning,
             {MsgButton::OK},
             0}}));
    // Damage to single entries is a warning among the messages. A box would mean that the file as
    // a whole was refused.
    EXPECT_TRUE(s.dialogs.boxes.empty());
    EXPECT_EQ(s.session.Resources().TextureList[1].Damage, BodyDamage::PastEnd);
}

TEST(SessionOpen, AFileShorterThanItsDirectoryIsSaidDamagedAndKeepsTheSet) {
    const Files f;
    Session s(f);
    s.StartUp(f.pig10);
    const std::string cut = f.dir.File("cut.pig");
    auto bytes = SmallPig(false);
    // Thirty bytes end within the directory, so no entry can be relied on and the file is refused.
    // In the test above the directory was whole and only a body was cut, which is why that file
    // still loaded.
    bytes.resize(30);
    WriteFile(cut, bytes);
    s.dialogs.files = {cut};
    s.session.OpenResourceFile();
    EXPECT_EQ(s.dialogs.boxes,
              (std::vector<BoxRequest>{
                  {"Quorvel", cut + " is damaged: it ends inside its directory.", BoxIcon::Stop}}));
    EXPECT_EQ(s.session.Resources().MainPIG, f.pig10);
    EXPECT_EQ(s.window.busyDepth, 0) << "the busy cursor is gone";
}

// The pending replacements when another file is opened or the editor closes: the question, then
// what each answer does. "Yes" runs the save dialog; its answer decides.
TEST(SessionPendingChanges, EachAnswerOfOpenAndClose) {
    const Files f;
    struct Case {
        const char* what;
        MsgButton answer;
        // What the save dialog answers. An empty list means that the dialog must not appear at
        // all; std::nullopt means that it appears and is cancelled.
        std::vector<std::optional<std::string>> saveDialog;
        bool goesOn; // the other file is loaded, or the editor may close
    };
    const Case cases[] = {
        {"Cancel keeps the set", MsgButton::Cancel, {}, false},
        {"Yes and the save cancelled keeps the set", MsgButton::Yes, {std::nullopt}, false},
        {"Yes and a save that went through", MsgButton::Yes, {f.dir.File("saved.pig")}, true},
        {"No drops the replacements", MsgButton::No, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool closing : {false, true}) {
            SCOPED_TRACE(closing ? "closing" : "opening");
            // All eight rounds share one folder. A saved.pig left by an earlier round would
            // falsify the check for its existence at the end of this one.
            std::filesystem::remove(f.dir.File("saved.pig"));
            Session s(f);
            s.StartChanged();
            s.dialogs.answers = {c.answer};
            bool goesOn = false;
            if (closing) {
                // Closing shows at most the save dialog, so its answers are the whole queue.
                s.dialogs.files.assign(c.saveDialog.begin(), c.saveDialog.end());
                goesOn = s.session.MayClose();
            } else {
                // The queue follows the order of the dialogs: Open asks for the file first, then
                // comes the question, and only a Yes leads on to the save dialog.
                s.dialogs.files = {f.pig14};
                s.dialogs.files.insert(s.dialogs.files.end(), c.saveDialog.begin(),
                                       c.saveDialog.end());
                s.session.OpenResourceFile();
                goesOn = s.session.Resources().MainPIG == f.pig14;
                // A newly loaded file has no changes, and a set that was kept still has its own,
                // so the flag must be the opposite of goesOn.
                EXPECT_EQ(s.session.Resources().ResourcesChanged, !goesOn);
            }
            EXPECT_EQ(goesOn, c.goesOn);
            ASSERT_FALSE(s.dialogs.messages.empty());
            // Close and open ask in different words but offer the same three buttons. The last
            // message is taken, so the question must also be the final thing said.
            EXPECT_EQ(s.dialogs.messages.back(),
                      (MessageRequest{closing ? ChangedOnClose : ChangedOnOpen,
                                      MsgType::Confirmation, YesNoCancel, 0}));
            // Only a Yes followed by a chosen path may write the file. No goes on as well, but
            // must leave nothing on disk.
            EXPECT_EQ(std::filesystem::exists(f.dir.File("saved.pig")),
                      c.answer == MsgButton::Yes && c.goesOn);
            EXPECT_TRUE(s.dialogs.files.empty()) << "every dialog scripted was shown";
        }
    }
}

// The changes saved over the very file chosen to open: what is loaded is the file just saved, not
// the one the Open command found before its question.
TEST(SessionPendingChanges, ASaveOverTheFileToOpenLoadsWhatWasSaved) {
    const Files f;
    Session s(f);
    s.StartChanged();
    s.dialogs.answers = {MsgButton::Yes};
    // The first answer is for Open, the second for the save dialog, and both name DESCENT.PIG. The
    // changed set from old.pig is therefore written over the file that is about to be loaded.
    s.dialogs.files = {f.pig14, f.pig14};
    s.session.OpenResourceFile();

    const ResourceSet& set = s.session.Resources();
    EXPECT_EQ(set.MainPIG, f.pig14);
    EXPECT_FALSE(set.ResourcesChanged);
    EXPECT_EQ(set.ResVersion, 1.0) << "the version 1.4 file opened first is gone";
    // Eight bytes of 0x42 are the pending replacement. Reading them through the set's own file and
    // data start shows that the offsets in use belong to the new file, not to the one it replaced.
    EXPECT_EQ(TextureBody(set.PigFile(), set.DataAreaStart, set.TextureList.at(0)),
              std::vector<std::uint8_t>(8, 0x42));
}

TEST(SessionPendingChanges, NothingChangedMeansNoQuestion) {
    const Files f;
    Session s(f);
    s.StartUp(f.pig10);
    EXPECT_TRUE(s.session.MayClose());
    // MayClose only answers and leaves the set loaded, so the same session can go on to open
    // another file.
    s.dialogs.files = {f.pig14};
    s.session.OpenResourceFile();
    EXPECT_EQ(s.session.Resources().MainPIG, f.pig14);
    EXPECT_TRUE(s.dialogs.messages.empty());
}

TEST(SessionSave, PresetsTheDialogAndShowsTheMeterWhileBusy) {
    const Files f;
    Session s(f);
    s.StartChanged();
    const std::string saved = f.dir.File("new.pig");
    s.dialogs.files = {saved};
    // Start-up has already refreshed the window, so the count is taken here and compared
    // afterwards.
    const int shownBefore = s.window.holdingsShown;
    s.session.SaveResourceFileAs();
    ASSERT_EQ(s.dialogs.fileDialogs.size(), 1u);
    const FileDialogRequest& dlg = s.dialogs.fileDialogs[0];
    EXPECT_EQ(dlg.kind, FileDialogKind::Save);
    EXPECT_EQ(dlg.title, "Save Descent resource file");
    // The dialog starts in the folder of the loaded file, with a slash at the end, and proposes
    // that file's own name.
    EXPECT_EQ(dlg.initialDir, f.dir.Path().string() + "/");
    EXPECT_EQ(dlg.fileName, "old.pig");
    EXPECT_TRUE(dlg.overwritePrompt && dlg.pathMustExist);
    // The maximum of 2 matches the one bitmap and one sound in old.pig. The "hide" after it shows
    // that the meter does not stay up once the save is done.
    EXPECT_EQ(s.window.meter, (std::vector<std::string>{"show Saving resource file 2", "hide"}));
    EXPECT_TRUE(s.window.meterShownWhileBusy);
    EXPECT_GT(s.window.holdingsShown, shownBefore) << "the line names the new file";
    EXPECT_EQ(s.session.Resources().MainPIG, saved);
    EXPECT_FALSE(s.session.Resources().ResourcesChanged);
    EXPECT_EQ(s.window.statuses, std::vector<std::string>{"Saved " + saved});
    // The saved file goes to the front and the file loaded before it moves to second place.
    EXPECT_EQ(s.session.RecentFiles(), (std::vector<std::string>{saved, f.pig10}));
}

// Save writes over the loaded file what Save As writes elsewhere, byte for byte, without a
// dialog; the set then reads from the saved file.
TEST(SessionSave, SaveOverTheLoadedFileIsByteIdenticalToSaveAs) {
    const Files f;
    Session s(f);
    s.StartChanged();
    const std::string other = f.dir.File("other.pig");
    s.dialogs.files = {other};
    s.session.SaveResourceFileAs();
    // Save As left other.pig loaded and old.pig untouched on disk. Loading old.pig again with the
    // same replacement gives both saves the same starting point, without which the byte comparison
    // would mean nothing.
    s.StartChanged();
    s.session.SaveResourceFile();
    // The count covers both saves, so a dialog shown by the plain save would make it two.
    EXPECT_EQ(s.dialogs.fileDialogs.size(), 1u) << "only Save As asked";
    EXPECT_EQ(testing::ReadFile(f.pig10), testing::ReadFile(other));
    EXPECT_FALSE(s.session.Resources().ResourcesChanged);
    EXPECT_EQ(s.window.statuses.back(), "Saved " + f.pig10);
    EXPECT_EQ(TextureBody(s.session.Resources().PigFile(), s.session.Resources().DataAreaStart,
                          s.session.Resources().TextureList.at(0)),
              std::vector<std::uint8_t>(8, 0x42));
}

TEST(SessionSave, AFailedSaveHidesTheMeterAndChangesNothing) {
    const Files f;
    Session s(f);
    s.StartChanged();
    // The parent folder does not exist, so the file cannot be created and the save fails after the
    // dialog was answered.
    s.dialogs.files = {f.dir.File("no-such-folder/new.pig")};
    s.session.SaveResourceFileAs();
    EXPECT_EQ(s.dialogs.boxes.size(), 1u);
    // The meter has to go on the failing path too, or it would stay in the window.
    EXPECT_EQ(s.window.meter.back(), "hide");
    EXPECT_EQ(s.window.busyDepth, 0);
    EXPECT_EQ(s.session.Resources().MainPIG, f.pig10);
    // The replacement is still pending, so a later open or close will ask about it again.
    EXPECT_TRUE(s.session.Resources().ResourcesChanged);
    EXPECT_EQ(s.window.statuses,
              std::vector<std::string>{"Not saved: " + f.dir.File("no-such-folder/new.pig")});
}

TEST(SessionSave, WithoutAResourceSetNothingHappens) {
    const Files f;
    Session s(f);
    // Without a command line or a last file no resource set is loaded, although the program data
    // is.
    s.StartUp();
    s.session.SaveResourceFileAs();
    s.session.SaveResourceFile();
    EXPECT_TRUE(s.dialogs.fileDialogs.empty());
    EXPECT_TRUE(s.window.meter.empty());
    // Not even a "Not saved" line is expected: without a set the commands end before they try
    // anything.
    EXPECT_TRUE(s.window.statuses.empty());
}

// Replacements made through the session's history, as the managers make them.
TEST(SessionUndo, TheQuestionCountsOnlyWhatIsStillReplacedAndTheStepsEndWithTheFile) {
    const Files f;
    Session s(f);
    s.StartUp(f.pig10);
    // This reference is used again after another file has been opened, so the test relies on the
    // session loading into the same ResourceSet object.
    ResourceSet& set = s.session.Resources();
    EXPECT_EQ(s.session.UndoItemText(), "&Undo");
    EXPECT_FALSE(CommandStatesFor(s.session.Holdings()).undo);

    // The new picture is 3 by 3, filled with colour 7, while the original is 4 by 2, so a
    // replacement may change the size.
    s.session.History().ReplaceTexture(set, 0,
                                       testing::MakeDib(3, 3, [](auto, auto) { return 7; }));
    s.session.History().ReplaceSound(set, 0, testing::PatternBody(40, 1));
    EXPECT_EQ(s.session.UndoItemText(), "&Undo replace sound laser");
    EXPECT_TRUE(CommandStatesFor(s.session.Holdings()).undo);
    const int shown = s.window.holdingsShown;
    // Steps are undone from the latest back: the sound was replaced last, so its index comes back
    // first, and the bitmap becomes the next step to undo.
    EXPECT_EQ(s.session.Undo().sounds, std::vector<std::size_t>{0});
    EXPECT_GT(s.window.holdingsShown, shown) << "the menu item follows";
    EXPECT_EQ(s.session.UndoItemText(), "&Undo replace bitmap door01");
    // The bitmap is put back by a revert instead of an undo. After that nothing is replaced,
    // although steps were taken.
    ASSERT_TRUE(s.session.History().RevertTextures(set, {0}));
    // No answer is queued. The question must depend on what is still replaced, not on whether any
    // step was ever made.
    EXPECT_TRUE(s.session.MayClose());
    s.dialogs.files = {f.pig14};
    s.session.OpenResourceFile();
    EXPECT_EQ(set.MainPIG, f.pig14);
    EXPECT_TRUE(s.dialogs.messages.empty()) << "nothing is replaced any more";
    EXPECT_FALSE(s.session.History().CanUndo()) << "another file: the steps are gone";

    // A failed save keeps the steps; one that went through ends them.
    s.session.History().ReplaceSound(set, 0, testing::PatternBody(40, 1));
    s.dialogs.files = {f.dir.File("no-such-folder/new.pig")};
    s.session.SaveResourceFileAs();
    EXPECT_TRUE(s.session.History().CanRevertSound(set, 0));
    s.dialogs.files = {f.dir.File("new.pig")};
    s.session.SaveResourceFileAs();
    EXPECT_FALSE(s.session.History().CanUndo());
    EXPECT_FALSE(s.session.History().CanRevertSound(set, 0));
    EXPECT_EQ(s.session.UndoItemText(), "&Undo");
}

// The palette of each file loaded: without the game's archive the data file's, told once a file;
// a chosen file is used and remembered for the folder, and forgetting it looks beside the file
// again.
TEST(SessionPalette, TheDataFilesPaletteIsToldOnceAFileAndAChoiceIsKeptPerFolder) {
    const Files f;
    // Without the archive the session has to fall back on the data file's palette, which is the
    // case that gets the notice.
    std::filesystem::remove(f.dir.File("descent.hog"));
    Session s(f);
    s.StartUp(f.pig10);
    ASSERT_NE(s.session.CurrentPalette(), nullptr);
    EXPECT_EQ(s.session.CurrentPalette()->Source,
              (PaletteSource{PaletteOrigin::DataFile, f.data, false}));
    EXPECT_EQ(s.session.PaletteText(), "Palette: the data file's, not from the game's files");
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    // A copy, because the commands below add messages, and a reference into the vector could then
    // be left dangling.
    const MessageRequest notice = s.dialogs.messages[0];
    EXPECT_EQ(notice.text,
              "No palette of the game was found beside " + f.pig10 +
                  ".\rThe colours are the data file's palette, which are the game's only when "
                  "the\rdata file was built from the game's HOG archive (quorvel-mkdat --hog).\r"
                  "To see the game's colours, keep the resource file beside the game's "
                  "DESCENT.HOG,\ror choose that archive or a palette file with File, Choose "
                  "palette...");
    EXPECT_EQ(notice.type, MsgType::Information);
    EXPECT_EQ(notice.buttons, (std::vector<MsgButton>{MsgButton::OK, MsgButton::Help}));
    EXPECT_EQ(notice.helpContext, HelpResourceFile);

    // Loading the same path again adds no notice, while the other file, which is new to this
    // session, gets its own.
    s.session.LoadPIG(f.pig10);
    EXPECT_EQ(s.dialogs.messages.size(), 1u) << "once for each file";
    s.session.LoadPIG(f.pig14);
    ASSERT_EQ(s.dialogs.messages.size(), 2u);
    EXPECT_TRUE(s.dialogs.messages[1].text.starts_with("No palette of the game was found beside " +
                                                       f.pig14 + ".\r"));

    // A file that gives no palette is refused and changes nothing.
    EXPECT_FALSE(CommandStatesFor(s.session.Holdings()).forgetPalette);
    s.dialogs.files = {f.notPig};
    s.session.ChoosePalette();
    ASSERT_EQ(s.dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(s.dialogs.fileDialogs[0], ChoosePaletteDialog(s.session.Resources()));
    // File with an empty name gives the folder with its closing slash, the same form that serves
    // as the key for the folder's chosen palette further down.
    EXPECT_EQ(s.dialogs.fileDialogs[0].initialDir, f.dir.File(""));
    // notes.txt was written with ten bytes, far short of the 768 that a palette needs.
    EXPECT_EQ(s.dialogs.messages.back().text,
              f.notPig + ": a palette needs 768 bytes, this one has 10\rThe colours stay as they "
                         "were.");
    EXPECT_EQ(s.dialogs.messages.back().type, MsgType::Error);
    EXPECT_EQ(s.session.ChosenPalette(), "");

    // A good one is the palette from now on, for every file of the folder.
    Palette chosen{};
    chosen.fill(9);
    const std::string chosenFile = f.dir.File("chosen.256");
    // Written from the elements of a Palette, so the file has exactly the length that the check
    // above asks for.
    WriteFile(chosenFile, std::vector<std::uint8_t>(chosen.begin(), chosen.end()));
    s.dialogs.files = {chosenFile};
    // Taken after the refusal, so that the good choice, and later the forgetting, can be shown to
    // add no message.
    const std::size_t told = s.dialogs.messages.size();
    const int shown = s.window.holdingsShown;
    s.session.ChoosePalette();
    EXPECT_EQ(s.dialogs.messages.size(), told);
    EXPECT_GT(s.window.holdingsShown, shown) << "the status line follows";
    EXPECT_EQ(s.session.CurrentPalette()->Bytes, chosen);
    EXPECT_EQ(s.session.PaletteText(), "Palette: chosen (chosen.256)");
    EXPECT_TRUE(CommandStatesFor(s.session.Holdings()).forgetPalette);
    s.session.LoadPIG(f.pig10);
    EXPECT_EQ(s.session.CurrentPalette()->Source.Origin, PaletteOrigin::Chosen);
    EditorSettings settings;
    s.session.StoreSettings(settings);
    // The map goes from the folder to the chosen file. One entry therefore serves both PIG files,
    // although the choice was made with only one of them loaded.
    EXPECT_EQ(settings.chosenPalettes, (ChosenPaletteMap{{f.dir.File(""), chosenFile}}));

    // The next start takes it from the settings; a file elsewhere does not.
    Session next(f);
    next.session.ApplySettings(settings);
    next.StartUp(f.pig14);
    EXPECT_EQ(next.session.CurrentPalette()->Bytes, chosen);
    EXPECT_TRUE(next.dialogs.messages.empty());
    const TempDir elsewhere;
    const std::string other = elsewhere.File("other.pig");
    WriteFile(other, SmallPig(false));
    next.session.LoadPIG(other);
    // This folder has neither a chosen palette nor an archive, so the choice made for the other
    // folder must not reach it.
    EXPECT_EQ(next.session.CurrentPalette()->Source.Origin, PaletteOrigin::DataFile);

    // Forgotten, the folder's files look beside themselves again: the file was told already.
    s.session.ForgetChosenPalette();
    EXPECT_EQ(s.session.CurrentPalette()->Source.Origin, PaletteOrigin::DataFile);
    // old.pig is the loaded file, and its notice was given at start-up, so going back to the data
    // file's palette is not announced a second time.
    EXPECT_EQ(s.dialogs.messages.size(), told);
    EXPECT_EQ(s.session.ChosenPalette(), "");
}

// A chosen file gone since is said with its name and the game's archive beside is used.
TEST(SessionPalette, AChosenFileGoneIsSaidAndTheGamesArchiveUsed) {
    const Files f;
    EditorSettings settings;
    // This file is never written, so the stored choice points to nothing from the start.
    settings.chosenPalettes = {{f.dir.File(""), f.dir.File("gone.256")}};
    Session s(f);
    // Replaces the empty settings that the constructor applied. It has to come before StartUp,
    // which loads the file and with it the palette.
    s.session.ApplySettings(settings);
    s.StartUp(f.pig10);
    // A chosen file that cannot be read does not lead straight to the data file's palette: the
    // archive beside the resource file comes first.
    EXPECT_EQ(s.session.CurrentPalette()->Source,
              (PaletteSource{PaletteOrigin::GameFiles, f.dir.File("descent.hog"), true}));
    EXPECT_EQ(s.MessageTexts(),
              std::vector<std::string>{"The palette could not be read from:\r" +
                                       f.dir.File("gone.256") +
                                       ": File not found\rThe colours are the game's palette, "
                                       "palette.256 of " +
                                       f.dir.File("descent.hog") + " beside the resource file."});
    EXPECT_EQ(s.dialogs.messages[0].type, MsgType::Warning);
}

// The later game's sound file opens as a set of its sounds; one that does not hold together is
// refused with the reason.
TEST(SessionSoundFiles, TheLaterGamesSoundFileOpensAndADamagedOneIsSaid) {
    const Files f;
    const std::string s22 = f.dir.File("descent2.s22");
    WriteFile(s22, testing::SoundFileBytes({{"laser", testing::PatternBody(40, 1)},
                                            {"voice", testing::PatternBody(9, 2)}}));
    Session s(f);
    s.StartUp(s22);
    ASSERT_EQ(s.session.Resources().SoundList.size(), 2u);
    EXPECT_TRUE(s.session.Resources().TextureList.empty());
    EXPECT_EQ(s.session.Resources().SoundList[1].Rate, 22050);
    EXPECT_EQ(ResourceFileLine(s.session.Resources()),
              "Current resource file: " + s22 + " (Descent 2 sound file, 22,050 Hz)");

    std::vector<std::uint8_t> cut =
        testing::SoundFileBytes({{"laser", testing::PatternBody(40, 1)}});
    // The directory still declares 40 bytes for "laser", but only 39 are left after this, which is
    // what the message below counts.
    cut.pop_back();
    const std::string damaged = f.dir.File("cut.s11");
    WriteFile(damaged, cut);
    s.dialogs.files = {damaged};
    s.session.OpenResourceFile();
    EXPECT_EQ(s.session.Resources().MainPIG, s22) << "the loaded set stays";
    // The dialog offers them beside the resource files, which come first.
    EXPECT_EQ(ParseFilter(s.dialogs.fileDialogs.back().filter),
              (std::vector<NameFilter>{{"PIG files (*.pig)", {"*.pig"}},
                                       {"Sound files (*.s11 *.s22)", {"*.s11", "*.s22"}},
                                       {"Game data files (*.ham)", {"*.ham"}},
                                       {"All files (*)", {"*"}}}));
    ASSERT_EQ(s.dialogs.boxes.size(), 1u);
    EXPECT_EQ(s.dialogs.boxes[0].text, damaged + ": The sound file: sound 1 (laser, 40 bytes at "
                                                 "offset 0) does not lie inside the 39 bytes of "
                                                 "sound data.");
}

// A later-game resource file with its data file beside it is described by its tables; a damaged
// data file is said, and the rules describe it.
TEST(SessionLaterGame, TheDataFileBesideGivesTheCategoriesAndADamagedOneIsSaid) {
    const Files f;
    testing::PigBuilder pig;
    pig.layout = HeaderLayout::LaterGame;
    pig.bitmaps = {testing::LaterBitmap("rock", 64, 64, testing::PatternBody(64 * 64, 1)),
                   testing::LaterBitmap("gauge", 8, 8, testing::PatternBody(64, 2))};
    const std::string file = f.dir.File("groupa.pig");
    WriteFile(file, pig.Build());
    testing::HamBuilder ham;
    ham.version = 3;
    // The 2 picks the second bitmap, "gauge", and brings it into category C. Without the table
    // that bitmap has no category of its own, as the second half of the test shows.
    ham.gauges = {2};
    ham.highResGauges = {0};
    WriteFile(f.dir.File("DESCENT2.HAM"), ham.Bytes());
    Session s(f);
    s.StartUp(file);
    ASSERT_NE(s.session.Descriptions(), nullptr);
    EXPECT_EQ(s.session.Descriptions()->BitmapRecord("gauge").DescCategory(), "C");
    EXPECT_EQ(s.session.Descriptions()->BitmapRecord("gauge").DescText(), "gauge");

    std::vector<std::uint8_t> cut = ham.Bytes();
    // Twenty bytes reach just into the sound table. Its 3 entries of 2 bytes need 6, but only 4
    // are left, and the message gives these numbers.
    cut.resize(20);
    WriteFile(f.dir.File("DESCENT2.HAM"), cut);
    // Loading the same path reads the data file beside it anew, so the cut version takes the place
    // of the tables from the first load.
    s.session.LoadPIG(file);
    // Without the tables only the rules are left: "gauge" falls back to "?", while the 64 by 64
    // "rock" still gets "T".
    EXPECT_EQ(s.session.Descriptions()->BitmapRecord("gauge").DescCategory(), "?");
    EXPECT_EQ(s.session.Descriptions()->BitmapRecord("rock").DescCategory(), "T");
    const std::vector<std::string> texts = s.MessageTexts();
    // The text is searched for among all messages, so the test does not depend on what else was
    // said or in which order.
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        f.dir.File("DESCENT2.HAM") +
                            ": The game data file's sound table declares 3 entries of 2 bytes; 4 "
                            "bytes are left; the categories follow the animation and size rules."),
              texts.end())
        << texts.back();
}

} // namespace
} // namespace quorvel
