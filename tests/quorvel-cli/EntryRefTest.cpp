// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/EntryRef.h"

#include "quorvel-cli/CliSupport.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

// Returns the set by value, moved out of the optional. With five bitmaps and two sounds, its
// directory positions run from 0 to 6.
ResourceSet LoadTestPig(const CliWorkspace& ws) {
    std::optional<ResourceSet> set = ReadPIG(ws.pig);
    EXPECT_TRUE(set.has_value());
    return std::move(*set);
}

TEST(EntryRef, NamesFramesAndPositionsFindTheirEntry) {
    const CliWorkspace ws;
    const ResourceSet set = LoadTestPig(ws);
    struct Case {
        std::string ref;
        std::optional<EntryKind> preferred;
        EntryPos expected;
    };
    // The preferred kind matters only for a name that both kinds use, such as `wall`. A position
    // is exact, so @6 gives the sound even when a bitmap is preferred. Frame numbers are decimal
    // and may have leading zeros, and \x6F is the letter o, which makes the last reference `comp`.
    const std::vector<Case> cases = {
        {"comp", std::nullopt, {EntryKind::Bitmap, 3}},
        {"COMP", std::nullopt, {EntryKind::Bitmap, 3}}, // names compare without case
        {"anim#1", std::nullopt, {EntryKind::Bitmap, 1}},
        {"anim#2", std::nullopt, {EntryKind::Bitmap, 2}},
        {"anim#02", std::nullopt, {EntryKind::Bitmap, 2}},
        {"beep", std::nullopt, {EntryKind::Sound, 0}},
        {"wall", EntryKind::Bitmap, {EntryKind::Bitmap, 0}}, // a bitmap and a sound share it
        {"wall", EntryKind::Sound, {EntryKind::Sound, 1}},
        {"@0", std::nullopt, {EntryKind::Bitmap, 0}},
        {"@4", std::nullopt, {EntryKind::Bitmap, 4}},
        {"@5", std::nullopt, {EntryKind::Sound, 0}}, // sounds follow the bitmaps
        {"@6", EntryKind::Bitmap, {EntryKind::Sound, 1}},
        {"c\\x6Fmp", std::nullopt, {EntryKind::Bitmap, 3}},
    };
    for (const Case& c : cases) {
        // The file name is needed only for error messages; the lookup works on the set alone.
        EXPECT_EQ(ResolveEntry(set, c.ref, "test.pig", c.preferred), c.expected) << c.ref;
    }
}

TEST(EntryRef, UnfitEntriesAreFailuresOrUsageErrors) {
    const CliWorkspace ws;
    const ResourceSet set = LoadTestPig(ws);
    struct Case {
        std::string ref;
        bool usage; // else a failure on the resource file
        std::string text;
    };
    // A reference that cannot be read as one is a usage error; one that is well formed but matches
    // nothing, or too much, is a failure on the resource file. Names and frame numbers are
    // repeated as typed, so ANIM keeps its capitals and 99999999999, too big for 32 bits, comes
    // back whole. `#7` fails on its length because nothing stands before the #.
    const std::vector<Case> cases = {
        {"nosuch", false, "no bitmap or sound named 'nosuch'"},
        {"anim", false, "'anim' is an animation; name one of its frames as anim#1 to anim#2"},
        // A frame number is never malformed; the animation's own frames are named.
        {"anim#3", false, "no frame 3 of 'anim' (its frames are #1 to #2)"},
        {"ANIM#0", false, "no frame 0 of 'ANIM' (its frames are #1 to #2)"},
        {"anim#38", false, "no frame 38 of 'anim' (its frames are #1 to #2)"},
        {"anim#99999999999", false, "no frame 99999999999 of 'anim' (its frames are #1 to #2)"},
        {"comp#1", false, "no frame 1 of a bitmap named 'comp'"},
        {"beep#1", false, "no frame 1 of a bitmap named 'beep'"},
        {"wall", false,
         "'wall' names several entries (@0, @6); name one by its position as @INDEX"},
        {"@7", false, "no entry at position 7 (the file has 7 entries)"},
        {"@", true, "bad entry '@' (@ needs a directory position)"},
        {"@-1", true, "bad entry '@-1' (@ needs a directory position)"},
        {"ninechars", true, "entry name 'ninechars' must have 1 to 8 characters"},
        {"#7", true, "entry name '#7' must have 1 to 8 characters"},
        {"bad\\x4", true, "bad escape in entry 'bad\\x4' (write a byte as \\xHH)"},
    };
    // Each case must end in exactly one of the two handlers, and the flag is checked there, so the
    // right text in the wrong exception type still fails.
    for (const Case& c : cases) {
        try {
            ResolveEntry(set, c.ref, "test.pig");
            ADD_FAILURE() << c.ref << " was found";
        } catch (const CliFailure& failure) {
            EXPECT_FALSE(c.usage) << c.ref;
            EXPECT_EQ(failure.Subject(), "test.pig");
            EXPECT_EQ(failure.what(), c.text);
        } catch (const CliUsageError& error) {
            EXPECT_TRUE(c.usage) << c.ref;
            EXPECT_EQ(error.what(), c.text);
        }
    }
}

TEST(EntryRef, UnprintableBytesAreShownAndReadAsEscapes) {
    // The length is given because the string is meant as eight raw bytes. A backslash is escaped
    // too, as \x5C, or the output could not be told from a real escape when it is read back.
    EXPECT_EQ(PrintableText(std::string("a\tb\\c\x80 d", 8)), "a\\x09b\\x5Cc\\x80 d");
    ResourceSet set;
    BitmapHeader header;
    header.Name = NameFieldOf(std::string("t\x01\xff", 3));
    set.TextureList.push_back(TTexture::CreateFromPIG(header));
    EXPECT_EQ(EntryLabel(set, {EntryKind::Bitmap, 0}), "t\\x01\\xFF");
    // Labels are written with capital hex digits, but small ones are read as well. The set is
    // built by hand, so no file is involved and "x" is just a name for errors.
    EXPECT_EQ(ResolveEntry(set, "t\\x01\\xff", "x").index, 0u);
}

TEST(EntryRef, KindOnlyBreaksTiesBetweenKinds) {
    ResourceSet set;
    for (int i = 0; i < 2; ++i) {
        BitmapHeader header;
        header.Name = NameFieldOf("door");
        set.TextureList.push_back(TTexture::CreateFromPIG(header));
    }
    try {
        // Both entries are bitmaps, so preferring a sound does not single out either. The lookup
        // has to report the tie and not pick the first one.
        ResolveEntry(set, "door", "x", EntryKind::Sound);
        ADD_FAILURE() << "resolved";
    } catch (const CliFailure& failure) {
        // Wrapped in a string because two plain character pointers would be compared by address.
        EXPECT_EQ(std::string(failure.what()),
                  "'door' names several entries (@0, @1); name one by its position as @INDEX");
    }
}

TEST(EntryRef, FileKindsFollowExtensionsAndContent) {
    EXPECT_EQ(KindOfExtension("a/b.BMP"), EntryKind::Bitmap);
    EXPECT_EQ(KindOfExtension("b.wav"), EntryKind::Sound);
    // Only the last extension counts, and .txt belongs to neither kind.
    EXPECT_EQ(KindOfExtension("b.wav.txt"), std::nullopt);
    const TempDir dir;
    // These files hold little more than their first letters, so the kind is told from those and
    // not from a complete header. A lone R is too short to count as RIFF.
    WriteFile(dir.File("p"), {'B', 'M', 0, 0});
    WriteFile(dir.File("s"), {'R', 'I', 'F', 'F', 0});
    WriteFile(dir.File("x"), {'R'});
    EXPECT_EQ(KindOfContent(dir.File("p")), EntryKind::Bitmap);
    EXPECT_EQ(KindOfContent(dir.File("s")), EntryKind::Sound);
    EXPECT_EQ(KindOfContent(dir.File("x")), std::nullopt);
    const std::pair<const char*, EntryKind> magics[] = {{"\x89PNG", EntryKind::Bitmap},
                                                        {"FORM", EntryKind::Sound},
                                                        {"fLaC", EntryKind::Sound},
                                                        {"OggS", EntryKind::Sound}};
    for (const auto& [magic, kind] : magics) {
        // Copies exactly the four bytes of the mark, without the terminating zero of the literal.
        WriteFile(dir.File("m"), std::vector<std::uint8_t>(magic, magic + 4));
        EXPECT_EQ(KindOfContent(dir.File("m")), kind) << magic;
    }
    // A file that does not exist gives no kind and does not throw.
    EXPECT_EQ(KindOfContent(dir.File("missing")), std::nullopt);
}

} // namespace
} // namespace quorvel::cli::test
