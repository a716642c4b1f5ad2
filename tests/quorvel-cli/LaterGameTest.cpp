// SPDX-License-Identifier: GPL-3.0-or-later
// The later game's resource file through the command line: info and list with its true sizes, an
// unchanged save, and texture patches written, listed, opened over their file and written anew.
#include "CliFixtures.h"
#include "formats/pog/TexturePatch.h"
#include "testkit/AppendBytes.h"

#include <algorithm>

namespace quorvel::cli::test {
namespace {

using quorvel::testing::CodedBody;
using quorvel::testing::LaterBitmap;
using quorvel::testing::PatternBody;
using quorvel::testing::PigBuilder;

// Draws 4 x 4 squares of two palette values. At (0, 0) the sum is 0 and gives 3, at (4, 0) it is 1
// and gives 0xF1, at (4, 4) it is 2 and gives 3 again. 0xF1 lies above 0xE0, the byte that ends a
// row in the compressed bodies below, so coded rows have to cope with such pixels too.
std::uint8_t Checks(int x, int y) {
    return static_cast<std::uint8_t>((x / 4 + y / 4) % 2 == 0 ? 3 : 0xF1);
}

// The expected texts and offsets below are worked out from this order and count. Directory
// positions start at 0, while a patch numbers bitmaps from 1, so the second mtrl01 is position 2
// and bitmap number 3. With 12 bytes of file header and 18 for each of the four entries, the
// bodies start at 12 + 4 * 18 = 84. Adding or moving a bitmap shifts all of these.
PigBuilder LaterPig() {
    PigBuilder pig;
    pig.layout = HeaderLayout::LaterGame;
    pig.bitmaps.push_back(LaterBitmap("wall", 16, 16, CodedBody(16, 16, Checks, false), 8));
    pig.bitmaps.push_back(LaterBitmap("mtrl01", 8, 8, PatternBody(64, 1), 0, 64));
    pig.bitmaps.push_back(LaterBitmap("mtrl01", 8, 8, PatternBody(64, 2), 16, 65));
    // Puts a stray '1' behind the end of the name, which a byte-for-byte save has to carry over.
    // It changes back(), so it must come before title is added.
    pig.bitmaps.back().nameField = NameField{'m', 't', 'r', 'l', '0', '1', '\0', '1'};
    pig.bitmaps.push_back(LaterBitmap("title", 320, 200, PatternBody(320 * 200, 3)));
    return pig;
}

// The base is constructed first, so dir already exists when the two paths are made from it. The
// first game's file of the base, pig, stays available beside d2 for the tests that compare the two
// layouts.
struct LaterWorkspace : CliWorkspace {
    std::string d2 = dir.File("d2.pig");
    std::string bmp = dir.File("new.bmp");
    LaterWorkspace() {
        WriteFile(d2, LaterPig().Build());
        // No bitmap of LaterPig is 12 x 6. A replacement without --size therefore has to be
        // brought to the size of the entry it replaces: mtrl01#2 is still listed as 8 x 8 after
        // it.
        WriteFile(bmp, GradientBmp(12, 6));
    }
};

// Ties the listed values to the builder's arguments, then checks that saving without a change
// gives back the same bytes.
TEST(CliLaterGame, InfoListAndAnUnchangedSave) {
    const LaterWorkspace ws;
    const CliRun info = ws.Run({"info", ws.d2});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Layout: Descent 2, version 2\nDirectory offset: 0\nBitmaps: 4\n"
                            "Sounds: 0\n"),
              std::string::npos)
        << info.out;
    // 84 is 12 bytes of header and 4 * 18 bytes of directory.
    EXPECT_NE(info.out.find("Data area start: 84\n"), std::string::npos);

    const CliRun list = ws.Run({"list", "--tsv", ws.d2});
    ASSERT_EQ(list.status, 0) << list.err;
    // The row starts with the position counted from 0, then kind, name, 65 and the two sizes. The
    // 16 further on is the flag value given to this bitmap in LaterPig, which sets it apart from
    // the first mtrl01.
    EXPECT_NE(list.out.find("\n2\tbitmap\tmtrl01\t65\t8\t8\t\t\t16\t"), std::string::npos)
        << list.out;
    // 320 does not fit in one byte, so this row comes out right only if the remaining bits of the
    // width are read from the header as well.
    EXPECT_NE(list.out.find("\n3\tbitmap\ttitle\t0\t320\t200\t"), std::string::npos);
    EXPECT_EQ(ws.Run({"export", ws.d2, "mtrl01#2", ws.dir.File("f.bmp")}).status, 0);

    ASSERT_EQ(ws.Run({"save", ws.d2, "-o", ws.dir.File("copy.pig")}).status, 0);
    EXPECT_EQ(ReadFile(ws.dir.File("copy.pig")), ReadFile(ws.d2));
}

// Makes one replacement in two forms and uses each to check the other: the whole resource file
// shows which header and body the patch must hold, and the patch laid over d2 must act like that
// resource file.
TEST(CliLaterGame, APatchHoldsTheReplacedBitmapsAloneAndOpensOverItsFile) {
    const LaterWorkspace ws;
    const std::string pog = ws.dir.File("level.pog");
    const std::string pig = ws.dir.File("replaced.pig");
    // The two commands differ only in the name of the output: .pog writes a patch, .pig a whole
    // resource file.
    ASSERT_EQ(ws.Run({"replace", ws.d2, "mtrl01#2", ws.bmp, "-o", pog}).status, 0);
    ASSERT_EQ(ws.Run({"replace", ws.d2, "mtrl01#2", ws.bmp, "-o", pig}).status, 0);

    // The patch: "DPOG", 1, one entry numbered 3, the header the resource file gets, the body.
    const std::vector<std::uint8_t> patchBytes = ReadFile(pog);
    const std::vector<std::uint8_t> pigBytes = ReadFile(pig);
    const Parsed<TexturePatch> patch = ReadTexturePatch(patchBytes);
    ASSERT_TRUE(patch);
    // Must stop the test when it fails, since the lines below index the first entry.
    ASSERT_EQ(patch->Entries.size(), 1u);
    EXPECT_EQ(patch->Entries[0].BitmapNumber, 3);
    // The entry at position 2 starts at 12 + 2 * 18 = 48. Only its first 14 bytes are compared,
    // because the last 4 hold the body's offset, which depends on the other bodies in the same
    // file.
    const auto header = pigBytes.begin() + 12 + 2 * 18;
    EXPECT_TRUE(std::equal(header, header + 14, patch->Entries[0].Header.begin()));
    // Reads the offset from bytes 62 to 65. It counts from the start of the data area, hence the
    // 84 added on the next line.
    const std::int64_t offset = quorvel::testing::LoadU32(pigBytes, 12 + 2 * 18 + 14);
    const auto body = pigBytes.begin() + 84 + offset;
    // The length is taken from the patch's body, so this alone would not notice a body that is cut
    // short; the export comparison further down covers the whole picture.
    EXPECT_EQ(
        patch->Entries[0].Body,
        std::vector<std::uint8_t>(body, body + std::ptrdiff_t(patch->Entries[0].Body.size())));
    // 12 bytes hold the signature, the version and the count. Each entry then takes 20: a two-byte
    // bitmap number and an 18-byte header. Nothing else may stand in the file.
    EXPECT_EQ(patchBytes.size(), 12 + 20 + patch->Entries[0].Body.size());

    // Listed by name, marked in list, exported as patched.
    const CliRun listed = ws.Run({"patch", "list", pog, "--pig", ws.d2});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The first column is the number stored in the patch, 3, not the directory position 2 that
    // list prints. The name and frame come from the file given with --pig.
    EXPECT_NE(
        listed.out.find("3       mtrl01    65     8 x 8        ---    Bitmap mtrl01 (frame 2)"),
        std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("1 bitmap replaced by " + pog), std::string::npos);
    EXPECT_NE(
        ws.Run({"info", ws.d2, "--patch", pog}).out.find("Texture patch: " + pog + " (1 bitmap)\n"),
        std::string::npos);
    const CliRun marked = ws.Run({"list", "--tsv", ws.d2, "--patch", pog});
    // The extra column closes the heading line when a patch is open.
    EXPECT_NE(marked.out.find("\tdescription\tpatched\n"), std::string::npos) << marked.out;
    EXPECT_NE(marked.out.find("\n2\tbitmap\tmtrl01\t65\t8\t8\t"), std::string::npos);
    // @2 picks the entry by its directory position, so both files are asked for the same bitmap
    // without going through its name.
    ASSERT_EQ(ws.Run({"export", ws.d2, "--patch", pog, "@2", ws.dir.File("a.bmp")}).status, 0);
    ASSERT_EQ(ws.Run({"export", pig, "@2", ws.dir.File("b.bmp")}).status, 0);
    EXPECT_EQ(ReadFile(ws.dir.File("a.bmp")), ReadFile(ws.dir.File("b.bmp")));

    // Written anew unchanged, it is the same file; the patched resource file is the replaced one;
    // a replacement on top adds its entry in directory order.
    ASSERT_EQ(ws.Run({"save", ws.d2, "--patch", pog, "-o", ws.dir.File("again.pog")}).status, 0);
    EXPECT_EQ(ReadFile(ws.dir.File("again.pog")), patchBytes);
    ASSERT_EQ(ws.Run({"save", ws.d2, "--patch", pog, "-o", ws.dir.File("merged.pig")}).status, 0);
    EXPECT_EQ(ReadFile(ws.dir.File("merged.pig")), pigBytes);
    // Here --patch stands before the command, which must work like the form after it.
    ASSERT_EQ(
        ws.Run({"--patch", pog, "replace", ws.d2, "wall", ws.bmp, "-o", ws.dir.File("two.pog")})
            .status,
        0);
    const Parsed<TexturePatch> two = ReadTexturePatch(ReadFile(ws.dir.File("two.pog")));
    ASSERT_TRUE(two);
    ASSERT_EQ(two->Entries.size(), 2u);
    // wall was replaced last but comes first, since entries follow the directory and not the order
    // of the changes.
    EXPECT_EQ(two->Entries[0].BitmapNumber, 1);
    EXPECT_EQ(two->Entries[1].BitmapNumber, 3);
    EXPECT_EQ(two->Entries[1].Body, patch->Entries[0].Body);
    // Leaves out the last 4 bytes again: the offset of this body may change once wall's body is in
    // the patch too.
    EXPECT_TRUE(std::equal(two->Entries[1].Header.begin(), two->Entries[1].Header.begin() + 14,
                           patch->Entries[0].Header.begin()));
}

// A bitmap past the first game's 320 x 200 is replaced at its own size, by replace and by
// import-all, and --size takes what the header holds; the first game's bound stays.
TEST(CliLaterGame, BitmapsAreReplacedAtAnySizeTheirHeaderHolds) {
    const LaterWorkspace ws;
    PigBuilder pig = LaterPig();
    pig.bitmaps.push_back(
        LaterBitmap("big", 256, 256, CodedBody(256, 256, Checks, false), FlagCompressed));
    // Overwrites the file the workspace made, so that ws.d2 now has the fifth bitmap.
    WriteFile(ws.d2, pig.Build());
    const std::string art = ws.dir.File("art");
    const CliRun all = ws.Run({"export-all", ws.d2, art});
    ASSERT_EQ(all.status, 0) << all.err;
    const std::string big = art + "/big.bmp";
    const std::vector<std::uint8_t> exported = ReadFile(big);
    // Exports big from the given file and returns the BMP's bytes. Every call writes the same
    // check.bmp, so the result is read before the next call. EXPECT_EQ is used because the ASSERT_
    // macros work only in functions that return void.
    const auto exportOf = [&ws](const std::string& pigPath) {
        const std::string bmp = ws.dir.File("check.bmp");
        EXPECT_EQ(ws.Run({"export", pigPath, "big", bmp}).status, 0);
        return ReadFile(bmp);
    };

    const std::string replaced = ws.dir.File("replaced.pig");
    // Putting a bitmap's own export back must give the same picture, at 256 x 256 and not cut down
    // to 200 rows.
    ASSERT_EQ(ws.Run({"replace", ws.d2, "big", big, "-o", replaced}).status, 0);
    EXPECT_EQ(exportOf(replaced), exported);

    // One pixel changed (the last byte of the first stored row); the rest comes back as it was.
    std::vector<std::uint8_t> edited = exported;
    // Pixels start at 14 + 40 + 1024 = 1078, after the two BMP headers and the palette. Rows are
    // stored bottom-up, so byte 255 of the first one is the pixel (255, 255). Checks gives 3 there
    // (63 + 63 is even), and the change makes it 2.
    edited[14 + 40 + 1024 + 255] ^= 1;
    WriteFile(big, edited);
    const std::string imported = ws.dir.File("imported.pig");
    const CliRun put = ws.Run({"import-all", ws.d2, art, "-o", imported});
    ASSERT_EQ(put.status, 0) << put.err;
    // The other exported files are unchanged and must not count as replacements.
    EXPECT_NE(put.out.find("1 entry replaced"), std::string::npos) << put.out;
    EXPECT_EQ(exportOf(imported), edited);

    const std::string sized = ws.dir.File("sized.pig");
    // Both sizes need more than one byte in the header, and neither is the size of wall or of the
    // picture given.
    const CliRun resized =
        ws.Run({"replace", ws.d2, "wall", ws.bmp, "--size", "300x256", "-o", sized});
    ASSERT_EQ(resized.status, 0) << resized.err;
    EXPECT_NE(ws.Run({"list", "--tsv", sized}).out.find("\n0\tbitmap\twall\t0\t300\t256\t"),
              std::string::npos);
    const CliRun first = ws.Run(
        {"replace", ws.pig, "wall", ws.bmp, "--size", "256x256", "-o", ws.dir.File("first.pig")});
    // Status 2 is for a command line that cannot be carried out, while a file that is refused
    // gives 1. The width of 256 is within the first game's 320, so the message has to name the
    // height.
    EXPECT_EQ(first.status, 2);
    EXPECT_EQ(first.ErrLines().at(0), "quorvel-cli: the height of --size must be 1 to 200");
}

// A body with 16-bit row sizes whose size word counts a byte after its rows: only flag 32 tells
// its row table, export-all decodes it as export does, and the export put back changes nothing.
TEST(CliLaterGame, RowSizesOfSixteenBitsAreReadByEveryExport) {
    const LaterWorkspace ws;
    PigBuilder pig = LaterPig();
    // The table {3, 0, 3, 0} is two little-endian row sizes of 3: two pixels and the closing 0xE0.
    // The rows take 6 bytes, and the final 0x00 is the extra byte that the size word counts.
    pig.bitmaps.push_back(LaterBitmap(
        "wide", 2, 2,
        quorvel::testing::CompressedBody({3, 0, 3, 0}, {0x05, 0x06, 0xE0, 0x07, 0x08, 0xE0, 0x00}),
        FlagCompressed | FlagWideRowSizes));
    WriteFile(ws.d2, pig.Build());
    const std::string art = ws.dir.File("art");
    const CliRun all = ws.Run({"export-all", ws.d2, art});
    ASSERT_EQ(all.status, 0) << all.err;
    ASSERT_EQ(ws.Run({"export", ws.d2, "wide", ws.dir.File("one.bmp")}).status, 0);
    const std::vector<std::uint8_t> exported = ReadFile(art + "/wide.bmp");
    EXPECT_EQ(exported, ReadFile(ws.dir.File("one.bmp")));
    // Bottom-up rows padded to 4 bytes.
    const std::vector<std::uint8_t> pixels(exported.begin() + 14 + 40 + 1024, exported.end());
    // The lower row, 7 and 8, comes first, and each row of two pixels is filled up with two bytes
    // of 0xFF.
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0x07, 0x08, 0xFF, 0xFF, 0x05, 0x06, 0xFF, 0xFF}));
    const CliRun back = ws.Run({"import-all", ws.d2, art, "-o", ws.dir.File("new.pig")});
    ASSERT_EQ(back.status, 0) << back.err;
    // With nothing changed the command still succeeds, but it writes no output file.
    EXPECT_EQ(back.out,
              "No exported file has changed; " + ws.dir.File("new.pig") + " not written\n");
}

TEST(CliLaterGame, PatchesThatDoNotFitAreRefusedWithTheirNameAndTheReason) {
    const LaterWorkspace ws;
    const std::string pog = ws.dir.File("level.pog");
    // title is the last bitmap, number 4. Taking it away or renaming it below is therefore enough
    // to make this patch unfit.
    ASSERT_EQ(ws.Run({"replace", ws.d2, "title", ws.bmp, "-o", pog}).status, 0);
    PigBuilder shorter = LaterPig();
    shorter.bitmaps.pop_back();
    WriteFile(ws.dir.File("short.pig"), shorter.Build());
    PigBuilder renamed = LaterPig();
    renamed.bitmaps.back().name = "credits";
    WriteFile(ws.dir.File("renamed.pig"), renamed.Build());
    // Names are compared without regard to case.
    PigBuilder shouting = LaterPig();
    shouting.bitmaps.back().name = "TITLE";
    WriteFile(ws.dir.File("shouting.pig"), shouting.Build());
    EXPECT_EQ(ws.Run({"info", ws.dir.File("shouting.pig"), "--patch", pog}).status, 0);
    // Enough bytes for a header and an entry, so the missing signature is what gets reported.
    WriteFile(ws.dir.File("junk.pog"), std::vector<std::uint8_t>(40, 0));
    // A compressed 2 x 2 body whose size word claims more than such a picture can take.
    BitmapHeader liar;
    liar.Layout = HeaderLayout::LaterGame;
    liar.Name = NameFieldOf("mtrl01");
    liar.WidthByte = 2;
    liar.HeightByte = 2;
    liar.Flags = FlagCompressed;
    TexturePatch lying;
    // Number 2 is the first mtrl01, and the header carries that name, so the entry fits its file
    // and the body is what has to be refused.
    lying.Entries.push_back({2, liar.EncodeLater(), quorvel::testing::CompressedBody(600, 1)});
    WriteFile(ws.dir.File("liar.pog"), EncodeTexturePatch(lying));
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // Each message starts with the file at fault, which is the patch or the output and not always
    // the first file of the command.
    const Case cases[] = {
        {{"list", ws.dir.File("short.pig"), "--patch", pog},
         pog + ": it replaces bitmap number 4, beyond the 3 bitmaps of " +
             ws.dir.File("short.pig")},
        {{"list", ws.dir.File("renamed.pig"), "--patch", pog},
         pog + ": it replaces bitmap 4 with title, but bitmap 4 of " + ws.dir.File("renamed.pig") +
             " is credits"},
        {{"list", ws.pig, "--patch", pog},
         pog + ": a texture patch replaces bitmaps of a Descent 2 resource file, which " + ws.pig +
             " is not"},
        {{"replace", ws.pig, "wall", ws.bmp, "-o", ws.dir.File("first.pog")},
         ws.dir.File("first.pog") +
             ": a texture patch replaces bitmaps of a Descent 2 resource file, which " + ws.pig +
             " is not"},
        {{"patch", "list", ws.dir.File("junk.pog")},
         ws.dir.File("junk.pog") + ": Not a texture patch (it does not start with \"DPOG\")"},
        {{"export", ws.d2, "--patch", ws.dir.File("liar.pog"), "@1", ws.dir.File("l.bmp")},
         ws.dir.File("liar.pog") +
             ": The body of entry 1 of the texture patch (bitmap 2) has an invalid compressed "
             "size"},
        {{"save", ws.d2, "-o", ws.dir.File("empty.pog")},
         "nothing is replaced: the texture patch " + ws.dir.File("empty.pog") + " would be empty"},
        {{"info", ws.d2, "--patch", ws.dir.File("none.pog")},
         ws.dir.File("none.pog") + ": File not found"},
    };
    for (const Case& c : cases) {
        const CliRun run = ws.Run(c.args);
        EXPECT_EQ(run.status, 1) << c.line;
        // Compares all the lines, so a second message or a usage hint would fail the case as well.
        EXPECT_EQ(run.ErrLines(), std::vector<std::string>{"quorvel-cli: " + c.line});
    }
    // A refused command must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(ws.dir.File("first.pog")));
    EXPECT_FALSE(std::filesystem::exists(ws.dir.File("empty.pog")));
}

} // namespace
} // namespace quorvel::cli::test
