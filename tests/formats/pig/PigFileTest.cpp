// SPDX-License-Identifier: GPL-3.0-or-later
// The resource file as a value: what its first bytes say, its directory read and written, the
// sizes its bodies take, and the layout of a file written anew.

#include "common/ByteWriter.h"
#include "common/DataError.h"
#include "formats/pig/BodyLayout.h"
#include "formats/pig/PigBodySize.h"
#include "formats/pig/PigDirectory.h"
#include "formats/pig/PigIdentity.h"
#include "formats/pig/PigLayout.h"
#include "testkit/RealPigs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace quorvel {
namespace {

using testing::Bitmap;
using testing::FreeVersionPig;
using testing::HighResolutionPig;
using testing::PatternBody;
using testing::PigBuilder;
using testing::Sound;

using Bytes = std::vector<std::uint8_t>;

Bytes Words(std::initializer_list<std::int32_t> words, std::size_t size) {
    Bytes bytes;
    for (std::int32_t word : words) {
        const auto b = I32Bytes(word);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    // The resize pads with zeros or cuts, so a case can set the file's length apart from the words
    // it starts with.
    bytes.resize(size, 0);
    return bytes;
}

Bytes Slice(const Bytes& bytes, std::int64_t from, std::int64_t size) {
    // The start is clamped first, then the size to what remains. A range beyond the end gives
    // fewer bytes or none, as a read from a file would. Neither argument may be negative.
    from = std::min<std::int64_t>(from, std::int64_t(bytes.size()));
    size = std::min<std::int64_t>(size, std::int64_t(bytes.size()) - from);
    return Bytes(bytes.begin() + from, bytes.begin() + from + size);
}

// Identification as an open does it: the first bytes, then the counts where they point.
PigIdentity Identify(const Bytes& file) {
    const Bytes leading = Slice(file, 0, PigProbeSize);
    // Where the directory is at the file's start the offset is 0, and the counts are the leading
    // bytes over again.
    const Bytes counts = Slice(file, DirectoryOffsetOf(leading), PigProbeSize);
    return IdentifyPig(leading, counts, std::int64_t(file.size()));
}

PigDirectory DirectoryOf(const Bytes& file) {
    const PigIdentity identity = Identify(file);
    // The check comes first because the size is dereferenced below without one, and a refused file
    // need not have it.
    EXPECT_TRUE(identity.Accepted());
    return ReadPigDirectory(identity, Slice(file, DirectoryHeadersStart(identity),
                                            std::int64_t(*DirectoryHeadersSize(identity))));
}

TEST(IdentifyPig, WhatTheFirstBytesSay) {
    using K = PigKind;
    using R = PigRefusal;
    const auto later = [](std::int32_t version, std::int32_t count, std::size_t size) {
        Bytes bytes = Words({0, version, count}, size);
        // The signature replaces the zero word at the start, so the version is at byte 4 and the
        // count at byte 8. The size must be at least 4.
        std::copy_n("PPIG", 4, bytes.begin());
        return bytes;
    };
    // Five headers would need 12 + 5 * 18 = 102 bytes, so these 40 are too few. Cut shorter still,
    // the same bytes serve the cases without a whole count.
    const Bytes laterGame = later(2, 5, 40);
    struct Case {
        const char* what;
        Bytes bytes;
        PigKind kind;
        PigRefusal refusal;
        std::int32_t directoryOffset, bitmaps, sounds;
    };
    // The cases sit on both sides of each limit. A first word up to 9999 is a bitmap count, from
    // 10000 on a directory offset. Two counts at 10000 end at byte 10008, so 10007 bytes are
    // refused. A refused file still reports the numbers that could be read from it.
    const Case cases[] = {
        {"24 bytes", Words({0, 0}, 24), K::NotAResourceFile, R::TooShort, 0, 0, 0},
        {"25 bytes, counts 0", Words({0, 0}, 25), K::Version10, R::None, 0, 0, 0},
        {"4000 bitmaps, 400 sounds", Words({4000, 400}, 25), K::Version10, R::None, 0, 4000, 400},
        {"negative counts pass", Words({-5, -1}, 25), K::Version10, R::None, 0, -5, -1},
        {"first word 9999 is the bitmap count", Words({9999, 0}, 25), K::NotAResourceFile,
         R::TooManyBitmaps, 0, 9999, 0},
        {"401 sounds", Words({0, 401}, 25), K::NotAResourceFile, R::TooManySounds, 0, 0, 401},
        {"directory at 10000, counts at the very end", Words({10000, 0, 0}, 10008), K::Version14,
         R::None, 10000, 0, 0},
        {"directory at 10000, one byte short", Words({10000}, 10007), K::NotAResourceFile,
         R::CountsOutside, 10000, 0, 0},
        {"the later game's, 5 headers in 40 bytes", laterGame, K::LaterGame, R::HeadersOutside, 0,
         5, 0},
        {"the later game's, 5 headers at the very end", later(2, 5, 102), K::LaterGame, R::None, 0,
         5, 0},
        {"the later game's, no bitmaps", later(2, 0, 12), K::LaterGame, R::None, 0, 0, 0},
        {"the later game's, a negative count", later(2, -1, 40), K::LaterGame, R::HeadersOutside, 0,
         -1, 0},
        {"the later game's, version 3", later(3, 0, 40), K::LaterGame, R::UnknownVersion, 0, 0, 0},
        {"the later game's, version 1", later(1, 0, 40), K::LaterGame, R::UnknownVersion, 0, 0, 0},
        {"the later game's, 11 bytes", Slice(laterGame, 0, 11), K::LaterGame, R::TooShort, 0, 0, 0},
        {"the later game's signature alone", Slice(laterGame, 0, 4), K::LaterGame, R::TooShort, 0,
         0, 0},
        {"empty", {}, K::NotAResourceFile, R::TooShort, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const PigIdentity identity = Identify(c.bytes);
        EXPECT_EQ(identity.Kind, c.kind) << c.what;
        EXPECT_EQ(identity.Refusal, c.refusal) << c.what;
        EXPECT_EQ(identity.DirectoryOffset, c.directoryOffset) << c.what;
        EXPECT_EQ(identity.BitmapCount, c.bitmaps) << c.what;
        EXPECT_EQ(identity.SoundCount, c.sounds) << c.what;
        // Accepted() must follow from the refusal alone: the later game's files keep their kind
        // even when they are refused.
        EXPECT_EQ(identity.Accepted(), c.refusal == R::None) << c.what;
    }
}

TEST(ReadPigDirectory, NegativeCountsAndShortDirectoriesAreErrors) {
    // Identification lets negative counts of the first game's files through, and the error comes
    // when the size of the headers is asked for.
    for (const Bytes& file : {Words({-5, 0}, 25), Words({0, -1}, 25)}) {
        const Parsed<std::size_t> size = DirectoryHeadersSize(Identify(file));
        ASSERT_FALSE(size);
        EXPECT_EQ(size.Fault()->Text, "List index out of bounds");
    }
    // Two bitmap headers take 2 * 17 = 34 bytes, but only 22 follow the two counts.
    const Bytes twoHeaders = Words({2, 0}, 30);
    EXPECT_EQ(*DirectoryHeadersSize(Identify(twoHeaders)), 34u);
    // The slice asks for 34 bytes and gets those 22, so the reader itself must notice the
    // shortage.
    EXPECT_THROW(ReadPigDirectory(Identify(twoHeaders), Slice(twoHeaders, 8, 34)), DataError);
}

// What the real files hold: every body at its true size, back to back in directory order, the
// last one ending with the file.
TEST(PigBodySize, RealFilesAreFilledByTheirBodies) {
    struct Shape {
        PigBuilder pig;
        std::vector<std::uint32_t> rows;
    };
    // The rows are given apart from the builder, since a height of 480 does not fit the height
    // byte and has to be found from the body.
    const Shape shapes[] = {{FreeVersionPig(), {4, 2}}, {HighResolutionPig(), {112, 480, 2, 2, 1}}};
    for (const Shape& shape : shapes) {
        const Bytes file = shape.pig.Build();
        const PigDirectory directory = DirectoryOf(file);
        ASSERT_EQ(directory.Bitmaps.size(), shape.rows.size());
        std::int64_t next = directory.DataAreaStart();
        for (std::size_t i = 0; i < directory.Bitmaps.size(); ++i) {
            const BitmapHeader& header = directory.Bitmaps[i];
            // The slice runs to the end of the file, because the body's size is what the test is
            // about to find out.
            const Bytes body =
                Slice(file, directory.DataAreaStart() + header.Offset, std::int64_t(file.size()));
            // The rows come before the size, which depends on them. Only RowProbeSize bytes are
            // passed, so this also shows that the probe is long enough.
            const std::uint32_t rows =
                PictureRows(header, Slice(body, 0, std::int64_t(RowProbeSize(header))));
            EXPECT_EQ(rows, shape.rows[i]) << i;
            const std::int32_t size =
                (header.Flags & FlagCompressed) != 0
                    ? CompressedBodySize(body, header.Width(), rows).value_or(-1)
                    : PlainBodySize(header.Width(), rows);
            EXPECT_EQ(size, std::int32_t(shape.pig.bitmaps[i].body.size())) << i;
            // Each offset must be where the body before it ended, so a gap or an overlap shows at
            // the entry where it begins.
            EXPECT_EQ(directory.DataAreaStart() + header.Offset, next) << i;
            next += size;
        }
        // The sounds carry on from the same position, as their bodies follow the bitmaps' without
        // a gap.
        for (std::size_t i = 0; i < directory.Sounds.size(); ++i) {
            const SoundHeader& header = directory.Sounds[i];
            EXPECT_EQ(header.StoredSize(), std::int32_t(shape.pig.sounds[i].body.size())) << i;
            EXPECT_EQ(directory.DataAreaStart() + header.Offset, next) << i;
            next += header.StoredSize();
        }
        EXPECT_EQ(next, std::int64_t(file.size()));
    }
    // The free version's packed sounds: ceil(Length / 2) bytes, the odd Length rounded up.
    const PigDirectory free = DirectoryOf(FreeVersionPig().Build());
    // Length counts what is played, and the packed body has half as many bytes: 1001 / 2 rounded
    // up is 501.
    EXPECT_EQ(free.Sounds[0].Length, 1001);
    EXPECT_EQ(free.Sounds[0].StoredSize(), 501);
    EXPECT_FALSE(free.Sounds[2].Packed());
}

TEST(RealFiles, RowTablesAreToldApartByTheBody) {
    const std::vector<std::uint8_t> wide =
        testing::WideCompressedBody(640, 480, testing::HighResPixel);
    // The height byte keeps just the low eight bits of 480, which is 224. The true height comes
    // out only because the body's table of two-byte sizes adds up for 480 rows.
    EXPECT_EQ(CompressedPictureRows(wide, 224), 480u);
    EXPECT_EQ(RowTableOf(wide, 480), RowTable::Wide);
    // A narrow body: 4 + 2 rows of 3 bytes each.
    const std::vector<std::uint8_t> narrow{12, 0, 0, 0, 3, 3, 0xE2, 5, 0xE0, 0xE2, 6, 0xE0};
    EXPECT_EQ(CompressedPictureRows(narrow, 2), 2u);
    EXPECT_EQ(RowTableOf(narrow, 2), RowTable::Narrow);
    // A wide body cut short, or one whose size word does not match its table, is taken by its
    // height byte.
    EXPECT_EQ(CompressedPictureRows(std::span(wide).first(900), 224), 224u);
    std::vector<std::uint8_t> lying = wide;
    // Flipping the lowest bit puts the size word off by one, which is enough for the table not to
    // match.
    lying[0] ^= 1;
    EXPECT_EQ(CompressedPictureRows(lying, 224), 224u);
}

TEST(PigBodySize, CompressedSizeWords) {
    // The smallest size for 10 rows is the word itself and one size byte for each row. With 11
    // rows the same word is too small.
    const Bytes word = I32Bytes(4 + 10);
    EXPECT_EQ(CompressedBodySize(word, 1, 10), std::optional<std::int32_t>(14));
    EXPECT_EQ(CompressedBodySize(word, 1, 11), std::nullopt) << "below 4 + rows";
    EXPECT_EQ(CompressedBodySize(Slice(word, 0, 3), 1, 0), std::nullopt) << "no whole word";
    EXPECT_EQ(CompressedBodySize(I32Bytes(-1), 1, 0), std::nullopt);
    // The longest a 64 x 64 picture can take, and a 640-wide one of 480 rows in its wide table;
    // one byte more is no such picture's body, however large the file.
    struct Longest {
        std::uint16_t width;
        std::uint32_t rows;
        std::int64_t longest;
    };
    for (const auto& [width, rows, longest] :
         {Longest{64, 64, 4 + 128 + 64 * 255}, Longest{640, 480, 4 + 960 + 480 * 1281}}) {
        EXPECT_EQ(MaxCompressedBodySize(width, rows), longest);
        EXPECT_EQ(CompressedBodySize(I32Bytes(std::int32_t(longest)), width, rows), longest);
        // The word is judged by the picture's size alone; the buffer here holds nothing but the
        // word.
        EXPECT_EQ(CompressedBodySize(I32Bytes(std::int32_t(longest + 1)), width, rows),
                  std::nullopt);
    }
    EXPECT_EQ(CompressedBodySize(I32Bytes(0x7FFFFFFF), 64, 64), std::nullopt);
}

TEST(PigDirectory, ReadAndWrittenBackByteForByte) {
    for (const PigBuilder& pig : {FreeVersionPig(), HighResolutionPig()}) {
        const Bytes file = pig.Build();
        const PigDirectory directory = DirectoryOf(file);
        EXPECT_EQ(directory.DirectoryOffset, std::int32_t(pig.leading.size()));
        // Two counts take 8 bytes, a bitmap header 17 and a sound header 20, all behind the
        // leading bytes.
        EXPECT_EQ(directory.DataAreaStart(),
                  std::int64_t(pig.leading.size() + 8 + 17 * pig.bitmaps.size() +
                               20 * pig.sounds.size()));
        // The encoded directory starts at the counts. The leading bytes are not part of it and are
        // joined to it by EncodePigFileStart.
        EXPECT_EQ(EncodePigDirectory(directory),
                  Slice(file, directory.DirectoryOffset, directory.Size()));
        // The leading bytes of a version 1.4 file are carried, their first word the offset.
        EXPECT_EQ(EncodePigFileStart(Slice(file, 0, directory.DirectoryOffset), directory),
                  Slice(file, 0, directory.DataAreaStart()));
    }
    const PigDirectory hires = DirectoryOf(HighResolutionPig().Build());
    EXPECT_EQ(EntryNameOf(hires.Bitmaps[3].Name), "odd");
    // These bytes have bits set that the tests do not otherwise use, and they must come through
    // reading unchanged.
    EXPECT_EQ(hires.Bitmaps[3].Frame, 0xC7);
    EXPECT_EQ(hires.Bitmaps[3].Flags, 0xF4);
    EXPECT_EQ(hires.Bitmaps[3].AverageColor, 0x99);
}

TEST(PigLayout, BodiesInListOrderAfterTheCarriedLeadingBytes) {
    PigFileContents contents;
    contents.Leading = PatternBody(10002, 4);
    // The offset 999 is there to be ignored: the layout computes offsets from the bodies' sizes.
    contents.Bitmaps = {BitmapHeader{.WidthByte = 2, .HeightByte = 1, .Offset = 999},
                        BitmapHeader{.WidthByte = 1, .HeightByte = 1}};
    contents.BitmapBodies = {{1, 2}, {3}};
    contents.Sounds = {SoundHeader{.Length = 2, .DataLength = 2}};
    contents.SoundBodies = {{4, 5}};
    const Bytes file = EncodePigFile(contents);

    const PigDirectory directory = DirectoryOf(file);
    // The directory read from the written file must equal the planned one, so layout and encoding
    // cannot drift apart.
    EXPECT_EQ(directory, LayOutPigFile(contents));
    EXPECT_EQ(directory.DirectoryOffset, 10002);
    EXPECT_EQ(directory.Bitmaps[0].Offset, 0);
    EXPECT_EQ(directory.Bitmaps[1].Offset, 2);
    // The sound follows both bitmaps' bodies, 2 + 1 = 3 bytes.
    EXPECT_EQ(directory.Sounds[0].Offset, 3);
    // The first four bytes are left out, since the directory's offset is written over them. The
    // other 9998 must be as they were given.
    EXPECT_EQ(Slice(file, 4, 9998), Slice(contents.Leading, 4, 9998));
    // Asking for 100 bytes and getting these five also shows that nothing follows the last body.
    EXPECT_EQ(Slice(file, directory.DataAreaStart(), 100), (Bytes{1, 2, 3, 4, 5}));

    contents.Leading.resize(9999);
    EXPECT_THROW(LayOutPigFile(contents), std::invalid_argument) << "would read as version 1.0";
    // Without leading bytes the contents are laid out as version 1.0, so the error that follows
    // can only come from the sound that has no body.
    contents.Leading.clear();
    contents.SoundBodies.clear();
    EXPECT_THROW(LayOutPigFile(contents), std::invalid_argument);
    // 10000 leading bytes would be long enough; what is refused is a directory that does not start
    // where they end.
    EXPECT_THROW(EncodePigFileStart(Bytes(10000), PigDirectory{}), std::invalid_argument);
}

TEST(PigLayout, OffsetsEndAtTwoGigabytes) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    PackedOffsets offsets;
    // Next gives the start of the body and then adds its size, so it is the sum before the
    // addition that is returned.
    EXPECT_EQ(offsets.Next(Max), 0);
    EXPECT_EQ(offsets.Next(1), Max); // the last body may end beyond
    try {
        // The sum is now one above the largest offset. Even an empty body is refused, because its
        // start could not be stored in the header.
        offsets.Next(0);
        // This is reached only if nothing was thrown. An error of another type is not caught below
        // and fails the test as well.
        ADD_FAILURE() << "no error";
    } catch (const DataError& error) {
        EXPECT_STREQ(error.what(), "The resource file would grow beyond 2 GB");
    }
}

} // namespace
} // namespace quorvel
