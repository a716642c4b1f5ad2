// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/Manifest.h"

#include "quorvel-cli/CliSupport.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

const std::string Columns = "file\tindex\tkind\tname\tframe\n";

// Returns the subject and the reason of a CliFailure as one text, or "accepted" if the manifest
// was read. A bad manifest that gets through then shows up as a plain difference between texts.
std::string FailureText(const std::string& text) {
    try {
        ParseManifest(text, "m.tsv");
    } catch (const CliFailure& failure) {
        return failure.Subject() + ": " + failure.what();
    }
    return "accepted";
}

TEST(Manifest, RowsReadBackAsWritten) {
    // The sound's frame of -1 means none and is written as an empty last field. The name b\x09 is
    // already in printable form, with a real backslash, and must pass through both ways without
    // being escaped again.
    const std::vector<ManifestRow> rows = {{"a#1.bmp", 0, EntryKind::Bitmap, "a", 64},
                                           {"b.wav", 3, EntryKind::Sound, "b\\x09", -1}};
    const std::string text = ManifestText(rows, "x.pig");
    EXPECT_EQ(text, "# quorvel-cli export of x.pig\n" + Columns +
                        "a#1.bmp\t0\tbitmap\ta\t64\nb.wav\t3\tsound\tb\\x09\t\n");
    EXPECT_EQ(ParseManifest(text, "m.tsv"), rows);
}

// Each text has a single fault, so the message shows which rule caught it. A file name may not
// lead out of the directory, a sound may not have a frame, and a bitmap's frame must fit in a
// byte: 256 is the first value too large.
TEST(Manifest, MalformedLinesAndPathsAreRefused) {
    EXPECT_EQ(FailureText("a.bmp\t0\tbitmap\ta\t0\n"),
              "m.tsv: line 1: not a quorvel-cli manifest (no column line)");
    // An empty text has no line to point at, so the message gives no number.
    EXPECT_EQ(FailureText(""), "m.tsv: not a quorvel-cli manifest (no column line)");
    EXPECT_EQ(FailureText(Columns + "a.bmp\t0\tbitmap\ta\n"),
              "m.tsv: line 2: expected 5 tab-separated fields, found 4");
    EXPECT_EQ(FailureText(Columns + "../a.bmp\t0\tbitmap\ta\t0\n"),
              "m.tsv: line 2: '../a.bmp' is not a plain file name in the directory");
    EXPECT_EQ(FailureText(Columns + "..\t0\tbitmap\ta\t0\n"),
              "m.tsv: line 2: '..' is not a plain file name in the directory");
    EXPECT_EQ(FailureText(Columns + "a.bmp\t-1\tbitmap\ta\t0\n"),
              "m.tsv: line 2: bad directory position '-1'");
    EXPECT_EQ(FailureText(Columns + "a.wav\t0\tsound\ta\t0\n"),
              "m.tsv: line 2: bad kind or frame 'sound', '0'");
    EXPECT_EQ(FailureText(Columns + "a.bmp\t0\tbitmap\ta\t256\n"),
              "m.tsv: line 2: bad kind or frame 'bitmap', '256'");
}

TEST(Manifest, RowsMustStillNameTheirEntry) {
    const CliWorkspace ws;
    const ResourceSet set = *ReadPIG(ws.pig);
    EXPECT_EQ(ManifestEntry(set, {"x", 2, EntryKind::Bitmap, "anim", 65}, "m").index, 2u);
    // Positions run through the bitmaps first and then the sounds. Position 6 is sound 1, counted
    // from 0, so the sounds of this file begin at 5.
    EXPECT_EQ(ManifestEntry(set, {"x", 6, EntryKind::Sound, "wall", -1}, "m"),
              (EntryPos{EntryKind::Sound, 1}));
    // Position, kind, name and frame must all agree with the file. The first row differs from the
    // accepted one only in its frame, 64 for 65; the third asks for a sound at a position held by
    // a bitmap; the last is one past the sound wall at 6.
    const std::vector<ManifestRow> stale = {{"x", 2, EntryKind::Bitmap, "anim", 64},
                                            {"x", 0, EntryKind::Bitmap, "door", 0},
                                            {"x", 0, EntryKind::Sound, "wall", -1},
                                            {"x", 7, EntryKind::Sound, "wall", -1}};
    for (const ManifestRow& row : stale) {
        EXPECT_THROW(ManifestEntry(set, row, "m"), CliFailure) << row.index << row.name;
    }
}

} // namespace
} // namespace quorvel::cli::test
