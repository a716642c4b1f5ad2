// SPDX-License-Identifier: GPL-3.0-or-later
// The later game's sound files and a data file's sound area through list, export, replace and
// save, as a resource file's sounds go.

#include "formats/wav/SoundWav.h"
#include "testkit/DsndBuilder.h"
#include "testkit/HamBuilder.h"
#include "testkit/WavFixtures.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

using quorvel::testing::PatternBody;
using quorvel::testing::SoundFileBytes;
using quorvel::testing::WavFile;
using Bytes = std::vector<std::uint8_t>;

// Takes one two-sound file through info, list, export, save and replace. Each command is a
// separate run that reads its input from disk, and replace writes to new.s22, so the bytes in
// `file` stay the reference for the untouched source.
TEST(CliSoundFile, ListExportReplaceAndSaveAtTheFilesRate) {
    const CliWorkspace ws;
    const std::string s22 = ws.dir.File("descent2.s22");
    const Bytes file =
        SoundFileBytes({{"beep", PatternBody(22050, 1)}, {"hum", PatternBody(7, 2)}});
    WriteFile(s22, file);

    // What is true of a sound file, and no colours: no palette is looked up, so nothing is said
    // of one.
    const CliRun info = ws.Run({"info", s22});
    EXPECT_EQ(info.status, 0);
    // The whole output is compared, so an extra line fails too. The data start of 52 follows from
    // the two sounds: their 20-byte entries take 40 bytes, after 12 bytes of header.
    EXPECT_EQ(info.out, "File: " + s22 +
                            "\nLayout: Descent 2 sound file, 22,050 Hz\nSounds: 2\n"
                            "Rate: 22050 samples per second\nSound data start: 52\n");
    EXPECT_EQ(info.err, "");

    const CliRun list = ws.Run({"list", "--tsv", s22});
    EXPECT_EQ(list.status, 0) << list.err;
    // Seconds are samples divided by the file's rate, to two places: 22050 / 22050 gives 1.00,
    // while 7 / 22050 is about 0.0003 and shows as 0.00.
    EXPECT_EQ(list.out,
              "index\tkind\tname\tframe\twidth\theight\tlength\tseconds\tflags\tcategory\t"
              "description\n"
              "0\tsound\tbeep\t\t\t\t22050\t1.00\t\tF\tA beep\n"
              "1\tsound\thum\t\t\t\t7\t0.00\t\t?\tUnknown sound\n");

    ASSERT_EQ(ws.Run({"export", s22, "hum", ws.dir.File("hum.wav")}).status, 0);
    EXPECT_EQ(ReadFile(ws.dir.File("hum.wav")), BuildEightBitMonoWAV(PatternBody(7, 2), 22050));

    ASSERT_EQ(ws.Run({"save", s22, "-o", ws.dir.File("same.s22")}).status, 0);
    // A save with no edit must give back the same bytes, not merely an equivalent file.
    EXPECT_EQ(ReadFile(ws.dir.File("same.s22")), file);

    // A WAV at 11,025 becomes twice as many samples at the file's 22,050.
    WriteFile(ws.dir.File("in.wav"), WavFile{.data = PatternBody(100, 3)}.Bytes());
    const CliRun replace =
        ws.Run({"replace", s22, "hum", ws.dir.File("in.wav"), "-o", ws.dir.File("new.s22")});
    ASSERT_EQ(replace.status, 0) << replace.err;
    const CliRun after = ws.Run({"list", "--tsv", ws.dir.File("new.s22")});
    // The sound keeps index 1 and its name; 200 / 22050 is about 0.009, shown as 0.01. The match
    // stops before the flags, so the later columns are left open here.
    EXPECT_NE(after.out.find("1\tsound\thum\t\t\t\t200\t0.01\t"), std::string::npos) << after.out;
}

TEST(CliSoundFile, TheDataFilesSoundsAndARefusedFile) {
    const CliWorkspace ws;
    quorvel::testing::HamBuilder ham;
    ham.soundArea = {{"beep", PatternBody(11, 4)}};
    WriteFile(ws.dir.File("d2demo.ham"), ham.Bytes());
    ASSERT_EQ(ws.Run({"export", ws.dir.File("d2demo.ham"), "beep", ws.dir.File("b.wav")}).status,
              0);
    EXPECT_EQ(ReadFile(ws.dir.File("b.wav")), BuildEightBitMonoWAV(PatternBody(11, 4), 11025));
    const CliRun info = ws.Run({"info", ws.dir.File("d2demo.ham")});
    EXPECT_EQ(info.err, "");
    // The expected offset is counted back from the end of the file: 11 sample bytes, one 20-byte
    // entry and 4 bytes before it. A change to the sound's length must change the 11 as well.
    EXPECT_NE(info.out.find("Layout: Descent 2 data file, its sounds\nSounds: 1\n"
                            "Rate: 11025 samples per second\nSound area offset: " +
                            std::to_string(ham.Bytes().size() - 4 - 20 - 11) + "\n"),
              std::string::npos)
        << info.out;
    ASSERT_EQ(ws.Run({"save", ws.dir.File("d2demo.ham"), "-o", ws.dir.File("c.ham")}).status, 0);
    // Compares the whole data file, so what lies before the sound area must survive the save too.
    EXPECT_EQ(ReadFile(ws.dir.File("c.ham")), ham.Bytes());

    Bytes cut = SoundFileBytes({{"beep", PatternBody(30, 1)}});
    // Drops the last sample byte while the entry still claims 30, leaving 29 bytes of data. The
    // message counts sounds from 1, unlike the list's index, which starts at 0.
    cut.pop_back();
    WriteFile(ws.dir.File("cut.s11"), cut);
    const CliRun refused = ws.Run({"list", ws.dir.File("cut.s11")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "quorvel-cli: " + ws.dir.File("cut.s11") +
                               ": The sound file: sound 1 (beep, 30 bytes at offset 0) does not "
                               "lie inside the 29 bytes of sound data\n");
}

} // namespace
} // namespace quorvel::cli::test
