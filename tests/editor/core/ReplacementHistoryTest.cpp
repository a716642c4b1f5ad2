// SPDX-License-Identifier: GPL-3.0-or-later
// Revert and Undo of replacements: a revert puts back the loaded file's header and body, so that
// a save after reverting everything writes the loaded file again; Undo goes back step by step,
// several levels deep, and the changed flag follows what is still replaced.

#include "editor/core/ReplacementHistory.h"

#include "editor/core/SavePIG.h"
#include "testkit/ImageFixtures.h"
#include "testkit/RealPigs.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace quorvel {
namespace {

using testing::MakeDib;
using testing::PatternBody;
using testing::TempDir;

// Drives ReplacementHistory through replacing, reverting, undoing and redoing on generated PIG
// files, and compares the saved bytes with the loaded ones. The Loaded fixture keeps the original
// bytes, the ResourceSet and its history together; the history changes the set passed to each
// call, so both must stay paired. Replace and Revert each add a step, Undo and Redo move along
// those steps, and Reset after a save makes the saved state the one that Revert returns to.
// Picture gives bodies that differ by seed, so a wrong step shows up in the data and not just in
// the size.
Dib Picture(std::int32_t width, std::int32_t height, std::uint8_t seed) {
    return MakeDib(width, height, [seed](std::int32_t x, std::int32_t y) {
        // The remainder keeps pixel values in 0 to 249. With seed 1, the pixel at x = 4, y = 2 is
        // 12 + 10 + 1 = 23.
        return static_cast<std::uint8_t>((x * 3 + y * 5 + seed) % 250);
    });
}

// Gives the first index where both name and frame match. Frames of an animation share a name, so
// they need their frame byte passed; the default 0 finds plain bitmaps.
std::size_t TextureNamed(const ResourceSet& set, const std::string& name, std::uint8_t frame = 0) {
    for (std::size_t i = 0; i < set.TextureList.size(); ++i) {
        if (set.TextureList[i].EntryName == name && set.TextureList[i].Header.Frame == frame) {
            return i;
        }
    }
    // Throwing stops the test at a wrong fixture name instead of letting it go on with an index
    // outside the list.
    throw std::runtime_error("no bitmap " + name);
}

std::size_t SoundNamed(const ResourceSet& set, const std::string& name) {
    for (std::size_t i = 0; i < set.SoundList.size(); ++i) {
        if (set.SoundList[i].EntryName == name) {
            return i;
        }
    }
    throw std::runtime_error("no sound " + name);
}

// A version 1.0 file with an animation of three frames, a compressed body and a sound.
testing::PigBuilder AnimationPig() {
    testing::PigBuilder pig;
    pig.bitmaps.push_back(testing::Bitmap("wall", 8, 4, PatternBody(32, 1)));
    for (int i = 0; i < 3; ++i) {
        // Each frame gets its own seed, 10 to 12, so frames that were mixed up would not compare
        // equal.
        pig.bitmaps.push_back(testing::Bitmap("door", 4, 4, PatternBody(16, std::uint8_t(10 + i)),
                                              FlagTransparent, std::uint8_t(FrameFirst + i)));
    }
    pig.bitmaps.push_back(
        testing::Bitmap("glow", 16, 2, testing::CompressedBody(40, 2), FlagCompressed));
    pig.sounds.push_back(testing::Sound("laser", PatternBody(300, 3)));
    pig.sounds.push_back(testing::Sound("hum", PatternBody(70, 4)));
    return pig;
}

// The member order matters: path is built from dir, so dir has to come first. It is also destroyed
// last, which keeps loaded.pig in place as long as the set that reads bodies from it.
struct Loaded {
    TempDir dir;
    std::string path = dir.File("loaded.pig");
    std::vector<std::uint8_t> bytes;
    ResourceSet set;
    ReplacementHistory history;

    explicit Loaded(const testing::PigBuilder& pig) : bytes(pig.Build()) {
        testing::WriteFile(path, bytes);
        EXPECT_TRUE(LoadPIG(set, path));
    }
    // Saves the set as it stands under a new name in the same directory and gives back the bytes
    // written, leaving loaded.pig untouched.
    std::vector<std::uint8_t> Saved(const std::string& name) {
        const std::string out = dir.File(name);
        SavePIG(set, out, [](std::int32_t) {});
        return testing::ReadFile(out);
    }
};

// Replaces every bitmap it can and every sound (some twice), then puts them all back, half by
// Revert and half by Undo: the save writes the loaded file byte for byte.
TEST(ReplacementHistory, RevertingAndUndoingEverythingSavesTheLoadedFileAgain) {
    const std::vector<std::pair<const char*, testing::PigBuilder>> fixtures{
        {"animation", AnimationPig()},
        {"free version", testing::FreeVersionPig()},
        {"high resolution", testing::HighResolutionPig()}};
    for (const auto& [name, pig] : fixtures) {
        SCOPED_TRACE(name);
        Loaded l(pig);
        std::vector<std::size_t> replaced;
        for (std::size_t i = 0; i < l.set.TextureList.size(); ++i) {
            // High-resolution bitmaps are skipped because ReplaceTexture throws for them; the
            // indices in replaced are the ones to revert later.
            if (!l.set.TextureList[i].HighResolution()) {
                l.history.ReplaceTexture(l.set, i, Picture(5, 3, std::uint8_t(i)));
                replaced.push_back(i);
            }
        }
        ASSERT_FALSE(replaced.empty());
        // Replaced a second time, so that Revert has to go back to the loaded picture and not to
        // the 5 x 3 one before it.
        l.history.ReplaceTexture(l.set, replaced.front(), Picture(64, 64, 9));
        for (std::size_t i = 0; i < l.set.SoundList.size(); ++i) {
            l.history.ReplaceSound(l.set, i, PatternBody(100 + i, 7));
        }
        l.history.ReplaceSound(l.set, 0, PatternBody(20, 8));
        EXPECT_TRUE(l.set.ResourcesChanged);

        // The sounds by Undo (the last steps), the bitmaps by Revert.
        for (std::size_t i = 0; i < l.set.SoundList.size() + 1; ++i) {
            EXPECT_FALSE(l.history.Undo(l.set).sounds.empty());
        }
        // The bitmaps are still replaced, so undoing the sounds alone must not clear the flag.
        EXPECT_TRUE(l.set.ResourcesChanged);
        EXPECT_TRUE(l.history.RevertTextures(l.set, replaced));
        EXPECT_FALSE(l.set.ResourcesChanged);
        EXPECT_FALSE(HasReplacements(l.set));
        // Equal bytes show that headers, offsets and sizes were put back as well as the bodies.
        EXPECT_EQ(l.Saved("reverted.pig"), l.bytes);
    }
}

TEST(ReplacementHistory, UndoGoesBackStepByStepWithTheBodiesOfEachStep) {
    Loaded l(AnimationPig());
    const std::size_t wall = TextureNamed(l.set, "wall");
    const std::size_t laser = SoundNamed(l.set, "laser");
    // A copy, not a reference: the entry is changed in place by the steps that follow.
    const TTexture original = l.set.TextureList[wall];
    EXPECT_FALSE(l.history.CanUndo());
    EXPECT_EQ(l.history.UndoWhat(), "");

    l.history.ReplaceTexture(l.set, wall, Picture(5, 3, 1));
    const TTexture first = l.set.TextureList[wall];
    l.history.ReplaceTexture(l.set, wall, Picture(64, 64, 2)); // one colour run: compressed
    l.history.ReplaceSound(l.set, laser, PatternBody(50, 9));
    ASSERT_TRUE(l.history.RevertTextures(l.set, {wall}));
    // The revert counts as a step like the three replacements, so it can be undone too.
    EXPECT_EQ(l.history.Levels(), 4u);

    EXPECT_EQ(l.history.UndoWhat(), "revert bitmap wall");
    EXPECT_TRUE(l.history.UndoChangesTextures());
    EXPECT_FALSE(l.history.UndoChangesSounds());
    EXPECT_EQ(l.history.Undo(l.set).textures, std::vector<std::size_t>{wall});
    // Undoing the revert brings back the second picture, 64 wide, which was in place just before
    // it.
    EXPECT_EQ(l.set.TextureList[wall].Width, 64);

    EXPECT_EQ(l.history.UndoWhat(), "replace sound laser");
    EXPECT_EQ(l.history.Undo(l.set).sounds, std::vector<std::size_t>{laser});
    EXPECT_FALSE(l.set.SoundList[laser].ReplacementData);
    EXPECT_EQ(l.set.SoundList[laser].Header.Length, 300);

    EXPECT_EQ(l.history.UndoWhat(), "replace bitmap wall");
    l.history.Undo(l.set);
    const TTexture& back = l.set.TextureList[wall];
    // Two replacements of the wall were made; undoing the later one must restore the first with
    // its own body and header, not the loaded picture.
    EXPECT_EQ(back.ReplacementData, first.ReplacementData);
    EXPECT_TRUE(back.Header == first.Header);
    EXPECT_EQ(back.Width, 5);
    // The first replacement is still in place, so the set counts as changed until the next Undo.
    EXPECT_TRUE(l.set.ResourcesChanged);

    l.history.Undo(l.set);
    EXPECT_TRUE(l.set.TextureList[wall].Header == original.Header);
    EXPECT_EQ(l.set.TextureList[wall].Width, original.Width);
    EXPECT_FALSE(l.set.TextureList[wall].ReplacementData);
    EXPECT_FALSE(l.set.ResourcesChanged);
    EXPECT_FALSE(l.history.CanUndo());
    // With no steps left, Undo reports an empty change instead of failing.
    EXPECT_TRUE(l.history.Undo(l.set).Empty());
    EXPECT_EQ(l.Saved("undone.pig"), l.bytes);
}

// Redo gives back what Undo took, bodies included, step by step; a new step drops what was undone.
TEST(ReplacementHistory, RedoGoesForwardAgainUntilANewStep) {
    Loaded l(AnimationPig());
    const std::size_t wall = TextureNamed(l.set, "wall");
    const std::size_t laser = SoundNamed(l.set, "laser");
    const std::size_t hum = SoundNamed(l.set, "hum");
    EXPECT_FALSE(l.history.CanRedo());
    l.history.ReplaceTexture(l.set, wall, Picture(5, 3, 1));
    l.history.ReplaceSound(l.set, laser, PatternBody(50, 9));
    l.history.ReplaceSound(l.set, hum, PatternBody(20, 5));
    // Copies of the replaced state, taken before the revert, to compare with after each way back
    // to it.
    const std::vector<TSound> replaced = l.set.SoundList;
    const TTexture replacedWall = l.set.TextureList[wall];
    // Captures by reference, so each call looks at the set as it is at that moment.
    const auto sameAsReplaced = [&] {
        for (std::size_t i = 0; i < replaced.size(); ++i) {
            EXPECT_EQ(l.set.SoundList[i].ReplacementData, replaced[i].ReplacementData);
            EXPECT_EQ(l.set.SoundList[i].Header.Length, replaced[i].Header.Length);
        }
        EXPECT_EQ(l.set.TextureList[wall].ReplacementData, replacedWall.ReplacementData);
    };
    // laser is passed twice but counts once, hence "2 sounds" in the description.
    ASSERT_TRUE(l.history.RevertSounds(l.set, {laser, hum, laser}));
    EXPECT_EQ(l.history.UndoWhat(), "revert 2 sounds");
    EXPECT_FALSE(l.set.SoundList[laser].ReplacementData);

    l.history.Undo(l.set);
    sameAsReplaced();
    // The three replacements, taken back from hum to the wall. Redo then starts with the wall, the
    // step undone last.
    for (int i = 0; i < 3; ++i) {
        l.history.Undo(l.set);
    }
    EXPECT_FALSE(l.set.ResourcesChanged);
    EXPECT_EQ(l.history.RedoWhat(), "replace bitmap wall");
    EXPECT_EQ(l.history.Redo(l.set).textures, std::vector<std::size_t>{wall});
    EXPECT_EQ(l.set.TextureList[wall].Width, 5);
    EXPECT_TRUE(l.set.ResourcesChanged);
    EXPECT_EQ(l.history.RedoWhat(), "replace sound laser");
    l.history.Redo(l.set);
    l.history.Redo(l.set);
    // Three redone steps give the replaced state again. The revert was undone first, so it is the
    // last one waiting to be redone.
    sameAsReplaced();
    EXPECT_EQ(l.history.RedoWhat(), "revert 2 sounds");

    // Undo then a new replacement: the revert cannot be redone over it.
    l.history.Undo(l.set);
    // Two undone steps are waiting here, the revert and the replacement of hum. The new step on
    // laser drops both, so the Redo below changes nothing and the length stays 30.
    l.history.ReplaceSound(l.set, laser, PatternBody(30, 1));
    EXPECT_FALSE(l.history.CanRedo());
    EXPECT_TRUE(l.history.Redo(l.set).Empty());
    EXPECT_EQ(l.set.SoundList[laser].Header.Length, 30);
}

TEST(ReplacementHistory, AnAnimationRevertsItsReplacedFramesInOneStep) {
    Loaded l(AnimationPig());
    const std::vector<std::size_t> frames{TextureNamed(l.set, "door", FrameFirst),
                                          TextureNamed(l.set, "door", FrameFirst + 1),
                                          TextureNamed(l.set, "door", FrameFirst + 2)};
    EXPECT_FALSE(l.history.RevertTextures(l.set, frames)); // nothing replaced: no step
    EXPECT_FALSE(l.history.CanUndo());

    l.history.ReplaceTexture(l.set, frames[0], Picture(4, 4, 1));
    l.history.ReplaceTexture(l.set, frames[2], Picture(4, 4, 2));
    // The frame number counts from 1: FrameFirst + 2 is shown as frame 3.
    EXPECT_EQ(l.history.UndoWhat(), "replace bitmap door (frame 3)");
    EXPECT_FALSE(l.history.CanRevertTexture(l.set, frames[1]));
    // The frames given include the middle one, which was never replaced. It is passed over, so the
    // description says 2 frames and not 3.
    ASSERT_TRUE(l.history.RevertTextures(l.set, frames));
    EXPECT_EQ(l.history.UndoWhat(), "revert bitmap door (2 frames)");
    // Bitmaps of several names, as a selection of rows reverts them.
    l.history.ReplaceTexture(l.set, frames[0], Picture(4, 4, 3));
    l.history.ReplaceTexture(l.set, TextureNamed(l.set, "wall"), Picture(4, 4, 4));
    ASSERT_TRUE(l.history.RevertTextures(l.set, {frames[0], TextureNamed(l.set, "wall")}));
    EXPECT_EQ(l.history.UndoWhat(), "revert 2 bitmaps");
    // The flag follows what is replaced now, not whether steps exist: several can still be undone
    // here, yet the set matches its file.
    EXPECT_FALSE(l.set.ResourcesChanged);
    EXPECT_EQ(l.Saved("frames.pig"), l.bytes);
}

TEST(ReplacementHistory, AfterASaveRevertGoesBackToTheSavedFile) {
    Loaded l(AnimationPig());
    const std::size_t glow = TextureNamed(l.set, "glow");
    const std::size_t hum = SoundNamed(l.set, "hum");
    l.history.ReplaceTexture(l.set, glow, Picture(64, 64, 3));
    l.history.ReplaceSound(l.set, hum, PatternBody(500, 1));
    const std::vector<std::uint8_t> saved = l.Saved("saved.pig");
    // Drops the steps that led up to the save. Without it, Revert would go back to the pictures
    // and sounds of the file loaded first.
    l.history.Reset();
    EXPECT_FALSE(l.history.CanUndo());
    EXPECT_FALSE(l.history.CanRevertTexture(l.set, glow));

    l.history.ReplaceTexture(l.set, glow, Picture(3, 3, 4));
    l.history.ReplaceSound(l.set, hum, PatternBody(10, 2));
    EXPECT_TRUE(l.history.RevertTextures(l.set, {glow}));
    EXPECT_TRUE(l.history.RevertSound(l.set, hum));
    // 64 and 500 are the sizes that were saved, not the 16 and 70 of the loaded file.
    EXPECT_EQ(l.set.TextureList[glow].Width, 64);
    EXPECT_EQ(l.set.SoundList[hum].Header.Length, 500);
    EXPECT_EQ(l.Saved("saved again.pig"), saved);
}

TEST(ReplacementHistory, ARefusedReplacementChangesNothing) {
    Loaded l(testing::HighResolutionPig());
    // The frame byte is passed because the bitmap is not found under the default frame 0.
    const std::size_t odd = TextureNamed(l.set, "odd", 0xC7);
    l.history.ReplaceTexture(l.set, odd, Picture(2, 2, 1));
    const TTexture before = l.set.TextureList[odd];
    // 0x10000 is 65536, one more than 16 bits can hold. The refusal comes before anything changes:
    // the earlier replacement stays and no step is added.
    EXPECT_THROW(l.history.ReplaceTexture(l.set, odd, Picture(0x10000, 1, 1)),
                 std::invalid_argument);
    EXPECT_EQ(l.set.TextureList[odd].ReplacementData, before.ReplacementData);
    EXPECT_TRUE(l.set.TextureList[odd].Header == before.Header);
    EXPECT_EQ(l.history.Levels(), 1u);

    const std::size_t title = TextureNamed(l.set, "title", FrameWide);
    EXPECT_THROW(l.history.ReplaceTexture(l.set, title, Picture(2, 2, 1)), std::invalid_argument);
    EXPECT_FALSE(l.set.TextureList[title].ReplacementData);
    EXPECT_EQ(l.history.Levels(), 1u);
    EXPECT_FALSE(l.history.RevertSound(l.set, 0)); // never replaced
    // An index past the end of the list gives false like a sound that was never replaced, without
    // an exception.
    EXPECT_FALSE(l.history.RevertSound(l.set, 99));
}

TEST(ReplacementHistory, TheOldestStepsGoButRevertStillKnowsTheLoadedFile) {
    Loaded l(AnimationPig());
    const std::size_t laser = SoundNamed(l.set, "laser");
    // Five steps more than are kept, each with a body one byte longer than the last, so the five
    // oldest are dropped.
    for (std::size_t i = 0; i < ReplacementHistory::MaxLevels + 5; ++i) {
        l.history.ReplaceSound(l.set, laser, PatternBody(10 + i, 1));
    }
    EXPECT_EQ(l.history.Levels(), ReplacementHistory::MaxLevels);
    // The step that replaced the loaded sound is gone by now, so Undo alone could not get back to
    // it. Revert still can, which means the loaded state is kept apart from the list of steps.
    EXPECT_TRUE(l.history.RevertSound(l.set, laser));
    EXPECT_EQ(l.Saved("capped.pig"), l.bytes);
}

} // namespace
} // namespace quorvel
