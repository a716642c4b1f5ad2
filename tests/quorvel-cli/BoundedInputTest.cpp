// SPDX-License-Identifier: GPL-3.0-or-later
// Small files that declare huge contents end quickly, in little memory, with a clear refusal:
// quorvel-cli run as a process, its peak resident set taken from the kernel when it has ended.

#include "common/BinaryFile.h"
#include "formats/bmp/BmpDecode.h"
#include "formats/pig/PigFormat.h"
#include "formats/wav/SoundWav.h"
#include "testkit/ChildProcess.h"
#include "testkit/ImageFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/PngFixtures.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

using quorvel::testing::ChildProcess;
using quorvel::testing::PigBuilder;
using quorvel::testing::PngFile;
using quorvel::testing::TempDir;
using quorvel::testing::WriteFile;

constexpr long PeakLimitKilobytes = 200 * 1024;

// An RLE8 file of 1,080 bytes: the headers, 256 colours and the end-of-bitmap code, declaring
// 46,000 x 46,000 pixels.
std::vector<std::uint8_t> HugeRle8Bmp() {
    quorvel::testing::BmpFile bmp{.width = 1, .height = 1, .bits = 8};
    bmp.table.resize(256);
    bmp.compression = BmpRle8;
    std::vector<std::uint8_t> file = bmp.Bytes();
    file.resize(54 + 256 * 4);
    file.insert(file.end(), {0, 1});
    quorvel::testing::StoreU32(file, 2, static_cast<std::uint32_t>(file.size()));
    quorvel::testing::StoreU32(file, 18, 46'000);
    quorvel::testing::StoreU32(file, 22, 46'000);
    return file;
}

std::string TooLarge(std::int64_t width, std::int64_t height) {
    return "Bitmap too large: " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; accepted are pictures of at most 16,384 pixels a side and 64,000,000 pixels "
           "in all";
}

TEST(BoundedPictures, HugeDeclaredSizesAreRefusedInLittleMemory) {
    const TempDir dir;
    PigBuilder pig;
    pig.bitmaps.push_back(
        quorvel::testing::Bitmap("wall", 4, 3, quorvel::testing::PatternBody(12, 1)));
    WriteFile(dir.File("in.pig"), pig.Build());

    // 1 x 536,870,911 pixels, cut inside its first data chunk: 59 bytes.
    const PngFile tall{.width = 1, .height = 536'870'911, .rowsInFile = 8, .truncateAt = 59};
    // A valid picture of one colour: a few hundred kilobytes that inflate to 256 MB.
    const PngFile square{.width = 16'000, .height = 16'000};
    // Inside the limit, but the data ends after ten rows: what it holds is read, no more.
    const PngFile cutRgba{.width = 8'000, .height = 8'000, .colorType = 6, .rowsInFile = 10};
    quorvel::testing::BmpFile plain{.width = 8'000, .height = 10, .bits = 24};
    std::vector<std::uint8_t> cutBmp = plain.Bytes();
    quorvel::testing::StoreU32(cutBmp, 22, 8'000); // 8,000 rows declared, 10 in the file
    quorvel::testing::StoreU32(cutBmp, 2, static_cast<std::uint32_t>(cutBmp.size()));

    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"rle.bmp", HugeRle8Bmp(), TooLarge(46'000, 46'000)},
        {"tall.png", tall.Bytes(), TooLarge(1, 536'870'911)},
        {"square.png", square.Bytes(), TooLarge(16'000, 16'000)},
        {"cut.png", cutRgba.Bytes(), "This PNG file cannot be read: Not enough image data"},
        {"cut.bmp", cutBmp, "Read beyond end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.File(c.name), c.bytes);
        ChildProcess child =
            ChildProcess::Program({QUORVEL_CLI, "--quiet", "replace", dir.File("in.pig"), "wall",
                                   dir.File(c.name), "-o", dir.File("out.pig")});
        const quorvel::testing::ProcessResult run = child.Wait();
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "quorvel-cli: " + dir.File(c.name) + ": " + c.refusal + "\n");
        EXPECT_LT(run.peakKilobytes, PeakLimitKilobytes);
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.pig")));
    }
}

// A 64 x 64 compressed bitmap whose size word claims 2 GB, in a file of that length that holds
// a few kilobytes (sparse): the size word is refused, nothing is read.
TEST(BoundedResourceFiles, ASizeWordBeyondThePictureIsRefusedInLittleMemory) {
    const TempDir dir;
    PigBuilder pig;
    pig.bitmaps.push_back(quorvel::testing::Bitmap(
        "wall", 64, 64, quorvel::testing::CompressedBody(0x7FFFFF00, 1, 64), FlagCompressed));
    WriteFile(dir.File("sparse.pig"), pig.Build());
    std::filesystem::resize_file(dir.File("sparse.pig"), std::uintmax_t{1} << 31);

    ChildProcess child = ChildProcess::Program(
        {QUORVEL_CLI, "--quiet", "export", dir.File("sparse.pig"), "wall", dir.File("wall.bmp")});
    const quorvel::testing::ProcessResult run = child.Wait();
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvel-cli: " + dir.File("sparse.pig") +
                           ": Bitmap wall has an invalid compressed size\n");
    EXPECT_LT(run.peakKilobytes, PeakLimitKilobytes);
    EXPECT_FALSE(std::filesystem::exists(dir.File("wall.bmp")));
}

// Writes `bytes` into the file at `position`, the rest of it left as it is (a hole stays a hole).
void WriteAt(const std::string& path, std::int64_t position, std::span<const std::uint8_t> bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(position);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

std::vector<std::uint8_t> BytesAt(const std::string& path, std::int64_t position,
                                  std::size_t count) {
    return BinaryFile::OpenRead(path).ReadAt(position, count);
}

// A sound of 1.5 GB in a file of that length that holds a few kilobytes (sparse), its header and
// the file agreeing: export, export-all and import-all take the body in pieces. The WAV files
// are sparse too, so the test needs no disk space to speak of.
TEST(BoundedResourceFiles, AHugeSoundIsExportedAndComparedInPieces) {
    constexpr std::int32_t length = 1'610'612'737; // odd: the WAV file ends in a pad byte
    const TempDir dir;
    PigBuilder pig;
    pig.bitmaps.push_back(
        quorvel::testing::Bitmap("wall", 4, 3, quorvel::testing::PatternBody(12, 1)));
    quorvel::testing::PigSound sound =
        quorvel::testing::Sound("hum", quorvel::testing::PatternBody(4096, 2));
    sound.dataLength = length;
    pig.sounds.push_back(sound);
    const std::vector<std::uint8_t> start = pig.Build();
    const std::string pigPath = dir.File("huge.pig");
    WriteFile(pigPath, start);
    const std::int64_t body = std::int64_t(start.size()) - 4096;
    // Samples far inside the holes and at the very end, where a stretch skipped wrongly shows.
    const std::vector<std::pair<std::int64_t, std::uint8_t>> marks = {{700'000'001, 0x5A},
                                                                      {length - 1, 0xA5}};
    for (const auto& [at, byte] : marks) {
        WriteAt(pigPath, body + at, std::vector<std::uint8_t>{byte});
    }
    ASSERT_EQ(std::filesystem::file_size(pigPath), std::uintmax_t(body + length));

    // The header, the length, the samples at the marks and around the first data, the pad byte.
    const auto expectWav = [&](const std::string& wav) {
        ASSERT_EQ(std::filesystem::file_size(wav), SoundWAVSize(length));
        const auto header = EightBitMonoWAVHeader(length, GameSampleRate);
        EXPECT_EQ(BytesAt(wav, 0, header.size()),
                  std::vector<std::uint8_t>(header.begin(), header.end()));
        EXPECT_EQ(BytesAt(wav, 44, 4096), quorvel::testing::PatternBody(4096, 2));
        EXPECT_EQ(BytesAt(wav, 44 + 4096, 4), std::vector<std::uint8_t>(4, 0));
        for (const auto& [at, byte] : marks) {
            EXPECT_EQ(BytesAt(wav, 44 + at - 1, 3), (std::vector<std::uint8_t>{0, byte, 0})) << at;
        }
    };
    const auto run = [&](const std::vector<std::string>& arguments) {
        const quorvel::testing::ProcessResult result = ChildProcess::Program(arguments).Wait();
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_LT(result.peakKilobytes, PeakLimitKilobytes);
        return result;
    };

    const std::string wav = dir.File("hum.wav");
    run({QUORVEL_CLI, "export", pigPath, "hum", wav});
    expectWav(wav);
    std::filesystem::remove(wav);

    const std::string folder = dir.File("ex");
    run({QUORVEL_CLI, "export-all", pigPath, folder});
    expectWav(dir.File("ex/hum.wav"));
    const quorvel::testing::ProcessResult same =
        run({QUORVEL_CLI, "import-all", pigPath, folder, "-o", dir.File("out.pig")});
    EXPECT_EQ(same.out, "No exported file has changed; " + dir.File("out.pig") + " not written\n");
    std::filesystem::remove_all(folder);
    std::filesystem::remove(pigPath);
}

} // namespace
} // namespace quorvel::cli::test
