// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/hog/Hog.h"

#include "testkit/FaultTexts.h"
#include "testkit/HogBuilder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace formats = quorvel::formats;

using Bytes = std::vector<std::uint8_t>;

using quorvel::testing::FaultTexts;
using quorvel::testing::HogBuilder;

// A header is 17 bytes: 13 for the name, here 11 characters and two zeros, then the size with its
// lowest byte first, so 0x01020304 is stored as 4, 3, 2, 1.
TEST(HogEntryHeader, EncodesNameFieldAndLittleEndianSize) {
    formats::HogEntryHeader header;
    header.PutName("LEVEL01.RDL");
    header.size = 0x01020304;
    const auto bytes = header.Encode();
    const Bytes expected{'L', 'E', 'V', 'E', 'L', '0', '1', '.', 'R', 'D', 'L', 0, 0, 4, 3, 2, 1};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(formats::HogEntryHeader::Decode(bytes).size, 0x01020304u);
}

// PutName writes the name and its ending zero and leaves the rest of the field alone. "A.RDL" and
// its zero cover the first 6 bytes of "LONGNAME1.RDL", so "ME1.RDL" stays behind; Name stops at
// the zero.
TEST(HogEntryHeader, ReusedHeaderKeepsTailOfLongerNameButReadsShortName) {
    formats::HogEntryHeader header;
    header.PutName("LONGNAME1.RDL");
    header.PutName("A.RDL");
    const auto bytes = header.Encode();
    // The explicit length of 13 is needed because the expected text has a zero inside, where a
    // plain literal would end.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), std::string("A.RDL\0ME1.RDL", 13));
    EXPECT_EQ(formats::HogEntryHeader::Decode(bytes).Name(), "A.RDL");

    // This variant clears the rest of the field, so nothing of the earlier names remains.
    header.PutNameZeroFilled("B.RDL");
    EXPECT_EQ(std::string(header.name.begin(), header.name.end()),
              std::string("B.RDL\0\0\0\0\0\0\0\0", 13));
}

// Nine characters and ".RDL" fill all 13 bytes, so reading the name must stop at the field's end
// without finding a zero. One character more no longer fits.
TEST(HogEntryHeader, ThirteenCharacterNameHasNoTerminator) {
    formats::HogEntryHeader header;
    header.PutName("ABCDEFGHI.RDL");
    EXPECT_EQ(header.Name(), "ABCDEFGHI.RDL");
    EXPECT_TRUE(formats::HogNameFits("ABCDEFGHI.RDL"));
    EXPECT_FALSE(formats::HogNameFits("ABCDEFGHIJ.RDL"));
}

TEST(WalkHog, SignatureOnlyIsAnEmptyArchive) {
    const auto walk = formats::WalkHog(HogBuilder().Bytes());
    EXPECT_EQ(walk.end, formats::HogWalkEnd::Complete);
    EXPECT_TRUE(walk.members.empty());
}

// The signature takes 3 bytes and a header 17, so the first data starts at 20 and the second
// header at 23. The second member has no data, which puts the third header at 40.
TEST(WalkHog, ReadsEntriesIncludingEmptyAndFullWidthNames) {
    const auto archive = HogBuilder()
                             .Entry("A.RDL\0TAIL", "xyz")
                             .Entry("EMPTY.RDL", "")
                             .Entry("ABCDEFGHI.RDL", "12")
                             .Bytes();
    const auto walk = formats::WalkHog(archive);
    ASSERT_EQ(walk.end, formats::HogWalkEnd::Complete);
    ASSERT_EQ(walk.members.size(), 3u);
    EXPECT_EQ(walk.members[0].name, "A.RDL");
    EXPECT_EQ(walk.members[0].dataOffset, 20u);
    EXPECT_EQ(walk.members[0].size, 3u);
    EXPECT_EQ(walk.members[1].name, "EMPTY.RDL");
    EXPECT_EQ(walk.members[1].size, 0u);
    EXPECT_EQ(walk.members[2].headerOffset, 40u);
    EXPECT_EQ(walk.members[2].name, "ABCDEFGHI.RDL");
    EXPECT_EQ(walk.endOffset, archive.size());
}

// The whole archive is 44 bytes: signature to 3, first header to 20, its data to 23, second header
// to 40, its data to 44. Members that were complete before the cut are still listed.
TEST(WalkHog, ReportsWhereAnArchiveIsCut) {
    const auto whole = HogBuilder().Entry("A.RDL", "xyz").Entry("B.RDL", "data").Bytes();
    struct Case {
        std::size_t length;
        formats::HogWalkEnd end;
        std::size_t members;
    };
    // A cut at 23 falls exactly between two members and cannot be told from a whole archive, so it
    // counts as complete with one member.
    const Case cases[] = {
        {0, formats::HogWalkEnd::NoSignature, 0},
        {2, formats::HogWalkEnd::NoSignature, 0},
        {10, formats::HogWalkEnd::TruncatedHeader, 0},
        {21, formats::HogWalkEnd::TruncatedData, 0},
        {23, formats::HogWalkEnd::Complete, 1},
        {30, formats::HogWalkEnd::TruncatedHeader, 1},
        {whole.size() - 1, formats::HogWalkEnd::TruncatedData, 1},
    };
    for (const auto& c : cases) {
        const auto walk = formats::WalkHog(std::span(whole).first(c.length));
        EXPECT_EQ(walk.end, c.end) << "length " << c.length;
        EXPECT_EQ(walk.members.size(), c.members) << "length " << c.length;
    }
    Bytes wrong = whole;
    wrong[0] = 'X';
    EXPECT_EQ(formats::WalkHog(wrong).end, formats::HogWalkEnd::NoSignature);
}

TEST(WalkHog, HugeSizeFieldIsTruncationNotOverflow) {
    auto archive = HogBuilder().Entry("A.RDL", "").Bytes();
    // The size field is at 16 to 19, behind the 3-byte signature and the 13-byte name. Data
    // starting at 20 with 4294967295 bytes would end at 19 in 32-bit arithmetic, which would seem
    // to lie inside the file.
    archive[16] = archive[17] = archive[18] = archive[19] = 0xFF;
    EXPECT_EQ(formats::WalkHog(archive).end, formats::HogWalkEnd::TruncatedData);
}

TEST(ReadHogMembers, KeepsTheNameFieldAsStoredAndRefusesWhatIsNoWholeArchive) {
    // With one header reused for all members, the second name field keeps the end of the first
    // name, which gives the test stale bytes to look for.
    const auto whole = HogBuilder(quorvel::testing::HogNameFields::OneHeaderReused)
                           .Entry("LONGNAME1.RDL", "xyz")
                           .Entry("B.RDL", "data")
                           .Bytes();
    const auto members = formats::ReadHogMembers(whole);
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 2u);
    EXPECT_EQ((*members)[1].name, "B.RDL");
    // The name ends at the zero, but the stored field keeps all 13 bytes, so the leftover
    // "ME1.RDL" is still available to a caller.
    EXPECT_EQ(formats::HogNameFieldText((*members)[1].nameField),
              std::string("B.RDL\0ME1.RDL", 13));
    EXPECT_EQ(formats::HogNameFieldText((*members)[0].nameField), "LONGNAME1.RDL");

    struct Case {
        std::size_t length;
        const char* fault;
    };
    // Where WalkHog lists the members before the cut, this reader gives a fault instead of a
    // partial list. Members count from 0; the offset is that of the header or of the data,
    // whichever was cut.
    const Case cases[] = {
        {2, "Not a HOG archive (it does not start with \"DHF\")"},
        {10, "the archive ends inside the header of member 0 at offset 3"},
        {30, "the archive ends inside the header of member 1 at offset 23"},
        {whole.size() - 1,
         "the archive ends inside the data of member 1 (B.RDL, 4 bytes at offset 40)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FaultTexts(formats::ReadHogMembers(std::span(whole).first(c.length))),
                  std::vector<std::string>{c.fault})
            << "length " << c.length;
    }
}

TEST(HogEntryHeaderFor, StoresTheFieldZeroFilledAndRefusesWhatTheHeaderCannotHold) {
    // The 12 given bytes, including those behind the zero, are kept and one zero fills the field
    // to 13. Name still ends at the first zero.
    const auto tail = formats::HogEntryHeaderFor(std::string_view("A.RDL\0ME.RDL", 12), 7);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->Name(), "A.RDL");
    EXPECT_EQ(std::string(tail->name.begin(), tail->name.end()),
              std::string("A.RDL\0ME.RDL\0", 13));
    EXPECT_EQ(tail->size, 7u);
    // Both limits at once: a name of exactly 13 characters and the largest size that the 4-byte
    // field can hold are accepted.
    EXPECT_EQ(formats::HogEntryHeaderFor("ABCDEFGHI.RDL", formats::HogMaxMemberSize)->Name(),
              "ABCDEFGHI.RDL");

    struct Case {
        std::string_view field;
        std::uint64_t size;
        const char* fault;
    };
    // A field that starts with a zero has an empty name whatever follows, so it is refused like an
    // empty field. The size is one past the limit and needs the 64-bit type to reach the check
    // without wrapping to 0.
    const Case cases[] = {
        {"", 0, "a member needs a name"},
        {std::string_view("\0A.RDL", 6), 0, "a member needs a name"},
        {"ABCDEFGHIJ.RDL", 0, "the name ABCDEFGHIJ.RDL does not fit the 13-byte name field"},
        {"A.RDL", formats::HogMaxMemberSize + 1,
         "larger than an archive member can be (4294967295 bytes)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FaultTexts(formats::HogEntryHeaderFor(c.field, c.size)),
                  std::vector<std::string>{c.fault})
            << c.field;
    }
}

} // namespace
