// SPDX-License-Identifier: GPL-3.0-or-later
// export-all and import-all together, on a resource file built here and on the bundled sample.

#include "common/BinaryFile.h"
#include "editor/core/BodyAccess.h"
#include "editor/core/images/TextureRecord.h"
#include "editor/core/sounds/SoundRecord.h"
#include "formats/bmp/BmpExport.h"
#include "formats/bmp/RgbPicture.h"
#include "formats/wav/SoundWav.h"
#include "formats/wav/WavImport.h"
#include "picture/FitPicture.h"
#include "quorvel-cli/Manifest.h"
#include "testkit/RealPigs.h"
#include "testkit/WavFixtures.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

namespace fs = std::filesystem;

// Checks export-all and import-all against each other and against the editor's own save functions,
// which EditorExports calls to get the expected bytes of each entry. Its list is in directory
// order, bitmaps first and sounds after, and the manifest's index points into it; that is how
// file, entry and expectation are matched. Tests that expect a command to write nothing take a
// snapshot of the folder beforehand and compare it afterwards. Where a command writes over the
// resource file it reads, the expected old bytes are taken first.
const std::string SamplePig = std::string(QUORVEL_BIN_DIR) + "/sample.pig";
const std::string SampleData = std::string(QUORVEL_BIN_DIR) + "/quorvel.dat";

// With the data file's palette and without the warning that it is not the game's.
CliRun RunWithData(const std::string& data, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", data, "--quiet"});
    return RunCli(args);
}

std::vector<ManifestRow> ManifestOf(const std::string& dir) {
    const std::vector<std::uint8_t> bytes = ReadFile(dir + "/" + ManifestFileName);
    return ParseManifest(std::string(bytes.begin(), bytes.end()), "manifest");
}

// What the editor's Save... buttons write for each entry of `pig`, by directory position.
std::vector<std::vector<std::uint8_t>> EditorExports(const std::string& pig,
                                                     const std::string& data) {
    const ResourceSet set = *ReadPIG(pig);
    // This must be the palette the export uses, or the BMP colour tables would differ although the
    // indices agree.
    const ColorTable colors = GameColorTableOf(ReadProgramData(data).PaletteBytes);
    const TempDir scratch;
    const std::string path = scratch.File("saved");
    std::vector<std::vector<std::uint8_t>> exports;
    for (const TTexture& texture : set.TextureList) {
        // Each entry is saved under the same scratch name, so it has to be read back before the
        // next one replaces it.
        SaveTextureBMP(set.PigFile(), set.DataAreaStart, path, texture, colors,
                       [](const std::string&) {});
        exports.push_back(ReadFile(path));
    }
    BinaryFile file = BinaryFile::OpenRead(pig);
    // Sounds follow the bitmaps, so that result i is directory position i: after 5 bitmaps, sound
    // 0 is entry 5.
    for (const TSound& sound : set.SoundList) {
        SaveSoundWAV(path, file, set.DataAreaStart, sound);
        exports.push_back(ReadFile(path));
    }
    return exports;
}

// Export-all gives one file per entry with the editor's bytes; import-all without a change then
// replaces nothing and writes nothing.
void ExpectQuietRoundTrip(const std::string& pig, const std::string& data, const TempDir& dir) {
    const std::string out = dir.File("export");
    const CliRun exported = RunWithData(data, {"export-all", pig, out});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");

    const std::vector<std::vector<std::uint8_t>> expected = EditorExports(pig, data);
    const std::vector<ManifestRow> rows = ManifestOf(out);
    // A count that differs stops the check here, before row.index is used to look into expected.
    ASSERT_EQ(rows.size(), expected.size());
    for (const ManifestRow& row : rows) {
        EXPECT_EQ(ReadFile(out + "/" + row.file), expected[row.index]) << row.file;
    }
    // Only the top level is counted: the export folder alone, or with it the two files a built
    // workspace starts with. A file left beside the folder would raise the count.
    EXPECT_EQ(dir.Entries().size(), fs::exists(dir.File("test.pig")) ? 3u : 1u);

    // Covers the exported files as well, which import-all must not touch.
    const auto before = Snapshot(dir.Path());
    const CliRun imported = RunWithData(data, {"import-all", pig, out, "-o", dir.File("new.pig")});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out,
              "No exported file has changed; " + dir.File("new.pig") + " not written\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST(CliRoundTrip, BuiltFileExportsAndImportsWithoutChange) {
    const CliWorkspace ws;
    ExpectQuietRoundTrip(ws.pig, ws.data, ws.dir);
}

TEST(CliRoundTrip, SampleExportsAndImportsWithoutChange) {
    const TempDir dir;
    ExpectQuietRoundTrip(SamplePig, SampleData, dir);
}

TEST(CliRoundTrip, ChangedFilesAreReplacedAndTheRestStays) {
    const CliWorkspace ws;
    const std::string out = ws.dir.File("export");
    ASSERT_EQ(ws.Run({"export-all", ws.pig, out}).status, 0);
    // Taken before the import, as that writes over ws.pig itself.
    const std::vector<std::vector<std::uint8_t>> original = EditorExports(ws.pig, ws.data);

    const std::vector<std::uint8_t> bmp = GradientBmp(12, 9);
    WriteFile(out + "/anim#2.bmp", bmp);
    quorvel::testing::WavFile wav;
    wav.channels = 2;
    // One frame of 2 channels at 16 bits is 4 bytes, so the 400 bytes below are 100 frames. Sound
    // of this shape has to be converted and cannot be copied as it stands.
    wav.blockAlign = 4;
    wav.bits = 16;
    wav.data = quorvel::testing::Pattern(400);
    WriteFile(out + "/beep.wav", wav.Bytes());

    const CliRun run = ws.Run({"import-all", ws.pig, out, "-o", ws.pig});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Replaced bitmap anim#2 (@2) from " + out + "/anim#2.bmp\n" +
                           "Replaced sound beep (@5) from " + out + "/beep.wav\n" +
                           "2 entries replaced; " + ws.pig + " written\n");

    // Entries 2 and 5 must hold the new content and the rest their old bytes. The 12 x 9 picture
    // is expected fitted to the frame's 2 x 2.
    const std::vector<std::vector<std::uint8_t>> now = EditorExports(ws.pig, ws.data);
    const std::vector<std::uint8_t> wavBytes = wav.Bytes();
    const std::vector<std::uint8_t> samples = *ConvertWave(std::span(wavBytes));
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (i == 2) {
            EXPECT_EQ(now[i],
                      ReplacedBitmapExport(FittedPicture(bmp, FitChoice{2, 2, true, 0, 0})));
        } else if (i == 5) {
            EXPECT_EQ(now[i], BuildSoundWAV(std::span(samples)));
        } else {
            EXPECT_EQ(now[i], original[i]) << i;
        }
    }
}

TEST(CliRoundTrip, SampleFrameAndSoundReplacedInPlace) {
    const TempDir dir;
    const std::string pig = dir.File("sample.pig");
    // The import writes over its source, so it works on a copy and the bundled sample stays as it
    // is for the other tests.
    fs::copy_file(SamplePig, pig);
    const std::string out = dir.File("export");
    ASSERT_EQ(RunWithData(SampleData, {"export-all", pig, out}).status, 0);
    WriteFile(out + "/door01#3.bmp", GradientBmp(64, 64));
    WriteFile(out + "/vulcan.wav",
              quorvel::testing::WavFile{.data = quorvel::testing::Pattern(900)}.Bytes());
    const CliRun run = RunWithData(SampleData, {"import-all", pig, out, "-o", pig});
    ASSERT_EQ(run.status, 0) << run.err;
    // The messages are looked for in parts, so the test does not depend on the positions these
    // entries have in the sample.
    EXPECT_NE(run.out.find("Replaced bitmap door01#3 ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Replaced sound vulcan ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 entries replaced; "), std::string::npos) << run.out;
    // The sound is the file's own samples, as 8-bit mono at 11,025 is copied.
    ASSERT_EQ(RunWithData(SampleData, {"export", pig, "vulcan", dir.File("v.wav")}).status, 0);
    const std::vector<std::uint8_t> samples = quorvel::testing::Pattern(900);
    EXPECT_EQ(ReadFile(dir.File("v.wav")), BuildSoundWAV(std::span(samples)));
}

TEST(CliRoundTrip, PackedSoundsAreLeftOutAndKeptByImportAll) {
    const CliWorkspace ws;
    // In this file the packed sounds are laser01 at position 5 and laser02 at position 8, the
    // first and the last of four sounds.
    WriteFile(ws.pig, PackedSoundPig().Build());
    const std::string out = ws.dir.File("export");
    fs::create_directory(out);
    // A file of a packed sound's name is no reason to refuse, and stays as it is.
    const std::vector<std::uint8_t> mine = {'m', 'i', 'n', 'e'};
    WriteFile(out + "/laser01.wav", mine);
    const CliRun exported = ws.Run({"export-all", ws.pig, out});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    EXPECT_EQ(exported.out,
              "Exported 5 bitmaps and 2 sounds to " + out + " (manifest quorvel-manifest.tsv)\n" +
                  "Left out 2 packed sounds, which cannot be converted: laser01, laser02\n");
    EXPECT_EQ(ReadFile(out + "/laser01.wav"), mine);
    EXPECT_FALSE(fs::exists(out + "/laser02.wav"));
    std::vector<std::size_t> indexes;
    for (const ManifestRow& row : ManifestOf(out)) {
        indexes.push_back(row.index);
    }
    // Position 5 stays a gap. Were the later sounds numbered on without it, import-all would put
    // their files into the wrong entries.
    EXPECT_EQ(indexes, (std::vector<std::size_t>{0, 1, 2, 3, 4, 6, 7}));

    const std::string newPig = ws.dir.File("new.pig");
    const CliRun quiet = ws.Run({"import-all", ws.pig, out, "-o", newPig});
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "No exported file has changed; " + newPig + " not written\n");
    EXPECT_FALSE(fs::exists(newPig));

    // One real change makes import-all write a file, so the packed sounds have to pass through it.
    WriteFile(out + "/comp.bmp", GradientBmp(5, 5));
    const CliRun run = ws.Run({"import-all", ws.pig, out, "-o", newPig});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Replaced bitmap comp (@3) from " + out + "/comp.bmp\n1 entry replaced; " +
                           newPig + " written\n");
    const ResourceSet before = *ReadPIG(ws.pig);
    const ResourceSet after = *ReadPIG(newPig);
    BinaryFile oldFile = BinaryFile::OpenRead(ws.pig);
    BinaryFile newFile = BinaryFile::OpenRead(newPig);
    // Positions 5 and 8 less the 5 bitmaps give 0 and 3 in the sound list. The new body of comp
    // may have moved the sounds, so each body is read through its own file's data area start, and
    // lengths and content are compared but not offsets.
    for (const std::size_t i : {0u, 3u}) {
        EXPECT_EQ(after.SoundList[i].Header.Length, before.SoundList[i].Header.Length);
        EXPECT_EQ(after.SoundList[i].Header.DataLength, before.SoundList[i].Header.DataLength);
        EXPECT_EQ(SoundBody(newFile, after.DataAreaStart, after.SoundList[i]),
                  SoundBody(oldFile, before.DataAreaStart, before.SoundList[i]));
    }
}

TEST(CliImportAll, PackedSoundRowOrChangedHighResolutionBitmapWritesNothing) {
    const CliWorkspace ws;
    const std::string hires = ws.dir.File("hires.pig");
    WriteFile(ws.pig, PackedSoundPig().Build());
    WriteFile(hires, HighResolutionPig().Build());
    const std::string packedOut = ws.dir.File("packed");
    const std::string hiresOut = ws.dir.File("hires");
    ASSERT_EQ(ws.Run({"export-all", ws.pig, packedOut}).status, 0);
    ASSERT_EQ(ws.Run({"export-all", hires, hiresOut}).status, 0);

    // A row written by hand for a packed sound, with a file beside it.
    const std::string manifest = packedOut + "/" + ManifestFileName;
    std::vector<std::uint8_t> edited = ReadFile(manifest);
    // Tabs part the fields: file, position, kind, name and a last one left empty. Position and
    // name fit the resource file, so the refusal is for the packing and not for a stale row.
    const std::string row = "laser01.wav\t5\tsound\tlaser01\t\n";
    edited.insert(edited.end(), row.begin(), row.end());
    WriteFile(manifest, edited);
    WriteFile(packedOut + "/laser01.wav",
              quorvel::testing::WavFile{.data = quorvel::testing::Pattern(90)}.Bytes());
    // comp converts well, but the high-resolution picture after it cannot be replaced.
    WriteFile(hiresOut + "/comp.bmp", GradientBmp(5, 5));
    WriteFile(hiresOut + "/hires.bmp", GradientBmp(8, 8));

    struct Case {
        std::string pig;
        std::string dir;
        std::string line;
    };
    const std::vector<Case> cases = {
        {ws.pig, packedOut,
         manifest + ": laser01.wav: Sound laser01 is stored packed (4 bits a sample) and cannot "
                    "be played or converted"},
        {hires, hiresOut,
         hires + ": Bitmap hires is a high-resolution picture (640 x 2), which this version "
                 "cannot replace"},
    };
    // Taken after the edits above, so a difference found later can only come from import-all.
    const auto before = Snapshot(ws.dir.Path());
    for (const Case& c : cases) {
        // Source and target are the same file, so a replacement written before the refusal would
        // show as a changed resource file.
        const CliRun run = ws.Run({"import-all", c.pig, c.dir, "-o", c.pig});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "quorvel-cli: " + c.line + "\n");
        EXPECT_EQ(Snapshot(ws.dir.Path()), before) << c.line;
    }
}

TEST(CliExportAll, ExistingFilesAreKeptUnlessForced) {
    const CliWorkspace ws;
    const std::string out = ws.dir.File("export");
    fs::create_directory(out);
    // comp is entry 3, with three bitmaps ahead of it. That the folder still holds a single file
    // after the refusal shows that the names are checked before anything is written.
    WriteFile(out + "/comp.bmp", {'m', 'i', 'n', 'e'});
    const CliRun refused = ws.Run({"export-all", ws.pig, out});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "quorvel-cli: " + out + "/comp.bmp: File exists (use --force to overwrite)\n");
    EXPECT_EQ(fs::directory_iterator(out)->path().filename(), "comp.bmp");
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadFile(out + "/comp.bmp"), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));

    const CliRun forced = ws.Run({"export-all", "--force", ws.pig, out});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(ReadFile(out + "/comp.bmp"), EditorExports(ws.pig, ws.data)[3]);
    // 5 bitmaps, 2 sounds and the manifest.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 8);
}

// A forced export that stops at an entry it cannot read has replaced the files before it with
// complete new ones and left the others as they were: no file is cut short, none left over.
TEST(CliExportAll, ForcedExportThatFailsLeavesNoPartialFile) {
    const CliWorkspace ws;
    const std::string complete = ws.dir.File("complete");
    ASSERT_EQ(ws.Run({"export-all", ws.pig, complete}).status, 0);
    const auto fresh = Snapshot(complete);

    const std::string out = ws.dir.File("export");
    fs::create_directory(out);
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    // Each name the export writes, the manifest's included, exists beforehand with content that no
    // real export has, so old and new files can be told apart.
    for (const auto& [path, bytes] : fresh) {
        WriteFile(out + "/" + fs::path(path).filename().string(), old);
    }
    // The last body, a sound's, loses its end.
    std::vector<std::uint8_t> cut = ReadFile(ws.pig);
    // One byte is enough: the entries before this one can still be read, so the export gets under
    // way before it fails.
    cut.resize(cut.size() - 1);
    WriteFile(ws.pig, cut);

    const CliRun run = ws.Run({"export-all", "--force", ws.pig, out});
    EXPECT_EQ(run.status, 1);
    std::size_t replaced = 0;
    std::size_t kept = 0;
    for (const auto& [path, bytes] : Snapshot(out)) {
        const std::string name = fs::path(path).filename().string();
        // The snapshot's keys are full paths, so the name is looked up under the folder of the
        // complete export. A name not found there is something left over, such as a temporary
        // file.
        const auto match = fresh.find(complete + "/" + name);
        ASSERT_NE(match, fresh.end()) << name << " is no file of the export";
        if (bytes == old) {
            ++kept;
        } else {
            EXPECT_EQ(bytes, match->second) << name;
            ++replaced;
        }
    }
    // No file may vanish, and both outcomes must occur: with none replaced the export failed
    // before it had written anything, and with none kept the cut entry would have been written
    // too.
    EXPECT_EQ(replaced + kept, fresh.size());
    EXPECT_GT(replaced, 0U);
    EXPECT_GT(kept, 0U);
}

TEST(CliExportAll, ProgressLineOnATerminalIsErasedAtTheEnd) {
    const CliWorkspace ws;
    std::ostringstream out;
    std::ostringstream err;
    // The last argument says that standard error is a terminal, without which no progress is
    // printed. The counter gives the entries done before each step, 0 to 6 of 7, and the carriage
    // return lets each text cover the one before. The closing return with ESC [K clears the line,
    // so 7/7 is never shown.
    const int status =
        RunQuorvelCli({"--data", ws.data, "export-all", ws.pig, ws.dir.File("e")}, out, err, true);
    EXPECT_EQ(status, 0);
    // The palette's warning is a line of its own before the progress starts.
    EXPECT_EQ(err.str(), "quorvel-cli: warning: no palette of the game found beside " + ws.pig +
                             ": the colours are the data file's palette (" + ws.data +
                             "); --palette with the game's DESCENT.HOG or a palette file gives "
                             "the game's\n"
                             "\rExporting 0/7\rExporting 1/7\rExporting 2/7\rExporting 3/7"
                             "\rExporting 4/7\rExporting 5/7\rExporting 6/7\r\x1b[K");
}

TEST(CliImportAll, StaleManifestOrMissingFileWritesNothing) {
    const CliWorkspace ws;
    const std::string out = ws.dir.File("export");
    ASSERT_EQ(ws.Run({"export-all", ws.pig, out}).status, 0);
    // A real change, so that import-all would have something to write if it did not stop.
    WriteFile(out + "/wall.bmp", GradientBmp(4, 3));

    // Another resource file: position 1 is no longer the first frame of "anim".
    quorvel::testing::PigBuilder other = TestPig();
    // With the first frame gone, the second frame of anim moves up to position 1. The name there
    // still fits the manifest, so a check of the name alone would not notice the difference.
    other.bitmaps.erase(other.bitmaps.begin() + 1);
    const std::string otherPig = ws.dir.File("other.pig");
    WriteFile(otherPig, other.Build());
    const auto before = Snapshot(ws.dir.Path());
    const CliRun stale = ws.Run({"import-all", otherPig, out, "-o", ws.dir.File("new.pig")});
    EXPECT_EQ(stale.status, 1);
    EXPECT_EQ(stale.err, "quorvel-cli: " + out +
                             "/quorvel-manifest.tsv: position 1 of the resource file is not the "
                             "bitmap 'anim' that anim#1.bmp was exported from\n");

    fs::remove(out + "/beep.wav");
    const CliRun missing = ws.Run({"import-all", ws.pig, out, "-o", ws.pig});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quorvel-cli: " + out + "/beep.wav: File not found\n");
    auto after = Snapshot(ws.dir.Path());
    // The test removed this file itself, so it goes back into the map before the comparison; a
    // difference that remains is the command's doing.
    after[out + "/beep.wav"] = before.at(out + "/beep.wav");
    EXPECT_EQ(after, before);
}

TEST(CliSave, FilesShapedLikeTheGamesComeBackByteForByte) {
    const CliWorkspace ws;
    // The order matters: the high-resolution file comes last and stays in ws.pig for the export of
    // credits below.
    for (const auto& pig :
         {quorvel::testing::FreeVersionPig(), quorvel::testing::HighResolutionPig()}) {
        const std::vector<std::uint8_t> original = pig.Build();
        WriteFile(ws.pig, original);
        const CliRun run = ws.Run({"save", ws.pig, "-o", ws.dir.File("out.pig")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadFile(ws.dir.File("out.pig")), original);
    }
    // The 640 x 480 picture of the wide row table exports at its full size.
    const CliRun run = ws.Run({"export", ws.pig, "credits", ws.dir.File("credits.bmp")});
    EXPECT_EQ(run.status, 0) << run.err;
    // 1078 is 14 + 40 bytes of headers and 256 colours of 4 bytes. Rows of 640 bytes need no
    // padding, so 307,200 bytes of pixels follow.
    EXPECT_EQ(ReadFile(ws.dir.File("credits.bmp")).size(), 1078u + 640 * 480);

    // A body cut short is the resource file's fault, named with its entry; nothing is written.
    std::vector<std::uint8_t> cut = quorvel::testing::HighResolutionPig().Build();
    // The last 30 bytes reach into the body of hum. The directory can still be read, which is how
    // the message is able to name the entry.
    cut.resize(cut.size() - 30);
    WriteFile(ws.pig, cut);
    const CliRun failed = ws.Run({"save", ws.pig, "-o", ws.dir.File("cut.pig")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "quorvel-cli: " + ws.pig + ": Sound hum: Read beyond end of file\n");
    EXPECT_FALSE(fs::exists(ws.dir.File("cut.pig")));
}

} // namespace
} // namespace quorvel::cli::test
