// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ByteReader.h"

#include "common/ByteWriter.h"
#include "common/DataError.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using quorvel::ByteReader;
using quorvel::ByteWriter;
using quorvel::DataError;

// Writes fields of several widths, checks the exact bytes, reads them back, and then drives a
// reader past its end in several ways. The bytes are compared with a literal list before the
// reader sees them, so a writer and a reader that share one wrong byte order cannot pass together.
// The second test builds a new reader for each overrun and expects a DataError that leaves the
// position where it was.
TEST(ByteWriter, WritesLittleEndianFieldsThatTheReaderReadsBack) {
    ByteWriter writer;
    writer.U32(0x04030201);
    writer.Tag("RIFF");
    writer.U8(0xFE);
    writer.U16(0xBEEF);
    writer.U32(0xDEADBEEF);
    writer.I32(-2);
    writer.Zeros(2);
    const std::vector<std::uint8_t> bytes = writer.Release();
    const std::vector<std::uint8_t> expected = {1,    2,    3,    4,    'R',  'I',  'F',
                                                'F',  0xFE, 0xEF, 0xBE, 0xEF, 0xBE, 0xAD,
                                                0xDE, 0xFE, 0xFF, 0xFF, 0xFF, 0,    0};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(quorvel::I32Bytes(-2), (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));

    ByteReader reader(bytes);
    EXPECT_EQ(reader.U32(), 0x04030201u);
    EXPECT_TRUE(reader.Tag("RIFF"));
    EXPECT_EQ(reader.U8(), 0xFE);
    EXPECT_EQ(reader.U16(), 0xBEEF);
    EXPECT_EQ(reader.U32(), 0xDEADBEEFu);
    EXPECT_EQ(reader.I32(), -2);
    // 4 + 4 + 1 + 2 + 4 + 4 = 19 bytes are read, which leaves the two zeros.
    EXPECT_EQ(reader.Position(), 19u);
    EXPECT_EQ(reader.Remaining(), 2u);
    reader.Seek(4);
    // A tag that differs returns false but still uses up its four bytes (4 to 8); having fewer
    // than four bytes left throws instead.
    EXPECT_FALSE(reader.Tag("WAVE"));
    EXPECT_EQ(reader.Position(), 8u);
}

TEST(ByteReader, NeverReadsOutsideItsInputAndStaysPut) {
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    const struct {
        const char* what;
        void (*read)(ByteReader&);
    } overruns[] = {
        {"U32", [](ByteReader& r) { r.U32(); }},
        {"I32", [](ByteReader& r) { r.I32(); }},
        {"Take", [](ByteReader& r) { r.Take(3); }},
        {"Skip", [](ByteReader& r) { r.Skip(3); }},
        {"Seek", [](ByteReader& r) { r.Seek(4); }},
        {"Tag", [](ByteReader& r) { r.Tag("RIFF"); }},
        {"huge Skip", [](ByteReader& r) { r.Skip(SIZE_MAX); }},
    };
    // The huge skip guards against overflow: 1 + SIZE_MAX wraps to 0, which a bounds check on the
    // sum would accept.
    for (const auto& overrun : overruns) {
        ByteReader reader(bytes);
        // After this byte two remain, so Take(3) and Skip(3) go one too far, and a kept position
        // of 1 differs from a new reader's 0.
        reader.U8();
        try {
            overrun.read(reader);
            ADD_FAILURE() << overrun.what << " read past the end";
        } catch (const DataError& error) {
            EXPECT_STREQ(error.what(), "Read beyond end of file") << overrun.what;
        }
        EXPECT_EQ(reader.Position(), 1u) << overrun.what;
        // The bytes 2 and 3 can still be read, so a reader stays usable after a failed call.
        EXPECT_EQ(reader.U16(), 0x0302) << overrun.what;
    }
    ByteReader empty({});
    EXPECT_EQ(empty.Take(0).size(), 0u);
    EXPECT_THROW(empty.U8(), DataError);
    ByteReader atEnd(bytes);
    // The size itself is a valid target for Seek; 4 in the table above is the first that throws.
    atEnd.Seek(3);
    EXPECT_EQ(atEnd.Remaining(), 0u);
}

} // namespace
