// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/BodyAccess.h"
#include "editor/core/ProgramData.h"
#include "editor/core/ResourceSet.h"
#include "editor/tools/SamplePig.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace quorvel::tools {
namespace {

using quorvel::testing::ReadFile;
using quorvel::testing::TempDir;

// Walks a compressed body as the game's decoder does and checks its own bookkeeping: every row
// gives exactly Width pixels and ends with 0xE0, the row table counts the coded bytes, and the
// size word is the body's size.
bool CompressedBodyIsSound(const std::vector<std::uint8_t>& body, int width, int height) {
    // The size word takes 4 bytes and the row table one byte per row; both must be there before
    // they are read.
    if (body.size() < std::size_t(4 + height)) {
        return false;
    }
    // The size is stored low byte first. Widening each byte to 32 bits before the shift keeps the
    // top one out of the sign bit of an int.
    const std::uint32_t size = std::uint32_t{body[0]} | std::uint32_t{body[1]} << 8 |
                               std::uint32_t{body[2]} << 16 | std::uint32_t{body[3]} << 24;
    std::size_t at = 4 + std::size_t(height);
    for (int y = 0; y < height; ++y) {
        const std::size_t rowStart = at;
        int pixels = 0;
        while (pixels < width) {
            if (at >= body.size()) {
                return false;
            }
            const std::uint8_t code = body[at];
            // Three set top bits mark a run: the low five bits are its length and the next byte
            // its colour, so 0xE5 0x07 gives five pixels of colour 7. Any other byte is one pixel.
            // Even a run of length 0 moves `at` on, so the loop ends.
            if ((code & 0xE0) == 0xE0) {
                pixels += code & 0x1F;
                at += 2;
            } else {
                ++pixels;
                ++at;
            }
        }
        // A run may go past the row's end, as a run of 5 does in a row of 2, so the count must
        // match exactly. The bound is tested before body[at] is read, since a run can also step
        // past the body.
        if (pixels != width || at >= body.size() || body[at] != 0xE0) {
            return false;
        }
        ++at;
        // The table's count includes the closing 0xE0, which `at` has just passed.
        if (body[4 + std::size_t(y)] != at - rowStart) {
            return false;
        }
    }
    // Nothing may follow the last row.
    return at == body.size() && size == body.size();
}

TEST(SamplePig, BuiltFileIsACompletePigInEveryCategory) {
    const std::string path = std::string(QUORVEL_BIN_DIR) + "/sample.pig";
    ASSERT_TRUE(OpenPIG(path).Accepted());
    ResourceSet set;
    ASSERT_TRUE(LoadPIG(set, path));
    EXPECT_EQ(ReadFile(path), BuildSamplePig()); // the build ran the generator as it is now
    const ProgramData data = ReadProgramData(std::string(QUORVEL_BIN_DIR) + "/quorvel.dat");

    BinaryFile file = BinaryFile::OpenRead(path);
    // These collect what the whole file shows. One fitting picture is enough to set a flag, and
    // the flags are checked after the loop.
    std::set<std::string> bitmapCategories, soundCategories;
    bool plain = false, compressed = false, transparent = false, seeThrough = false, wide = false;
    std::map<std::string, int> frames;
    for (const TTexture& t : set.TextureList) {
        bitmapCategories.insert(
            data.BitmapDescs[std::size_t(data.FindBitmapDesc(t.EntryName))].DescCategory());
        const std::vector<std::uint8_t> body = TextureBody(file, set.DataAreaStart, t);
        if (t.Compressed()) {
            compressed = true;
            EXPECT_TRUE(CompressedBodyIsSound(body, t.Width, t.Height)) << t.EntryName;
        } else {
            plain = true;
        }
        // The header flag alone does not count: the body must also contain the byte 255, or 254
        // for see-through.
        const bool hasTransparent = std::count(body.begin(), body.end(), 255) > 0;
        const bool hasSeeThrough = std::count(body.begin(), body.end(), 254) > 0;
        transparent |= t.Transparent() && hasTransparent;
        seeThrough |= t.SeeThrough() && hasSeeThrough;
        wide |= t.Width == 320 && t.Height == 200 && t.Header.Frame == FrameWide;
        // frames[name] starts at 0 and counts the frames already seen, so the third frame of a
        // name must carry FrameFirst + 2.
        if (t.Header.Frame >= FrameFirst && t.Header.Frame <= FrameLast) {
            // Frames of one animation follow each other with consecutive frame bytes.
            EXPECT_EQ(t.Header.Frame - FrameFirst, frames[t.EntryName]) << t.EntryName;
            ++frames[t.EntryName];
        }
    }
    for (const TSound& s : set.SoundList) {
        soundCategories.insert(
            data.SoundDescs[std::size_t(data.FindSoundDesc(s.EntryName))].DescCategory());
        EXPECT_EQ(SoundBody(file, set.DataAreaStart, s).size(), std::size_t(s.Header.Length));
        EXPECT_GT(s.Header.Length, 1000);
    }
    // The sets are compared whole, so an unexpected category fails just as a missing one does.
    EXPECT_EQ(bitmapCategories, (std::set<std::string>{"I", "W", "C", "F", "T", "R", "E", "?"}));
    EXPECT_EQ(soundCategories, (std::set<std::string>{"W", "E", "V", "F", "D", "?"}));
    EXPECT_TRUE(plain && compressed && transparent && seeThrough && wide);
    // At least three animations must have three frames or more.
    EXPECT_GE(std::count_if(frames.begin(), frames.end(), [](auto& f) { return f.second >= 3; }),
              3);
}

TEST(SamplePig, GeneratorWritesWhereItIsTold) {
    TempDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(RunSampleGenerator({dir.File("s.pig")}, out, err), 0);
    EXPECT_TRUE(OpenPIG(dir.File("s.pig")).Accepted());
    EXPECT_EQ(RunSampleGenerator({dir.File("missing/s.pig")}, out, err), 1);
    // All calls share `err`, so this also shows that the successful first call wrote nothing to
    // it. It has to come before the next call, which may add text.
    EXPECT_EQ(err.str(), "quorvel-mksample: " + dir.File("missing/s.pig") + ": File not found\n");
    EXPECT_EQ(RunSampleGenerator({}, out, err), 2);
}

} // namespace
} // namespace quorvel::tools
