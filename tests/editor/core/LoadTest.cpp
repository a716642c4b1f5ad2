// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ByteWriter.h"
#include "common/FileFault.h"
#include "editor/core/ResourceSet.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

using testing::Bitmap;
using testing::PatternBody;
using testing::PigBuilder;
using testing::Sound;
using testing::TempDir;
using testing::WriteFile;

// Feeds small PIG files, some built whole and some only a few words long, to OpenPIG and LoadPIG
// and checks what is accepted, what the set then holds and which text a refusal gives. OpenPIG is
// a first test on size and counts; LoadPIG goes on to read the headers and can still throw on a
// file that passed it. A load that fails either way has to leave the caller's set as it was.
std::vector<std::uint8_t> Words(std::initializer_list<std::int32_t> words, std::size_t size) {
    std::vector<std::uint8_t> bytes;
    for (std::int32_t word : words) {
        const auto b = I32Bytes(word);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    // The zero padding brings the file to the exact length under test, so neighbouring cases can
    // differ by a single byte.
    bytes.resize(size, 0);
    return bytes;
}

bool Accepted(const std::string& path) {
    return OpenPIG(path).Accepted();
}

TEST(OpenPIG, AcceptanceSteps) {
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool accepted;
    };
    // A first word of 10000 is taken as the directory's offset, while 9999 is taken as a bitmap
    // count and is too large. With the directory at 10000 the two 4-byte counts end at 10008, so a
    // file of 10007 bytes is refused.
    const Case cases[] = {
        {"24 bytes", Words({0, 0}, 24), false},
        {"25 bytes, counts 0", Words({0, 0}, 25), true},
        {"first word 9999 is the bitmap count", Words({9999, 0}, 25), false},
        {"first word -5 passes", Words({-5, 0}, 25), true},
        {"4000 bitmaps, 400 sounds", Words({4000, 400}, 25), true},
        {"401 sounds", Words({0, 401}, 25), false},
        {"directory at 10000, counts at the very end", Words({10000}, 10008), true},
        {"directory at 10000, one byte short", Words({10000}, 10007), false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("case.pig");
        WriteFile(path, c.bytes);
        EXPECT_EQ(Accepted(path), c.accepted) << c.what;
    }
    EXPECT_FALSE(Accepted(dir.File("missing.pig")));
    EXPECT_FALSE(Accepted(dir.Path().string()));
    // Opening a pipe for reading normally blocks until a writer comes, so a plain open would hang
    // the test here.
    ASSERT_EQ(::mkfifo(dir.File("pipe.pig").c_str(), 0600), 0);
    EXPECT_FALSE(Accepted(dir.File("pipe.pig"))); // and does not wait for a writer
}

PigBuilder TwoBitmapsOneSound() {
    PigBuilder pig;
    // The stored width is 64, and frame byte 0x80 adds 256 to it: the body has 320 pixels a row.
    // The second bitmap has 0x81 and stays 64 wide.
    pig.bitmaps.push_back(Bitmap("abcdefgh", 64, 200, PatternBody(320 * 200, 1), 0, 0x80));
    pig.bitmaps.push_back(Bitmap("door01", 64, 2, PatternBody(128, 2), 3, 0x81));
    pig.bitmaps.back().averageColor = 9;
    pig.sounds.push_back(Sound("laser01", PatternBody(300, 3)));
    return pig;
}

TEST(LoadPIG, Version10RecordsAndLine) {
    TempDir dir;
    const std::string path = dir.File("game.pig");
    WriteFile(path, TwoBitmapsOneSound().Build());

    ResourceSet set;
    // Set beforehand so that the false expected below proves that the load cleared it.
    set.ResourcesChanged = true;
    ASSERT_TRUE(LoadPIG(set, path));
    EXPECT_EQ(set.DirectoryOffset, 0);
    // The counts take 8 bytes, two bitmap headers 17 each and one sound header 20, so the bodies
    // start at byte 62.
    EXPECT_EQ(set.DataAreaStart, 8 + 2 * 17 + 20);
    EXPECT_EQ(set.ResVersion, 1.0);
    EXPECT_EQ(set.MainPIG, path);
    EXPECT_EQ(set.ResFileDir, dir.Path().string() + "/");
    EXPECT_FALSE(set.ResourcesChanged);
    EXPECT_EQ(ResourceFileLine(set), "Current resource file: " + path + " (version 1.0)");

    ASSERT_EQ(set.TextureList.size(), 2u);
    const TTexture& wide = set.TextureList[0];
    // This name fills all eight bytes of its field, so no NUL ends it.
    EXPECT_EQ(wide.EntryName, "abcdefgh");
    EXPECT_EQ(wide.Width, 320);
    EXPECT_EQ(wide.Height, 200);
    EXPECT_EQ(wide.Header.Offset, 0);
    const TTexture& door = set.TextureList[1];
    EXPECT_EQ(door.EntryName, "door01");
    EXPECT_EQ(door.Width, 64); // Frame 0x81 is no wide marker
    EXPECT_EQ(door.Header.Flags, 3);
    EXPECT_EQ(door.Header.AverageColor, 9);
    // Offsets count from DataAreaStart, not from the start of the file: the first body takes 64000
    // bytes, so the second starts at 64000 and the sound at 64128.
    EXPECT_EQ(door.Header.Offset, 320 * 200);
    for (const TTexture& t : set.TextureList) {
        EXPECT_EQ(t.DataSize, t.Width * t.Height) << "the plain body's size, kept at load";
        EXPECT_FALSE(t.ReplacementData);
    }
    ASSERT_EQ(set.SoundList.size(), 1u);
    EXPECT_EQ(set.SoundList[0].EntryName, "laser01");
    EXPECT_EQ(set.SoundList[0].Header.Length, 300);
    EXPECT_EQ(set.SoundList[0].Header.Offset, 320 * 200 + 128);
}

TEST(LoadPIG, NameEndsAtFirstNul) {
    TempDir dir;
    PigBuilder pig;
    pig.bitmaps.push_back(Bitmap("abc", 1, 1, {7}));
    std::vector<std::uint8_t> bytes = pig.Build();
    // "abc", NUL, then four more bytes that are not part of the name.
    bytes[8 + 4] = 'x';
    // The name field starts at byte 8, behind the two counts, and its NUL is at byte 11. The
    // letters at 12 and 15 lie behind that NUL but inside the field.
    bytes[8 + 7] = 'y';
    WriteFile(dir.File("n.pig"), bytes);
    ResourceSet set;
    ASSERT_TRUE(LoadPIG(set, dir.File("n.pig")));
    EXPECT_EQ(set.TextureList[0].EntryName, "abc");
}

TEST(LoadPIG, Version14AndEmptyLists) {
    TempDir dir;
    PigBuilder pig;
    pig.leading = PatternBody(10000, 5);
    const std::string path = dir.File("v14.pig");
    WriteFile(path, pig.Build());
    ResourceSet set;
    ASSERT_TRUE(LoadPIG(set, path));
    EXPECT_EQ(set.DirectoryOffset, 10000);
    // With both lists empty there are no headers, so the data area follows the 8 bytes of counts
    // directly.
    EXPECT_EQ(set.DataAreaStart, 10008);
    EXPECT_EQ(set.ResVersion, 1.4);
    EXPECT_TRUE(set.TextureList.empty());
    EXPECT_TRUE(set.SoundList.empty());
    EXPECT_EQ(ResourceFileLine(set), "Current resource file: " + path + " (version 1.4)");
}

TEST(LoadPIG, FailedLoadKeepsThePreviousSet) {
    TempDir dir;
    const std::string good = dir.File("good.pig");
    WriteFile(good, TwoBitmapsOneSound().Build());
    ResourceSet set;
    ASSERT_TRUE(LoadPIG(set, good));
    // The flag and the replacement sound stand for unsaved edits, which a failed load must not
    // lose.
    set.ResourcesChanged = true;
    set.SoundList[0].ReplacementData = std::vector<std::uint8_t>(300, 0x80);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error; // nullptr: refused as no PIG file
    };
    // The counts of -5 and -1 get as far as the list sizes and throw there. Two bitmap headers
    // would end at byte 42, behind the 30 bytes of the third file. Only the last file is turned
    // down by a plain false.
    const Case cases[] = {
        {"negative bitmap count", Words({-5, 0}, 25), "List index out of bounds"},
        {"negative sound count", Words({0, -1}, 25), "List index out of bounds"},
        {"headers past the end", Words({2, 0}, 30), "Read beyond end of file"},
        {"not a PIG file", Words({9999, 0}, 40), nullptr},
    };
    for (const Case& c : cases) {
        const std::string bad = dir.File("bad.pig");
        WriteFile(bad, c.bytes);
        if (c.error == nullptr) {
            EXPECT_FALSE(LoadPIG(set, bad)) << c.what;
        } else {
            try {
                LoadPIG(set, bad);
                // Reached only when LoadPIG returns, which is itself the failure.
                ADD_FAILURE() << c.what << ": no error";
            } catch (const FileFault& e) {
                EXPECT_STREQ(e.what(), c.error) << c.what;
            }
        }
        // The same set goes through all the cases, so it is checked after each one and a loss is
        // reported under the case that caused it.
        EXPECT_EQ(set.MainPIG, good) << c.what;
        EXPECT_TRUE(set.ResourcesChanged) << c.what;
        ASSERT_EQ(set.TextureList.size(), 2u) << c.what;
        EXPECT_EQ(set.TextureList[1].EntryName, "door01") << c.what;
        ASSERT_TRUE(set.SoundList[0].ReplacementData) << c.what;
        EXPECT_EQ(set.DataAreaStart, 8 + 2 * 17 + 20) << c.what;
    }
}

TEST(LoadPIG, NotAPigFileText) {
    EXPECT_EQ(NotAPigFileText("/x/readme.txt"), "/x/readme.txt is not a Descent PIG file");
}

// A name with nothing behind it is said to be missing; a file that is there but cannot be opened
// or is no resource file keeps the refusal.
TEST(LoadPIG, RefusalOfAMissingFile) {
    TempDir dir;
    const std::string missing = dir.File("missing.pig");
    const std::string dangling = dir.File("dangling.pig");
    // The link exists but its target was not created, and the refusal names the link's path, not
    // the target's.
    ASSERT_EQ(::symlink(missing.c_str(), dangling.c_str()), 0);
    const std::string text = dir.File("readme.txt");
    // At 64 bytes the file is long enough, so its content is what gets it refused: four x
    // characters read as an offset far behind its end.
    testing::WriteFile(text, std::string(64, 'x'));
    const std::string folder = dir.File("folder.pig");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    EXPECT_EQ(PigRefusalText(OpenPIG(missing)), "No such file: " + missing);
    EXPECT_EQ(PigRefusalText(OpenPIG(dangling)), "No such file: " + dangling);
    EXPECT_EQ(PigRefusalText(OpenPIG(text)), text + " is not a Descent PIG file");
    EXPECT_EQ(PigRefusalText(OpenPIG(folder)), folder + " is not a Descent PIG file");
}

} // namespace
} // namespace quorvel
