// SPDX-License-Identifier: GPL-3.0-or-later
// The session's texture patch commands: a patch saved from the replaced bitmaps, opened over its
// resource file in another session, the question before it replaces pending replacements, and
// the refusals said in the error box.

#include "common/BinaryFile.h"
#include "editor/core/EditorSession.h"
#include "editor/core/images/TextureRecord.h"
#include "formats/pog/TexturePatch.h"
#include "testkit/ImageFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::LaterBitmap;
using testing::PatternBody;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Failure handler given to the scripted dialogs as a template argument. ADD_FAILURE marks the test
// as failed but lets it run on.
struct GTestFailure {
    void operator()(const std::string& text) const { ADD_FAILURE() << text; }
};

// A window that shows nothing. RunBusy still has to call the work, and does so before it returns;
// with an empty body there, work handed to it would silently not happen.
class PlainWindow : public SessionWindow {
public:
    void ShowHoldings() override {}
    void RunBusy(const std::function<void()>& work) override { work(); }
    void ShowMeter(const std::string&, std::int32_t) override {}
    void SetMeterProgress(std::int32_t) override {}
    void HideMeter() override {}
    void ShowStatus(const std::string&) override {}
};

// The files the tests start from, in a folder of their own. dir is declared first because the
// paths after it are initialised from it.
struct Files {
    TempDir dir;
    std::string data = dir.File("quorvel.dat");
    std::string d2 = dir.File("groupa.pig");
    std::string d1 = dir.File("descent.pig");
    std::string other = dir.File("water.pig");

    Files() {
        // Program data with one description for sounds, one for bitmaps and a default palette.
        WriteFile(data, EncodeProgramData({DescriptionRecord::Make("", '?', "Unknown sound")},
                                          {DescriptionRecord::Make("", '?', "Unknown bitmap")},
                                          Palette{}));
        testing::PigBuilder later;
        later.layout = HeaderLayout::LaterGame;
        // Three 8 x 8 bitmaps, tex0 to tex2, of 64 bytes each.
        for (int i = 0; i < 3; ++i) {
            later.bitmaps.push_back(
                LaterBitmap("tex" + std::to_string(i), 8, 8, PatternBody(64, std::uint8_t(i))));
        }
        WriteFile(d2, later.Build());
        // The same numbers over another file: a name alike but for its case, and another name.
        later.bitmaps[0].name = "TEX0";
        // The builder is reused after groupa.pig has been written, so water.pig differs from it in
        // these two names only.
        later.bitmaps[1].name = "lava";
        WriteFile(other, later.Build());
        testing::PigBuilder first;
        // The builder's layout is left at its default here, which makes this the file that texture
        // patches are refused for.
        first.bitmaps = {testing::Bitmap("door01", 4, 2, PatternBody(8, 1))};
        WriteFile(d1, first.Build());
    }
};

// An editor session with its scripted user. dialogs and window are declared before session, which
// is built from them, and so they also outlive it.
struct Session {
    testing::BasicScriptedDialogs<GTestFailure> dialogs;
    PlainWindow window;
    EditorSession session{dialogs, window};

    Session(const Files& f, const std::string& pig) { session.StartUp({f.data, pig, 24}); }

    // Replaces a bitmap, counted from 0, by an 8 x 8 picture with every pixel set to index. It
    // goes through the session's history, so Undo can take it back.
    void Replace(std::size_t texture, std::uint8_t index) {
        session.History().ReplaceTexture(session.Resources(), texture,
                                         testing::MakeDib(8, 8, [=](auto, auto) { return index; }));
    }
};

TEST(SessionTexturePatch, SavedFromTheReplacementsAndOpenedOverTheFile) {
    const Files f;
    const std::string pog = f.dir.File("level01.pog");
    {
        // The block ends this session before the patch is opened in another, so the later checks
        // rest on the file alone.
        Session s(f, f.d2);
        s.Replace(2, 7);
        // The path the next file dialog answers with.
        s.dialogs.files = {pog};
        s.session.SaveAsTexturePatch();
        EXPECT_EQ(s.dialogs.fileDialogs.back(),
                  SaveTexturePatchDialog(s.session.Resources(), std::string()));
        // The suggested name is that of the resource file, groupa.pig, with the patch's extension.
        EXPECT_EQ(s.dialogs.fileDialogs.back().fileName, "groupa.pog");
        EXPECT_EQ(s.session.TexturePatchPath(), pog);
        EXPECT_TRUE(s.dialogs.boxes.empty());
        // The replacement is kept in the patch: closing loses nothing and asks nothing.
        EXPECT_FALSE(s.session.Resources().ResourcesChanged);
        // The count before the question of closing; if it is the same afterwards, nothing was
        // asked.
        const std::size_t asked = s.dialogs.messages.size();
        EXPECT_TRUE(s.session.MayClose());
        EXPECT_EQ(s.dialogs.messages.size(), asked);
    }
    const Parsed<TexturePatch> patch = ReadTexturePatch(ReadFile(pog));
    ASSERT_TRUE(patch);
    ASSERT_EQ(patch->Entries.size(), 1u);
    // Patches count bitmaps from 1, the texture list from 0: texture 2 is bitmap 3.
    EXPECT_EQ(patch->Entries[0].BitmapNumber, 3);

    Session s(f, f.d2);
    s.dialogs.files = {pog};
    s.session.OpenTexturePatch();
    EXPECT_TRUE(s.dialogs.boxes.empty());
    const ResourceSet& set = s.session.Resources();
    EXPECT_FALSE(set.ResourcesChanged) << "the set holds what the patch file holds";
    EXPECT_EQ(s.session.UndoItemText(), "&Undo open texture patch level01.pog");
    // Only bitmap 3 is in the patch, so texture 0 still takes its body from the resource file.
    EXPECT_FALSE(set.TextureList[0].ReplacementData);
    ASSERT_TRUE(set.TextureList[2].ReplacementData);
    // Builds the picture as it would be displayed. Every pixel of the replacement was 7, so one
    // pixel inside the picture is enough to tell it from the old pattern.
    const Dib shown = BuildTextureDIB(set.PigFile(), set.DataAreaStart, set.TextureList[2],
                                      testing::DistinctPalette(), nullptr);
    EXPECT_EQ(shown.PixelAt(3, 5), 7);

    // Pending replacements of the patch's entries are replaced only when the user says so.
    Session pending(f, f.d2);
    pending.Replace(2, 9);
    // A copy of the user's own replacement, to compare with after Cancel and again after Undo.
    const auto own = pending.session.Resources().TextureList[2].ReplacementData;
    // The command runs twice: the first question is answered with Cancel, the second with Yes, and
    // each run uses up one path.
    pending.dialogs.files = {pog, pog};
    pending.dialogs.answers = {MsgButton::Cancel, MsgButton::Yes};
    const std::size_t before = pending.dialogs.messages.size();
    pending.session.OpenTexturePatch();
    EXPECT_EQ(pending.session.Resources().TextureList[2].ReplacementData, own);
    pending.session.OpenTexturePatch();
    // One question for each run. This has to hold before the text is read by index.
    ASSERT_EQ(pending.dialogs.messages.size(), before + 2);
    EXPECT_EQ(pending.dialogs.messages[before].text,
              "The texture patch " + pog +
                  " replaces bitmaps that hold replacements of their own.\rReplace them with the "
                  "patch's bitmaps?");
    EXPECT_EQ(pending.session.Resources().TextureList[2].ReplacementData, patch->Entries[0].Body);

    // Replacements of entries the patch leaves alone stay pending beside it; the patch's step
    // goes back to the replacement it took the place of.
    Session beside(f, f.d2);
    // Texture 0 is not in the patch, so opening it raises no question and no answer is scripted.
    beside.Replace(0, 4);
    beside.dialogs.files = {pog};
    beside.session.OpenTexturePatch();
    // The patch's own bitmap does not count as a change, but the replacement of texture 0 is in no
    // file yet.
    EXPECT_TRUE(beside.session.Resources().ResourcesChanged);
    // Undoes the opening that was confirmed with Yes, which brings back the replacement with index
    // 9.
    pending.session.Undo();
    EXPECT_EQ(pending.session.Resources().TextureList[2].ReplacementData, own);
}

// Over a patch the user edits the patch: Save writes the patch and never the game's own file, and
// a patched bitmap reverted (or a new replacement) is a change the close question asks about.
TEST(SessionTexturePatch, SaveWritesThePatchAndChangesSinceItAreAskedAbout) {
    const Files f;
    const std::string pog = f.dir.File("level01.pog");
    // The resource file's bytes before any command, to show that Save does not touch them.
    const std::vector<std::uint8_t> game = ReadFile(f.d2);
    {
        Session s(f, f.d2);
        s.Replace(2, 7);
        s.dialogs.files = {pog};
        s.session.SaveAsTexturePatch();
    }
    const std::vector<std::uint8_t> saved = ReadFile(pog);

    Session s(f, f.d2);
    s.dialogs.files = {pog};
    s.session.OpenTexturePatch();
    ASSERT_FALSE(s.session.Resources().ResourcesChanged);
    // Texture 1 is not in the patch yet, so the set now differs from the patch file.
    s.Replace(1, 5);
    EXPECT_TRUE(s.session.Resources().ResourcesChanged);
    s.session.SaveResourceFile();
    EXPECT_TRUE(s.dialogs.boxes.empty());
    EXPECT_EQ(ReadFile(f.d2), game) << "Save over a patch leaves the resource file alone";
    const Parsed<TexturePatch> two = ReadTexturePatch(ReadFile(pog));
    ASSERT_TRUE(two);
    // The patch is written anew with its earlier entry and the new one.
    EXPECT_EQ(two->Entries.size(), 2u);
    EXPECT_FALSE(s.session.Resources().ResourcesChanged);

    // Takes texture 1 back to the resource file's picture. The patch saved just before has an
    // entry for it, so this is a change as well.
    ASSERT_TRUE(s.session.History().RevertTextures(s.session.Resources(), {1}));
    EXPECT_TRUE(s.session.Resources().ResourcesChanged) << "the patch file still holds bitmap 1";
    // Cancel at the question of closing has to keep the session open.
    s.dialogs.answers = {MsgButton::Cancel};
    EXPECT_FALSE(s.session.MayClose());
    // Undoing the revert clears the change flag again: it follows what the patch file holds, not
    // whether commands were run since the save.
    s.session.Undo();
    EXPECT_FALSE(s.session.Resources().ResourcesChanged) << "back to what the patch holds";
    // The first patch had one entry, so a Save that wrote nothing would show here.
    EXPECT_NE(ReadFile(pog), saved);
}

// Saved as a resource file, the patch's bitmaps are in the new file: a later Save writes that
// file, and the patch is left as it was.
TEST(SessionTexturePatch, SavedAsAResourceFileThePatchIsLeftAlone) {
    const Files f;
    const std::string pog = f.dir.File("level01.pog");
    {
        Session s(f, f.d2);
        // Two entries, so that texture 1 is the one left free for the later change.
        s.Replace(0, 3);
        s.Replace(2, 7);
        s.dialogs.files = {pog};
        s.session.SaveAsTexturePatch();
    }
    const std::vector<std::uint8_t> patch = ReadFile(pog);

    Session s(f, f.d2);
    s.dialogs.files = {pog};
    s.session.OpenTexturePatch();
    const std::string merged = f.dir.File("merged.pig");
    // Replaces the list of answers: the next dialog is the one for the resource file.
    s.dialogs.files = {merged};
    s.session.SaveResourceFileAs();
    // From here on the session no longer edits the patch, so the next Save goes to merged.pig.
    EXPECT_TRUE(s.session.TexturePatchPath().empty());
    // A change made after the switch: the Save below has something to write, and it must not end
    // up in the patch.
    s.Replace(1, 5);
    s.session.SaveResourceFile();
    EXPECT_TRUE(s.dialogs.boxes.empty());
    EXPECT_EQ(ReadFile(pog), patch);
    EXPECT_EQ(s.session.Resources().MainPIG, merged);
    EXPECT_FALSE(s.session.Resources().ResourcesChanged);
}

TEST(SessionTexturePatch, RefusalsAreSaidAndChangeNothing) {
    const Files f;
    // Thirty bytes of value 1, which lack the signature a patch starts with.
    WriteFile(f.dir.File("junk.pog"), std::vector<std::uint8_t>(30, 1));
    Session s(f, f.d2);
    // d2.pog holds bitmap 1 alone, under the name tex0. It is used twice below, once refused and
    // once accepted.
    s.Replace(0, 3);
    s.dialogs.files = {f.dir.File("d2.pog")};
    s.session.SaveAsTexturePatch();

    Session first(f, f.d1);
    // One path for each of the three commands, in order: two patches to open and one to save.
    first.dialogs.files = {f.dir.File("junk.pog"), f.dir.File("d2.pog"), f.dir.File("x.pog")};
    first.session.OpenTexturePatch();
    first.session.OpenTexturePatch();
    first.session.SaveAsTexturePatch();
    ASSERT_EQ(first.dialogs.boxes.size(), 3u);
    EXPECT_EQ(first.dialogs.boxes[0].text,
              f.dir.File("junk.pog") + ": Not a texture patch (it does not start with \"DPOG\").");
    // Opening and saving are refused for the same reason; opening puts the patch's path in front,
    // saving gives the text alone.
    const std::string notLater =
        "a texture patch replaces bitmaps of a Descent 2 resource file, which " + f.d1 + " is not.";
    EXPECT_EQ(first.dialogs.boxes[1].text, f.dir.File("d2.pog") + ": " + notLater);
    EXPECT_EQ(first.dialogs.boxes[2].text, notLater);
    EXPECT_FALSE(first.session.Resources().ResourcesChanged);
    // The refusal comes before a file is created, even though the user had already chosen a name.
    EXPECT_FALSE(std::filesystem::exists(f.dir.File("x.pog")));

    // A session without replacements has nothing to put into a patch. It must neither leave an
    // empty file behind nor take the chosen path as its patch.
    Session unchanged(f, f.d2);
    unchanged.dialogs.files = {f.dir.File("empty.pog")};
    unchanged.session.SaveAsTexturePatch();
    ASSERT_EQ(unchanged.dialogs.boxes.size(), 1u);
    EXPECT_EQ(unchanged.dialogs.boxes[0].text, "nothing is replaced: the texture patch " +
                                                   f.dir.File("empty.pog") + " would be empty.");
    EXPECT_FALSE(std::filesystem::exists(f.dir.File("empty.pog")));
    EXPECT_EQ(unchanged.session.TexturePatchPath(), "");

    Session two(f, f.d2);
    // two.pog holds bitmap 1 as tex0 and bitmap 2 as tex1.
    two.Replace(0, 3);
    two.Replace(1, 4);
    two.dialogs.files = {f.dir.File("two.pog")};
    two.session.SaveAsTexturePatch();
    // In water.pig bitmap 1 is TEX0, which matches but for its case, and bitmap 2 is lava, which
    // does not.
    Session other(f, f.other);
    other.dialogs.files = {f.dir.File("two.pog"), f.dir.File("d2.pog")};
    other.session.OpenTexturePatch();
    ASSERT_EQ(other.dialogs.boxes.size(), 1u);
    EXPECT_EQ(other.dialogs.boxes[0].text,
              f.dir.File("two.pog") + ": it replaces bitmap 2 with tex1, but bitmap 2 of " +
                  f.other + " is lava.");
    // One name that does not match refuses the whole patch: bitmap 1, which would have fitted, is
    // not replaced either.
    EXPECT_FALSE(other.session.Resources().ResourcesChanged);
    // d2.pog replaces bitmap 1 only. tex0 and TEX0 count as the same name, so it is accepted and
    // the count of error boxes stays at 1.
    other.session.OpenTexturePatch();
    EXPECT_EQ(other.dialogs.boxes.size(), 1u);
    EXPECT_TRUE(other.session.Resources().TextureList[0].ReplacementData);
}

} // namespace
} // namespace quorvel
