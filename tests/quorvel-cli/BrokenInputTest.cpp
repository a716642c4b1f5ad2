// SPDX-License-Identifier: GPL-3.0-or-later
// Broken input ends a run with one line on standard error and status 1, and leaves every file as
// it was.

#include "formats/bmp/BmpCheck.h"
#include "testkit/WavFixtures.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

// Fixtures are written first, then one snapshot of the directory is taken, and each command line
// of the table runs against that same directory. A case passes when the run ends with status 1,
// standard error holds exactly the expected line, standard output is empty and the snapshot still
// matches. Since the cases share one directory, a new fixture has to be written before the
// snapshot, or the comparison fails.
TEST(CliBrokenInput, OneLineStatusOneAndNoFileChanged) {
    const CliWorkspace ws;
    // Kept in memory because it is used twice: cut to 30 bytes as short.pig, and whole under the
    // name wall.bmp.
    const std::vector<std::uint8_t> pig = TestPig().Build();
    WriteFile(ws.dir.File("junk.pig"), std::vector<std::uint8_t>(100, 0x7F));
    // Four signature bytes, then the version as a little-endian 32-bit number, so byte 4 alone
    // turns this version 3 file into versions 1 and 0 below.
    std::vector<std::uint8_t> later = {'P', 'P', 'I', 'G', 3, 0, 0, 0};
    later.resize(100);
    WriteFile(ws.dir.File("later.pig"), later);
    // Earlier versions than the one read are no later game's file either.
    later[4] = 1;
    WriteFile(ws.dir.File("one.pig"), later);
    later[4] = 0;
    WriteFile(ws.dir.File("zero.pig"), later);
    // The later game's: 6 headers promised in a file that holds 5; a negative count; no count.
    std::vector<std::uint8_t> cut = {'P', 'P', 'I', 'G', 2, 0, 0, 0, 6, 0, 0, 0};
    // Room for the 12 bytes before the headers and five headers of 18 bytes, 102 in all; the six
    // that are promised would need 120.
    cut.resize(12 + 18 * 5);
    WriteFile(ws.dir.File("cut2.pig"), cut);
    // Four bytes of 0xFF are -1 as a signed 32-bit count, the number the message has to show.
    std::vector<std::uint8_t> negative = {'P', 'P', 'I', 'G', 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    negative.resize(100);
    WriteFile(ws.dir.File("negative2.pig"), negative);
    // These 8 bytes are the signature and a version that is accepted, so the run gets as far as
    // the missing count.
    WriteFile(ws.dir.File("stub2.pig"), {'P', 'P', 'I', 'G', 2, 0, 0, 0});
    // The directory promises 5 bitmap headers; the file ends inside the second.
    WriteFile(ws.dir.File("short.pig"), std::vector<std::uint8_t>(pig.begin(), pig.begin() + 30));
    quorvel::testing::BmpFile os2;
    // The header size is what marks this bitmap as the OS/2 kind; the other fields keep the
    // builder's defaults.
    os2.headerSize = 12;
    WriteFile(ws.dir.File("os2.bmp"), os2.Bytes());
    quorvel::testing::WavFile align0;
    align0.blockAlign = 0;
    // With 100 bytes of samples the file is not empty, which leaves the block alignment as the
    // reason for the refusal.
    align0.data = quorvel::testing::Pattern(100);
    WriteFile(ws.dir.File("align0.wav"), align0.Bytes());
    WriteFile(ws.dir.File("tiny.bmp"), {'B', 'M'});
    WriteFile(ws.dir.File("good.bmp"), GradientBmp(4, 4));
    // An output file that already exists: a failed replace that truncated, rewrote or deleted it
    // would show in the snapshot.
    WriteFile(ws.dir.File("out.pig"), {'o', 'l', 'd'});
    const std::string junk = ws.dir.File("junk.pig");
    const std::string out = ws.dir.File("out.pig");
    // Never created here, so an export that leaves even a partial file behind adds an entry to the
    // snapshot.
    const std::string bin = ws.dir.File("x.bmp");
    const std::string pigAsBmp = ws.dir.File("wall.bmp");
    // A resource file named as the export of its own bitmap wall would be: export-all into this
    // directory then aims at its own input, and --force must not let it through.
    WriteFile(pigAsBmp, pig);

    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // CliWorkspace::Run puts its own --data and --quiet in front of these arguments. The case with
    // none.dat therefore passes --data twice, and its expected line shows that the later one
    // counts.
    const std::vector<Case> cases = {
        {{"info", junk}, junk + " is not a Descent PIG file"},
        {{"list", ws.dir.File("later.pig")},
         ws.dir.File("later.pig") +
             " is a Descent 2 resource file of version 3, which this version does not read (it "
             "reads version 2)"},
        {{"info", ws.dir.File("one.pig")},
         ws.dir.File("one.pig") +
             " is a Descent 2 resource file of version 1, which this version does not read (it "
             "reads version 2)"},
        {{"info", ws.dir.File("zero.pig")},
         ws.dir.File("zero.pig") +
             " is a Descent 2 resource file of version 0, which this version does not read (it "
             "reads version 2)"},
        {{"list", ws.dir.File("cut2.pig")},
         ws.dir.File("cut2.pig") +
             " is a damaged Descent 2 resource file: the headers of its 6 bitmaps run past its "
             "end"},
        {{"info", ws.dir.File("negative2.pig")},
         ws.dir.File("negative2.pig") +
             " is a damaged Descent 2 resource file: its bitmap count is negative (-1)"},
        {{"info", ws.dir.File("stub2.pig")},
         ws.dir.File("stub2.pig") + " is a damaged Descent 2 resource file: it ends before its "
                                    "bitmap count"},
        {{"list", ws.dir.File("short.pig")},
         ws.dir.File("short.pig") + ": Read beyond end of file"},
        {{"info", ws.dir.File("missing.pig")}, ws.dir.File("missing.pig") + ": File not found"},
        {{"export", ws.pig, "nosuch", bin}, ws.pig + ": no bitmap or sound named 'nosuch'"},
        {{"replace", ws.pig, "wall", ws.dir.File("os2.bmp"), "-o", out},
         ws.dir.File("os2.bmp") + ": " + quorvel::BitmapOs2ErrorText},
        {{"replace", ws.pig, "wall", ws.dir.File("tiny.bmp"), "-o", out},
         ws.dir.File("tiny.bmp") + ": This file is not a Windows bitmap (too short)"},
        {{"replace", ws.pig, "beep", ws.dir.File("align0.wav"), "-o", out},
         ws.dir.File("align0.wav") +
             ": This WAV file has a block alignment of 0 and cannot be imported."},
        // A failure in the second pair: the first replacement is not written either.
        {{"replace", ws.pig, "wall", ws.dir.File("good.bmp"), "beep", ws.dir.File("good.bmp"), "-o",
          ws.pig},
         ws.dir.File("good.bmp") +
             ": This file is not a RIFF WAVE file with its format chunk first"},
        {{"export", ws.pig, "comp", ws.dir.File("no/such/dir/x.bmp")},
         ws.dir.File("no/such/dir/x.bmp") + ": File not found"},
        {{"--data", ws.dir.File("none.dat"), "export", ws.pig, "comp", bin},
         ws.dir.File("none.dat") + ": File not found"},
        {{"import-all", ws.pig, ws.dir.File("none"), "-o", out},
         ws.dir.File("none") + "/quorvel-manifest.tsv: File not found"},
        {{"save", junk, "-o", out}, junk + " is not a Descent PIG file"},
        // Exports never overwrite the resource file they read.
        {{"export", ws.pig, "comp", ws.pig},
         ws.pig + ": is the resource file being exported; it is not overwritten"},
        {{"export-all", "--force", pigAsBmp, ws.dir.File("")},
         pigAsBmp + ": is the resource file being exported; it is not overwritten"},
    };
    // The map goes from path to bytes, so an added, a removed and a changed file each make it
    // differ; a new empty directory would not.
    const auto before = Snapshot(ws.dir.Path());
    for (const Case& c : cases) {
        const CliRun run = ws.Run(c.args);
        EXPECT_EQ(run.status, 1) << c.line;
        // The whole text is compared, so a second line or a stray warning fails the case as well.
        EXPECT_EQ(run.err, "quorvel-cli: " + c.line + "\n");
        // The info and list cases must fail before they print any part of their result.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Snapshot(ws.dir.Path()), before) << c.line;
    }
}

// Here the resource files can be read, but the entry asked for cannot be converted or replaced,
// does not exist, or does not suit the output's extension. The checks are those of the test above,
// except that standard output is not looked at.
TEST(CliBrokenInput, EntriesThatCannotBeConvertedOrMisnamedWriteNothing) {
    const CliWorkspace ws;
    // Replaces the plain resource file that the workspace's constructor wrote, so ws.pig has
    // packed sounds throughout this test.
    WriteFile(ws.pig, PackedSoundPig().Build());
    const std::string hires = ws.dir.File("hires.pig");
    WriteFile(hires, HighResolutionPig().Build());
    WriteFile(ws.dir.File("good.bmp"), GradientBmp(4, 4));
    const std::string wav = ws.dir.File("x.wav");
    // Shared by two cases, since the entry is named laser01 in the message whether it was asked
    // for by name or by number.
    const std::string packed =
        ws.pig + ": Sound laser01 is stored packed (4 bits a sample) and cannot be played or "
                 "converted";
    const std::string highResolution =
        hires + ": Bitmap hires is a high-resolution picture (640 x 2), which this version "
                "cannot replace";

    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // Numbers after @ count from 0 through the bitmaps and then the sounds. Both files start with
    // the same five bitmaps, @0 to @4, so @5 is the sound laser01 in ws.pig but the sixth bitmap,
    // hires, in the other file. The x.raw case expects the packed message, not one about the
    // extension.
    const std::vector<Case> cases = {
        {{"export", ws.pig, "laser01", wav}, packed},
        {{"export", ws.pig, "@5", ws.dir.File("x.raw")}, packed},
        {{"export", ws.pig, "beep", ws.dir.File("x.bmp")},
         ws.dir.File("x.bmp") +
             ": sound beep is exported as a WAV file; give the output the extension .wav"},
        {{"export", ws.pig, "anim#2", ws.dir.File("x.WAV")},
         ws.dir.File("x.WAV") +
             ": bitmap anim#2 is exported as a BMP or PNG file; give the output the extension "
             ".bmp or .png"},
        {{"export", ws.pig, "anim#9", ws.dir.File("x.bmp")},
         ws.pig + ": no frame 9 of 'anim' (its frames are #1 to #2)"},
        {{"replace", hires, "hires", ws.dir.File("good.bmp"), "-o", ws.dir.File("new.pig")},
         highResolution},
        // Refused before the picture is read, and the first replacement is not written either.
        {{"replace", hires, "comp", ws.dir.File("good.bmp"), "@5", ws.dir.File("missing.bmp"), "-o",
          hires},
         highResolution},
    };
    const auto before = Snapshot(ws.dir.Path());
    for (const Case& c : cases) {
        const CliRun run = ws.Run(c.args);
        EXPECT_EQ(run.status, 1) << c.line;
        EXPECT_EQ(run.err, "quorvel-cli: " + c.line + "\n");
        // Comparing after each run, not once at the end, ties a changed file to the command that
        // changed it; the cases after it would then fail too, as the snapshot is not renewed.
        EXPECT_EQ(Snapshot(ws.dir.Path()), before) << c.line;
    }
}

} // namespace
} // namespace quorvel::cli::test
