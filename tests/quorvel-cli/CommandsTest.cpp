// SPDX-License-Identifier: GPL-3.0-or-later
// The commands one by one on a resource file built in the test, each checked against what the
// editor's own functions give for the same input.

#include "common/BinaryFile.h"
#include "editor/core/BodyAccess.h"
#include "editor/core/images/TextureRecord.h"
#include "formats/bmp/BmpExport.h"
#include "formats/wav/SoundWav.h"
#include "formats/wav/WavImport.h"
#include "picture/FitPicture.h"
#include "testkit/WavFixtures.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

// What the Image Manager's Save... writes for bitmap `index` of `pig`.
std::vector<std::uint8_t> EditorBitmapExport(const std::string& pig, std::size_t index,
                                             const TempDir& dir) {
    // The optional is dereferenced at once, so `pig` must name a file that ReadPIG can load.
    // `index` counts bitmaps only, which equals the directory position because the bitmaps come
    // first.
    const ResourceSet set = *ReadPIG(pig);
    // The name is fixed, so each call overwrites the picture of the one before. That does no harm
    // since the bytes are returned, but the file stays in `dir` and would show up in a later
    // Snapshot or file count of that directory.
    const std::string path = dir.File("editor.bmp");
    // The callback drops the messages it is handed. The decoding fault tests rely on this function
    // too: they need the bytes written for a damaged picture, not the report about it.
    SaveTextureBMP(set.PigFile(), set.DataAreaStart, path, set.TextureList[index], TestColors(),
                   [](const std::string&) {});
    return ReadFile(path);
}

// Three files go through the same workspace, so the palette line is the same for all of them and
// only layout, counts and offsets differ.
TEST(CliInfo, ShowsLayoutCountsAndDataArea) {
    const CliWorkspace ws;
    const std::string palette = "Palette: the data file's palette (" + ws.data +
                                "): no palette of the game beside the "
                                "resource file\n";
    quorvel::testing::PigBuilder pig14 = TestPig();
    // Bytes in front of the directory are what turns the same content into a version 1.4 file
    // here. Every position moves by their number: the data area starts at 10000 + 133 = 10133.
    pig14.leading.assign(10000, 0x11);
    const std::string path14 = ws.dir.File("v14.pig");
    WriteFile(path14, pig14.Build());

    const CliRun run10 = ws.Run({"info", ws.pig});
    EXPECT_EQ(run10.status, 0);
    EXPECT_EQ(run10.out, "File: " + ws.pig +
                             "\nLayout: version 1.0\nDirectory offset: 0\nBitmaps: 5\nSounds: 2\n"
                             "Packed sounds: 0\nData area start: 133\n" +
                             palette);
    const CliRun run14 = ws.Run({"info", path14});
    EXPECT_EQ(run14.out, "File: " + path14 +
                             "\nLayout: version 1.4\nDirectory offset: 10000\nBitmaps: 5\n"
                             "Sounds: 2\nPacked sounds: 0\nData area start: 10133\n" +
                             palette);

    // This file has two sounds more than the plain one. The data area moves from 133 to 173, so
    // each further sound header takes 20 bytes of directory.
    const std::string packed = ws.dir.File("packed.pig");
    WriteFile(packed, PackedSoundPig().Build());
    EXPECT_EQ(ws.Run({"info", packed}).out,
              "File: " + packed +
                  "\nLayout: version 1.0\nDirectory offset: 0\nBitmaps: 5\nSounds: 4\n"
                  "Packed sounds: 2\nData area start: 173\n" +
                  palette);
}

// Two headers may point at the same bytes. `info` names such a pair after its normal lines, while
// `export-all` treats it as a warning and not as a failure, so the status stays 0.
TEST(CliInfo, NamesTheEntriesThatShareABody) {
    const CliWorkspace ws;
    quorvel::testing::PigBuilder pig = TestPig();
    pig.bitmaps[2].body.clear(); // the second frame points at the first one's body
    // The offset counts from the start of the data area. The body of `wall` comes first and takes
    // 4 x 3 = 12 bytes, so 12 is where the first frame's body begins.
    pig.bitmaps[2].offset = 12;
    WriteFile(ws.pig, pig.Build());
    // Frames are numbered from 1 in messages: bitmaps[1] and bitmaps[2] of the builder are frames
    // 1 and 2.
    const std::string shared = "Bitmap anim (frame 1) and Bitmap anim (frame 2) share one body";

    const CliRun info = ws.Run({"info", ws.pig});
    EXPECT_EQ(info.status, 0);
    EXPECT_TRUE(info.out.ends_with("\nShared body: " + shared + "\n")) << info.out;
    // export-all writes a file for each of them, and says so first.
    const CliRun exported = ws.Run({"export-all", ws.pig, ws.dir.File("out")});
    // The error output is added to the message because a warning and a real failure both end up
    // there.
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.ErrLines().at(0),
              "quorvel-cli: " + ws.pig + ": warning: " + shared + "; each gets a file");
}

// The whole output is compared, so a change to a column, its order or an empty cell breaks this
// test. Scripts that read the table depend on the same things.
TEST(CliList, TsvHasOneLinePerEntryInFileOrder) {
    const CliWorkspace ws;
    const CliRun run = ws.Run({"list", "--tsv", ws.pig});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The frame column holds the header byte as stored, not the number used in references: 64 and
    // 65 are anim#1 and anim#2, and 128 goes with the 320 pixel wide picture. Sounds carry on the
    // count after the five bitmaps, and cells that do not apply to a kind stay empty but keep
    // their tabs. Eleven samples at 11,025 a second last about 0.001 s, hence 0.00.
    EXPECT_EQ(run.out, "index\tkind\tname\tframe\twidth\theight\tlength\tseconds\tflags\tcategory\t"
                       "description\n"
                       "0\tbitmap\twall\t0\t4\t3\t\t\t0\tT\tPlain wall\n"
                       "1\tbitmap\tanim\t64\t2\t2\t\t\t0\tE\tAnimated thing\n"
                       "2\tbitmap\tanim\t65\t2\t2\t\t\t0\tE\tAnimated thing\n"
                       "3\tbitmap\tcomp\t0\t2\t1\t\t\t8\t?\tUnknown bitmap\n"
                       "4\tbitmap\twide\t128\t320\t2\t\t\t0\t?\tUnknown bitmap\n"
                       "5\tsound\tbeep\t\t\t\t11\t0.00\t\tF\tA beep\n"
                       "6\tsound\twall\t\t\t\t20\t0.00\t\t?\tUnknown sound\n");
}

TEST(CliList, TableShowsSizesFlagsAndDescriptions) {
    const CliWorkspace ws;
    const CliRun run = ws.Run({"list", ws.pig});
    EXPECT_EQ(run.status, 0);
    // The flags value 8, printed as a number by --tsv, appears here as the letter C in the third
    // place. Width and height share one column.
    EXPECT_NE(run.out.find("3      bitmap  comp      0      2 x 1             --C    ?    "
                           "Unknown bitmap\n"),
              std::string::npos)
        << run.out;
    // Where --tsv leaves a cell empty, the table prints a dash, so that a sound's row still has
    // something in the frame and flags columns.
    EXPECT_NE(
        run.out.find("5      sound   beep      -      11 (0.00 s)       -      F    A beep\n"),
        std::string::npos)
        << run.out;
}

// Packed sounds carry a P in the flags column, and their length is that of the unpacked sound:
// laser02 is listed with 8 although only 4 bytes of it are stored. The 640 pixel wide picture has
// the frame byte 128, just like the 320 pixel wide one, so the width has to come out right in
// spite of the equal byte.
TEST(CliList, PackedSoundsAndTheHighResolutionPictureAreMarked) {
    const CliWorkspace ws;
    WriteFile(ws.pig, PackedSoundPig().Build());
    const std::string hires = ws.dir.File("hires.pig");
    WriteFile(hires, HighResolutionPig().Build());
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    };
    // Only the lines of interest are given and searched for in the output. The plain `beep`
    // between the packed sounds shows that the mark belongs to the entry and not to the file.
    const std::vector<Case> cases = {
        {{"list", "--tsv", ws.pig},
         {"5\tsound\tlaser01\t\t\t\t21\t0.00\tP\t?\tUnknown sound\n",
          "6\tsound\tbeep\t\t\t\t11\t0.00\t\tF\tA beep\n",
          "8\tsound\tlaser02\t\t\t\t8\t0.00\tP\t?\tUnknown sound\n"}},
        {{"list", ws.pig},
         {"5      sound   laser01   -      21 (0.00 s)       P      ?    Unknown sound\n",
          "6      sound   beep      -      11 (0.00 s)       -      F    A beep\n"}},
        {{"list", "--tsv", hires}, {"5\tbitmap\thires\t128\t640\t2\t\t\t0\t?\tUnknown bitmap\n"}},
        {{"list", hires},
         {"5      bitmap  hires     128    640 x 2           ---    ?    Unknown bitmap\n"}},
    };
    for (const Case& c : cases) {
        const CliRun run = ws.Run(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string& line : c.lines) {
            EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
        }
    }
}

// The table is compared in full, header included, since the header has to move together with the
// rows.
TEST(CliList, ColumnsFitTheLongestNameAndSound) {
    const CliWorkspace ws;
    quorvel::testing::PigBuilder pig;
    pig.bitmaps.push_back(
        quorvel::testing::Bitmap("wall", 4, 3, quorvel::testing::PatternBody(12, 1)));
    // 100 seconds at 11,025 samples a second.
    pig.sounds.push_back(
        quorvel::testing::Sound("beep", quorvel::testing::PatternBody(1102500, 5)));
    WriteFile(ws.pig, pig.Build());
    const CliRun plain = ws.Run({"list", ws.pig});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // "1102500 (100.00 s)" is 18 characters long and just one space separates it from the flags,
    // so a longer size text would need a wider column.
    EXPECT_EQ(plain.out,
              "index  kind    name      frame  size               flags  cat  description\n"
              "0      bitmap  wall      0      4 x 3              ---    T    Plain wall\n"
              "1      sound   beep      -      1102500 (100.00 s) -      F    A beep\n");

    // Eight bytes that are all escaped: 32 characters, and the columns behind them move along.
    pig.bitmaps.push_back(quorvel::testing::Bitmap(std::string(8, '\x01'), 1, 1, {7}));
    WriteFile(ws.pig, pig.Build());
    const CliRun escaped = ws.Run({"list", ws.pig});
    ASSERT_EQ(escaped.status, 0) << escaped.err;
    // The new bitmap is listed with the bitmaps, ahead of the sound, so `beep` moves from position
    // 1 to 2. The padding is computed for the whole table: the short names are padded to the 32
    // characters of the escaped one as well.
    EXPECT_EQ(escaped.out,
              "index  kind    name                             frame  size               flags  "
              "cat  description\n"
              "0      bitmap  wall                             0      4 x 3              ---    "
              "T    Plain wall\n"
              "1      bitmap  \\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01 0      1 x 1              "
              "---    ?    Unknown bitmap\n"
              "2      sound   beep                             -      1102500 (100.00 s) -      "
              "F    A beep\n");
}

TEST(CliExport, BitmapsAreTheEditorsBmpFilesAndSoundsItsWavImages) {
    const CliWorkspace ws;
    // The order must be that of the directory, because `i` also selects the bitmap for the
    // expected export. The list mixes the forms of a reference: a plain name, a frame number and a
    // position.
    const std::vector<std::string> bitmaps = {"wall", "anim#1", "anim#2", "comp", "@4"};
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        // The same output file is used in every round, so from the second one on this also covers
        // that `export` replaces an existing file.
        const std::string out = ws.dir.File("out.bmp");
        const CliRun run = ws.Run({"export", ws.pig, bitmaps[i], out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadFile(out), EditorBitmapExport(ws.pig, i, ws.dir)) << bitmaps[i];
    }
    // `wall` names both a bitmap and a sound. The extension of the output decides: .bmp gave the
    // picture in the loop above, .wav gives the sound.
    const CliRun sound = ws.Run({"export", ws.pig, "wall", ws.dir.File("wall.wav")});
    ASSERT_EQ(sound.status, 0) << sound.err;
    // Length and seed have to match the body that TestPig gives the sound `wall`, which is 20
    // samples long.
    const std::vector<std::uint8_t> samples = quorvel::testing::PatternBody(20, 6);
    EXPECT_EQ(ReadFile(ws.dir.File("wall.wav")), BuildSoundWAV(std::span(samples)));
}

// A damaged picture gives status 1 and a message that names the resource file and the entry, and
// yet the output file is written. It must equal the editor's export of the same damaged picture.
TEST(CliExport, DecodingFaultWritesWhatWasDecodedAndFails) {
    const CliWorkspace ws;
    quorvel::testing::PigBuilder pig;
    // A run of 3 in a row 2 pixels wide.
    pig.bitmaps.push_back(quorvel::testing::Bitmap(
        "bad", 2, 1, quorvel::testing::CompressedBody({4}, {0xE3, 0x07, 0xE0, 0}), 8));
    WriteFile(ws.pig, pig.Build());
    const CliRun run = ws.Run({"export", ws.pig, "bad", ws.dir.File("bad.bmp")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvel-cli: " + ws.pig + ": bad: Error reading compressed bitmap!\n");
    EXPECT_EQ(ReadFile(ws.dir.File("bad.bmp")), EditorBitmapExport(ws.pig, 0, ws.dir));
}

TEST(CliExportAll, DecodingFaultIsReportedAndTheRestExported) {
    const CliWorkspace ws;
    quorvel::testing::PigBuilder pig = TestPig();
    // `comp` is 2 x 1 pixels and already flagged as compressed, so replacing its body is enough to
    // make the run of 3 overshoot the row.
    pig.bitmaps[3].body = quorvel::testing::CompressedBody({4}, {0xE3, 0x07, 0xE0, 0});
    WriteFile(ws.pig, pig.Build());
    const std::string out = ws.dir.File("export");
    const CliRun run = ws.Run({"export-all", ws.pig, out});
    // One bad entry makes the status of the whole run 1, but the error output holds that one line
    // and nothing else.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvel-cli: " + ws.pig + ": comp: Error reading compressed bitmap!\n");
    EXPECT_EQ(ReadFile(out + "/comp.bmp"), EditorBitmapExport(ws.pig, 3, ws.dir));
    // The iterator counts only what lies directly in the export directory. The comparison file
    // made by EditorBitmapExport goes to the workspace directory above it and is not part of the
    // 8.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out),
                            std::filesystem::directory_iterator()),
              8);
}

// Each round replaces `wall`, exports it from the new file and compares it with the picture fitted
// by the editor's own code, so both the fitting and the mapping to palette colours are covered.
TEST(CliReplace, BitmapThenExportGivesTheFittedPaletteMappedPicture) {
    const CliWorkspace ws;
    const std::vector<std::uint8_t> bmp = GradientBmp(40, 30);
    WriteFile(ws.dir.File("in.bmp"), bmp);
    struct Case {
        std::vector<std::string> options;
        FitChoice choice;
    };
    // With no options, the picture is stretched to the 4 x 3 pixels that `wall` has now; an
    // explicit --size takes the place of that default.
    const std::vector<Case> cases = {
        {{}, {4, 3, true, 0, 0}}, // the entry's own size, stretched
        {{"--stretch", "--size", "7x5"}, {7, 5, true, 0, 0}},
        {{"--size", "9x6", "--offset", "10,20"}, {9, 6, false, 10, 20}}, // a cut-out, partly beyond
    };
    for (const Case& c : cases) {
        // The input stays ws.pig and only new.pig is written, so every case starts from the
        // original entry and not from the result of the case before.
        std::vector<std::string> args = {
            "replace", ws.pig, "wall", ws.dir.File("in.bmp"), "-o", ws.dir.File("new.pig")};
        // The options go in behind the positional arguments and -o, so the parser has to accept
        // them there.
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun replace = ws.Run(args);
        ASSERT_EQ(replace.status, 0) << replace.err;
        EXPECT_EQ(replace.out, "");
        const CliRun exported =
            ws.Run({"export", ws.dir.File("new.pig"), "wall", ws.dir.File("back.bmp")});
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(ReadFile(ws.dir.File("back.bmp")),
                  ReplacedBitmapExport(FittedPicture(bmp, c.choice)));
    }
}

TEST(CliReplace, SoundFromWavExportsExactlyTheConvertedSamples) {
    const CliWorkspace ws;
    quorvel::testing::WavFile wav;
    wav.rate = 22050;
    wav.data = quorvel::testing::Pattern(3001);
    WriteFile(ws.dir.File("in.wav"), wav.Bytes());
    // Two entries are replaced in one run and the result goes over the file that is being read, so
    // the bodies of the untouched entries have to survive saving in place. `wall` means the sound
    // here because its replacement is a WAV file.
    const CliRun run = ws.Run({"replace", ws.pig, "wall", ws.dir.File("in.wav"), "beep",
                               ws.dir.File("in.wav"), "-o", ws.pig});
    ASSERT_EQ(run.status, 0) << run.err;

    // The bytes need a variable of their own, since the span passed to ConvertWave only points
    // into them.
    const std::vector<std::uint8_t> bytes = wav.Bytes();
    const std::vector<std::uint8_t> samples = *ConvertWave(std::span(bytes));
    ASSERT_EQ(samples.size(), 1500u); // every second frame of 3001, rounded half to even
    for (const char* entry : {"@5", "@6"}) {
        ASSERT_EQ(ws.Run({"export", ws.pig, entry, ws.dir.File("back.wav")}).status, 0);
        EXPECT_EQ(ReadFile(ws.dir.File("back.wav")), BuildSoundWAV(std::span(samples))) << entry;
    }
    // The bitmap named like the sound is untouched.
    EXPECT_EQ(ws.Run({"export", ws.pig, "wall", ws.dir.File("wall.bmp")}).status, 0);
    // ws.pig has been overwritten by now, so the expected picture comes from a second, untouched
    // workspace. It lives only inside the lambda, which returns the bytes by value.
    const std::vector<std::uint8_t> original = [&] {
        const CliWorkspace fresh;
        return EditorBitmapExport(fresh.pig, 0, fresh.dir);
    }();
    EXPECT_EQ(ReadFile(ws.dir.File("wall.bmp")), original);
}

TEST(CliReplace, SoundFromAWideChunkedWavOrARefusalWithTheLibrarysReason) {
    const CliWorkspace ws;
    // 24-bit stereo behind "fact" and "LIST": the left channel's high bytes, sign inverted.
    quorvel::testing::WavFile wav{.channels = 2,
                                  .blockAlign = 6,
                                  .bits = 24,
                                  .chunkBeforeData = "fact",
                                  .chunkBody = {3, 0, 0, 0},
                                  .moreChunks = {{"LIST", {'I', 'N', 'F', 'O'}}},
                                  .data = {0x00, 0x00, 0x00, 0x11, 0x22, 0x33, //
                                           0xFF, 0xFF, 0x7F, 0x11, 0x22, 0x33, //
                                           0x56, 0x34, 0x92, 0x11, 0x22, 0x33}};
    WriteFile(ws.dir.File("in.wav"), wav.Bytes());
    const CliRun run = ws.Run({"replace", ws.pig, "beep", ws.dir.File("in.wav"), "-o", ws.pig});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(ws.Run({"export", ws.pig, "beep", ws.dir.File("back.wav")}).status, 0);
    // Samples are stored low byte first, so the third byte of each 6-byte frame is the left
    // channel's high byte: 0x00, 0x7F and 0x92. Inverting the top bit turns signed into unsigned
    // samples and gives 0x80, 0xFF and 0x12. The right channel's 0x11, 0x22, 0x33 must leave no
    // trace.
    const std::vector<std::uint8_t> samples = {0x80, 0xFF, 0x12};
    EXPECT_EQ(ReadFile(ws.dir.File("back.wav")), BuildSoundWAV(std::span(samples)));

    // Without its data chunk the file is refused, with the library's reason; nothing is written.
    std::vector<std::uint8_t> broken = wav.Bytes();
    // The four letters "data" and a 4-byte length stand right before the samples, hence the 8.
    // This works because the data chunk is the last one and its 18 bytes are an even number, which
    // needs no padding byte.
    const std::size_t dataTag = broken.size() - wav.data.size() - 8;
    std::copy_n("junk", 4, broken.begin() + static_cast<std::ptrdiff_t>(dataTag));
    WriteFile(ws.dir.File("broken.wav"), broken);
    // Taken after broken.wav is written, as the new file would otherwise count as a change.
    const auto before = Snapshot(ws.dir.Path());
    const CliRun refused =
        ws.Run({"replace", ws.pig, "beep", ws.dir.File("broken.wav"), "-o", ws.pig});
    EXPECT_EQ(refused.status, 1);
    // The failure is reported on the WAV file and not on the resource file. Only the text around
    // the parentheses is compared, so the library's wording may change.
    EXPECT_TRUE(refused.err.starts_with("quorvel-cli: " + ws.dir.File("broken.wav") +
                                        ": This sound file cannot be read ("))
        << refused.err;
    EXPECT_TRUE(refused.err.ends_with(") and cannot be imported.\n")) << refused.err;
    EXPECT_EQ(Snapshot(ws.dir.Path()), before);
}

TEST(CliReplace, PackedSoundIsStoredPlainAndTheOtherKeptAsItWas) {
    const CliWorkspace ws;
    WriteFile(ws.pig, PackedSoundPig().Build());
    WriteFile(ws.dir.File("in.wav"),
              quorvel::testing::WavFile{.data = quorvel::testing::Pattern(900)}.Bytes());
    const std::string out = ws.dir.File("new.pig");
    const CliRun run = ws.Run({"replace", ws.pig, "laser01", ws.dir.File("in.wav"), "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;

    const ResourceSet before = *ReadPIG(ws.pig);
    const ResourceSet after = *ReadPIG(out);
    // Equal values in both length fields mean that the sound is stored plain. For a packed one
    // they differ, as 8 and 4 do for laser02 below.
    EXPECT_EQ(after.SoundList[0].Header.Length, 900);
    EXPECT_EQ(after.SoundList[0].Header.DataLength, 900);
    ASSERT_EQ(ws.Run({"export", out, "laser01", ws.dir.File("back.wav")}).status, 0);
    const std::vector<std::uint8_t> samples = quorvel::testing::Pattern(900);
    EXPECT_EQ(ReadFile(ws.dir.File("back.wav")), BuildSoundWAV(std::span(samples)));

    // laser02 stays packed: its lengths and stored body as they were.
    const TSound& kept = after.SoundList[3];
    EXPECT_EQ(kept.Header.Length, 8);
    EXPECT_EQ(kept.Header.DataLength, 4);
    // The body of laser02 may lie elsewhere in the new file, because the sound before it changed
    // its length. So each body is looked up through its own file's header and data area start, and
    // the bytes are compared instead of the offsets.
    BinaryFile oldFile = BinaryFile::OpenRead(ws.pig);
    BinaryFile newFile = BinaryFile::OpenRead(out);
    EXPECT_EQ(SoundBody(newFile, after.DataAreaStart, kept),
              SoundBody(oldFile, before.DataAreaStart, before.SoundList[3]));
    // The original has two packed sounds; replacing one of them with plain samples leaves one.
    EXPECT_NE(ws.Run({"info", out}).out.find("\nPacked sounds: 1\n"), std::string::npos);
}

TEST(CliReplace, SizesTheHeaderCannotHoldAreRefusedAndNothingIsWritten) {
    const CliWorkspace ws;
    WriteFile(ws.dir.File("in.bmp"), GradientBmp(8, 8));
    const auto before = Snapshot(ws.dir.Path());
    struct Case {
        std::string entry;
        std::string size;
        std::string text;
    };
    // Both sizes lie within the 1 to 320 that --size accepts, so the option itself is valid.
    // Whether a width can be stored depends on the entry, which is why these are failures on the
    // resource file with status 1 and not usage errors with status 2.
    const std::vector<Case> cases = {
        {"wall", "256x10",
         "wall: a bitmap 256 to 319 pixels wide cannot be stored (its header holds widths up to "
         "255, or 320)"},
        {"anim#2", "320x10",
         "anim#2: a frame of an animation cannot be 320 pixels wide (that width takes the frame "
         "byte)"},
    };
    for (const Case& c : cases) {
        const CliRun run = ws.Run({"replace", ws.pig, c.entry, ws.dir.File("in.bmp"), "--size",
                                   c.size, "-o", ws.dir.File("new.pig")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "quorvel-cli: " + ws.pig + ": " + c.text + "\n");
    }
    // 320 wide for a single picture and 255 wide are fine.
    for (const char* size : {"320x10", "255x10"}) {
        EXPECT_EQ(ws.Run({"replace", ws.pig, "wall", ws.dir.File("in.bmp"), "--size", size, "-o",
                          ws.dir.File("ok.pig")})
                      .status,
                  0);
        // Removed so that the second width writes a new file and the final snapshot can equal the
        // one taken before the loop.
        std::filesystem::remove(ws.dir.File("ok.pig"));
    }
    EXPECT_EQ(Snapshot(ws.dir.Path()), before);
}

TEST(CliReplace, BadFittingOptionsAreUsageErrors) {
    const CliWorkspace ws;
    WriteFile(ws.dir.File("in.bmp"), GradientBmp(8, 8));
    // The limits themselves are valid: 320 is the largest width, 200 the largest height, and an
    // offset may be 0. The cases step just outside them, or leave out half of a pair.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--size", "0x5"}, "the width of --size must be 1 to 320"},
        {{"--size", "5x201"}, "the height of --size must be 1 to 200"},
        {{"--size", "5x"}, "--size needs WIDTHxHEIGHT, as in 64x64"},
        {{"--offset", "1,2", "--stretch"}, "--offset and --stretch exclude each other"},
        {{"--offset", "321,0"}, "the x offset of --offset must be 0 to 320"},
        {{"--offset", "3"}, "--offset needs X,Y, as in 10,20"},
        {{"--frob"}, "unknown option --frob"},
    };
    for (const auto& [options, text] : cases) {
        std::vector<std::string> args = {
            "replace", ws.pig, "wall", ws.dir.File("in.bmp"), "-o", ws.dir.File("new.pig")};
        args.insert(args.end(), options.begin(), options.end());
        const CliRun run = ws.Run(args);
        EXPECT_EQ(run.status, 2) << text;
        EXPECT_EQ(run.err, "quorvel-cli: " + text +
                               "\nTry 'quorvel-cli replace --help' for more information.\n");
    }
    // Entries and files come in pairs, and `beep` has no file here. The first pair is complete,
    // but it must not be carried out either.
    const CliRun unpaired = ws.Run(
        {"replace", ws.pig, "wall", ws.dir.File("in.bmp"), "beep", "-o", ws.dir.File("new.pig")});
    EXPECT_EQ(unpaired.status, 2);
    // All the cases above name the same output file, so this one check at the end covers every one
    // of them.
    EXPECT_FALSE(std::filesystem::exists(ws.dir.File("new.pig")));
}

TEST(CliSave, PacksBodiesAndKeepsTheLeadingBytes) {
    const CliWorkspace ws;
    quorvel::testing::PigBuilder pig = TestPig();
    pig.leading.assign(10000, 0x5A);
    pig.trailer = {1, 2, 3}; // bytes behind the last body are not carried
    WriteFile(ws.pig, pig.Build());
    ASSERT_EQ(ws.Run({"save", ws.pig, "-o", ws.dir.File("saved.pig")}).status, 0);
    // The builder now describes the expected file: the same leading bytes, directory and bodies,
    // without the trailer. ws.pig on disk still has its trailer, so the save in place below has to
    // drop it as well.
    pig.trailer.clear();
    EXPECT_EQ(ReadFile(ws.dir.File("saved.pig")), pig.Build());
    // In place.
    ASSERT_EQ(ws.Run({"save", ws.pig, "--output", ws.pig}).status, 0);
    EXPECT_EQ(ReadFile(ws.pig), pig.Build());
}

// RunCli is called without a workspace, so help must work with no data file or resource file
// given.
TEST(CliHelp, ProgramAndEveryCommandHaveHelp) {
    const CliRun program = RunCli({"--help"});
    EXPECT_EQ(program.status, 0);
    EXPECT_TRUE(program.out.starts_with(
        "Usage: quorvel-cli [--data FILE] [--palette FILE] [--patch FILE.POG] [--quiet] COMMAND"));
    for (const char* command : {"info", "list", "export", "export-all", "replace", "save",
                                "import-all", "mission", "patch"}) {
        const CliRun run = RunCli({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_TRUE(run.out.starts_with("Usage: quorvel-cli " + std::string(command) + " "))
            << run.out;
        // `help COMMAND` and `COMMAND --help` must print the same text.
        EXPECT_EQ(RunCli({"help", command}).out, run.out);
    }
    // The formats beyond BMP and WAV.
    EXPECT_NE(program.out.find("export-all [--force] [--format bmp|png]"), std::string::npos);
    EXPECT_NE(RunCli({"export-all", "--help"}).out.find("NAME.png with --format png"),
              std::string::npos);
    EXPECT_NE(RunCli({"replace", "--help"}).out.find("AIFF, FLAC and Ogg Vorbis"),
              std::string::npos);
    const CliRun none = RunCli({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err,
              "quorvel-cli: missing COMMAND\nTry 'quorvel-cli --help' for more information.\n");
    EXPECT_EQ(RunCli({"info"}).status, 2);
    // The message is about the surplus argument although there is no file `a` either, so the
    // arguments are counted before any file is opened.
    EXPECT_EQ(RunCli({"info", "a", "b"}).err,
              "quorvel-cli: unexpected argument 'b'\nTry 'quorvel-cli info --help' for more "
              "information.\n");
    EXPECT_EQ(RunCli({"frob"}).status, 2);
}

} // namespace
} // namespace quorvel::cli::test
