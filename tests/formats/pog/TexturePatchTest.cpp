// SPDX-License-Identifier: GPL-3.0-or-later
// The texture patch read from its bytes and written back.

#include "formats/pog/TexturePatch.h"

#include "testkit/PigBuilder.h"
#include "testkit/PogBuilder.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::CompressedBody;
using testing::PatternBody;
using testing::PogBitmap;
using testing::PogBuilder;

// A plain 4 x 3 body, a compressed one, one with 16-bit row sizes (flag 32) 300 wide through the
// size extension, and a frame whose name holds a digit after the NUL.
PogBuilder SomePatch() {
    // The last name is written as two literals because "\01" would be read as one octal escape
    // instead of a NUL and the digit 1. The length 8 is passed since a string built from the bare
    // literal would end at the NUL.
    return PogBuilder()
        .Bitmap(PogBitmap(12).Name("rock01").Size(4, 3).Body(PatternBody(12, 1)))
        .Bitmap(PogBitmap(3).Name("door05").Size(64, 64).Flags(8 | 1).AverageColor(9).Body(
            CompressedBody(90, 2)))
        .Bitmap(PogBitmap(1500).Name("sky").Size(300, 260).Flags(8 | 32).Body(
            CompressedBody(4 + 2 * 260 + 40, 3)))
        .Bitmap(PogBitmap(700)
                    .Name(std::string("mtrl01\0"
                                      "1",
                                      8))
                    .Frame(64 | 11)
                    .Size(2, 2)
                    .Flags(16)
                    .Body(PatternBody(4, 4)));
}

// An accepted patch gives the empty string, which equals none of the expected fault texts, so a
// case that is wrongly accepted still fails its comparison.
std::string FaultOf(const Parsed<TexturePatch>& patch) {
    return patch ? std::string() : patch.Fault()->Text;
}

TEST(TexturePatch, ReadsEveryEntryAndWritesTheSameBytes) {
    const Bytes bytes = SomePatch().Bytes();
    const Parsed<TexturePatch> patch = ReadTexturePatch(bytes);
    ASSERT_TRUE(patch) << FaultOf(patch);
    ASSERT_EQ(patch->Entries.size(), 4u);
    // The numbers 12, 3, 1500 and 700 are not sorted: entries keep the order in which the file
    // lists them.
    EXPECT_EQ(patch->Entries[0].BitmapNumber, 12);
    EXPECT_EQ(patch->Entries[0].Body, PatternBody(12, 1));
    EXPECT_EQ(patch->Entries[1].BitmapNumber, 3);
    EXPECT_EQ(patch->Entries[1].Body, CompressedBody(90, 2));
    // The size word, 260 row sizes of two bytes each and 40 bytes of codes make 564 bytes. A
    // reader that took one byte a row or missed the height extension would work with another table
    // size.
    EXPECT_EQ(patch->Entries[2].Body.size(), 4u + 520 + 40);
    const PatchEntry& frame = patch->Entries[3];
    EXPECT_EQ(frame.BitmapNumber, 700);
    // The first 8 header bytes are kept raw, so the digit behind the NUL survives. Cutting the
    // name at its NUL would break the byte-for-byte comparison below.
    EXPECT_EQ(std::string(frame.Header.begin(), frame.Header.begin() + 8), std::string("mtrl01\0"
                                                                                       "1",
                                                                                       8));
    EXPECT_EQ(frame.Header[8], 64 | 11);
    EXPECT_EQ(EncodeTexturePatch(*patch), bytes);
}

// Reading has to follow the offset in each header, not the order of the entries, while writing
// puts the bodies in entry order and so must renew the offsets.
TEST(TexturePatch, WriterLaysTheBodiesBackToBackAndKeepsTheRestOfEachHeader) {
    // Bodies stored in the reverse of the entries' order.
    const PogBitmap first = PogBitmap(5).Size(2, 2).Body(PatternBody(4, 1));
    const PogBitmap second =
        PogBitmap(6).Size(3, 2).Flags(4).AverageColor(77).Body(PatternBody(6, 2));
    const Bytes reversed =
        PogBuilder().Bitmap(PogBitmap(first).Offset(6)).Bitmap(PogBitmap(second).Offset(0)).Bytes();
    Bytes stored = reversed;
    // The file header takes 12 bytes and each entry 20, its number and its bitmap header, so the
    // bodies begin at 52. Offsets count from there: the second entry's 6 bytes go to 0 and the
    // first entry's 4 bytes to 6, matching the offsets set above.
    const std::size_t data = 12 + 2 * 20;
    std::copy(second.body.begin(), second.body.end(), stored.begin() + data);
    std::copy(first.body.begin(), first.body.end(), stored.begin() + data + 6);
    const Parsed<TexturePatch> patch = ReadTexturePatch(stored);
    ASSERT_TRUE(patch) << FaultOf(patch);
    EXPECT_EQ(patch->Entries[0].Body, PatternBody(4, 1));
    EXPECT_EQ(patch->Entries[1].Body, PatternBody(6, 2));

    // The 4 bytes of the first entry now come before the 6 of the second. Flags 4 and average
    // colour 77 must come through unchanged for the files to be equal.
    EXPECT_EQ(EncodeTexturePatch(*patch), PogBuilder().Bitmap(first).Bitmap(second).Bytes());
}

TEST(TexturePatch, RefusesWhatDoesNotHoldTogether) {
    const PogBitmap plain = PogBitmap(4).Size(4, 4).Body(PatternBody(16, 1));
    Bytes cutPlain = PogBuilder().Bitmap(plain).Bytes();
    // One byte less leaves 15 of the 16 that a plain 4 x 4 picture needs.
    cutPlain.resize(cutPlain.size() - 1);
    Bytes wrongTag = PogBuilder().Bytes();
    wrongTag[0] = 'X';
    struct Case {
        const char* what;
        Bytes bytes;
        std::string fault;
    };
    // The faults count entries from 1. Of the 48 bytes with one plain bitmap, 12 are the file
    // header, 20 the entry and 16 the body; the body's bytes are too few for a second entry, so a
    // count of 2 is refused. With flag 32 the row table of an 8-high picture ends at 4 + 2 * 8 =
    // 20, which makes a size word of 19 one too small. A compressed body stored as 50 bytes with a
    // size word of 200 is cut short, not invalid.
    const Case cases[] = {
        {"another signature", wrongTag, "Not a texture patch (it does not start with \"DPOG\")"},
        {"too short", Bytes{'D', 'P', 'O', 'G', 1, 0}, "The texture patch ends before its version"},
        {"no count", Bytes{'D', 'P', 'O', 'G', 1, 0, 0, 0, 5},
         "The texture patch ends before its count"},
        {"another version", PogBuilder().Version(2).Bytes(),
         "The texture patch has version 2; only version 1 is read"},
        {"negative count", PogBuilder().Count(-1).Bytes(),
         "The texture patch declares -1 bitmaps; its 12 bytes hold the numbers and headers of 0"},
        {"count beyond the file", PogBuilder().Bitmap(plain).Count(2).Bytes(),
         "The texture patch declares 2 bitmaps; its 48 bytes hold the numbers and headers of 1"},
        {"bitmap number 0", PogBuilder().Bitmap(plain).Bitmap(PogBitmap(0)).Bytes(),
         "Entry 2 of the texture patch has the bitmap number 0, which names no bitmap (numbers "
         "start at 1)"},
        {"a number twice",
         PogBuilder().Bitmap(plain).Bitmap(PogBitmap(9)).Bitmap(PogBitmap(4)).Bytes(),
         "Bitmap 4 is replaced twice in the texture patch (entries 1 and 3)"},
        {"negative offset", PogBuilder().Bitmap(PogBitmap(2).Offset(-5)).Bytes(),
         "The body of entry 1 of the texture patch (bitmap 2) at offset -5 lies outside the file"},
        {"offset beyond the end", PogBuilder().Bitmap(PogBitmap(2).Offset(1)).Bytes(),
         "The body of entry 1 of the texture patch (bitmap 2) at offset 1 lies outside the file"},
        {"plain body cut short", cutPlain,
         "The body of entry 1 of the texture patch (bitmap 4) needs 16 bytes; the file holds 15 "
         "of them"},
        {"compressed body cut short",
         PogBuilder()
             .Bitmap(PogBitmap(7).Size(8, 8).Flags(8).Body(CompressedBody(200, 1, 50)))
             .Bytes(),
         "The body of entry 1 of the texture patch (bitmap 7) needs 200 bytes; the file holds 50 "
         "of them"},
        {"size word below its row table",
         PogBuilder()
             .Bitmap(PogBitmap(7).Size(8, 8).Flags(8 | 32).Body(CompressedBody(19, 1)))
             .Bytes(),
         "The body of entry 1 of the texture patch (bitmap 7) has an invalid compressed size"},
        {"size word beyond any body of the picture",
         PogBuilder().Bitmap(PogBitmap(7).Size(2, 2).Flags(8).Body(CompressedBody(600, 1))).Bytes(),
         "The body of entry 1 of the texture patch (bitmap 7) has an invalid compressed size"},
        {"no size word",
         PogBuilder().Bitmap(PogBitmap(7).Size(8, 8).Flags(8).Body(Bytes{1, 2})).Bytes(),
         "The body of entry 1 of the texture patch (bitmap 7) has an invalid compressed size"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultOf(ReadTexturePatch(c.bytes)), c.fault) << c.what;
    }
}

// The writer throws where the reader returns a fault, since such a patch comes from the caller and
// not from a file. The two entries numbered 3 are not neighbours, so comparing each entry with the
// one before it would miss them.
TEST(TexturePatch, WriterRefusesNumbersNoPatchCanHold) {
    for (const std::vector<std::uint16_t>& numbers :
         {std::vector<std::uint16_t>{0}, std::vector<std::uint16_t>{3, 8, 3}}) {
        TexturePatch patch;
        for (const std::uint16_t number : numbers) {
            // Header and body are left empty, so the entries differ in nothing but their numbers.
            patch.Entries.push_back(PatchEntry{.BitmapNumber = number, .Header = {}, .Body = {}});
        }
        EXPECT_THROW(EncodeTexturePatch(patch), std::invalid_argument);
    }
}

} // namespace
} // namespace quorvel
