// SPDX-License-Identifier: GPL-3.0-or-later
// Small files that declare huge contents end quickly, in little memory, with a clear refusal:
// quorvel-cli run as a process, its peak resident set taken from the kernel when it has ended.

#include "formats/bmp/BmpDecode.h"
#include "formats/pig/PigFormat.h"
#include "testkit/ChildProcess.h"
#include "testkit/ImageFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/PngFixtures.h"
#include "testkit/TempDir.h"

#include <filesystem>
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

} // namespace
} // namespace quorvel::cli::test
