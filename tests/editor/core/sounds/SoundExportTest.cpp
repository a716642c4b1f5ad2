// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/BinaryFile.h"
#include "common/IoError.h"
#include "editor/core/sounds/SoundRecord.h"
#include "editor/core/sounds/SoundRow.h"
#include "editor/core/sounds/SoundWAVStream.h"
#include "formats/wav/SoundWav.h"
#include "testkit/AppendBytes.h"
#include "testkit/ChildProcess.h"
#include "testkit/TempDir.h"
#include "testkit/WavFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quorvel {
namespace {
using testing::AppendTag;
using testing::AppendU32;

TEST(BuildSoundWAV, HeaderSamplesAndPadByte) {
    for (const std::size_t length : {0u, 1u, 6u, 11u}) {
        const std::vector<std::uint8_t> samples = testing::Pattern(length);
        const std::vector<std::uint8_t> image = BuildSoundWAV(samples);
        const std::size_t pad = length % 2;
        ASSERT_EQ(image.size(), 44 + length + pad);
        std::vector<std::uint8_t> header;
        AppendTag(header, "RIFF");
        AppendU32(header, static_cast<std::uint32_t>(length + pad + 36));
        AppendTag(header, "WAVE");
        AppendTag(header, "fmt ");
        for (const std::uint32_t v : {16u, 0x00010001u, 11025u, 11025u, 0x00080001u}) {
            AppendU32(header, v);
        }
        AppendTag(header, "data");
        AppendU32(header, static_cast<std::uint32_t>(length));
        EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 44), header);
        EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 44, image.begin() + 44 + long(length)),
                  samples);
        if (pad) {
            EXPECT_EQ(image.back(), 0);
        }
    }
}

TEST(BuildSoundWAV, LongSoundsFromTheFileKeepAllTheirSamples) {
    const quorvel::testing::TempDir dir;
    const std::string path = dir.File("sound_export.pig");
    const std::vector<std::uint8_t> samples = testing::Pattern(200000);
    {
        BinaryFile file = BinaryFile::CreateNew(path, 0600);
        file.Write(std::vector<std::uint8_t>(30, 0xAA));
        file.Write(samples);
    }
    TSound sound;
    sound.Header.Length = 200000;
    sound.Header.Offset = 10;
    BinaryFile file = BinaryFile::OpenRead(path);
    const std::vector<std::uint8_t> image = BuildSoundWAV(file, 20, sound);
    ASSERT_EQ(image.size(), 200044u);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), image.begin() + 44));

    // A replacement plays from memory.
    sound.ReplacementData = std::vector<std::uint8_t>{1, 2, 3};
    sound.Header.Length = 3;
    const std::vector<std::uint8_t> replaced = BuildSoundWAV(file, 20, sound);
    EXPECT_EQ(std::vector<std::uint8_t>(replaced.begin() + 44, replaced.end()),
              (std::vector<std::uint8_t>{1, 2, 3, 0}));
    const std::string wavPath = dir.File("sound_export.wav");
    SaveSoundWAV(wavPath, file, 20, sound);
    EXPECT_EQ(ReadWholeFile(wavPath, 1000), replaced);
}

// A resource file whose sound body of `length` bytes starts at `Leading`: `data` stretches of the
// pattern where they are given, the rest never written (a hole where the file system keeps them).
struct SparseSoundFile {
    static constexpr std::int64_t Leading = 20;
    std::int64_t length = 0;
    std::vector<std::pair<std::int64_t, std::size_t>> data; // body offset, size

    void Write(const std::string& path) const {
        BinaryFile file = BinaryFile::CreateNew(path, 0600);
        file.Write(std::vector<std::uint8_t>(Leading, 0xAA));
        for (const auto& [at, size] : data) {
            file.Seek(Leading + at);
            file.Write(testing::Pattern(size));
        }
        file.SetSize(Leading + length);
    }

    // The body as it reads: the pattern in the data stretches, zeros elsewhere.
    std::vector<std::uint8_t> Body() const {
        std::vector<std::uint8_t> body(static_cast<std::size_t>(length));
        for (const auto& [at, size] : data) {
            const std::vector<std::uint8_t> bytes = testing::Pattern(size);
            std::copy(bytes.begin(), bytes.end(), body.begin() + at);
        }
        return body;
    }
};

std::int64_t DiskBytes(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return std::int64_t{info.st_blocks} * 512;
}

// Changes one byte of the file in place, leaving the rest as it lies on the disk.
void FlipByte(const std::string& path, std::int64_t at) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(at);
    const char byte = static_cast<char>(file.get() ^ 1);
    file.seekp(at);
    file.put(byte);
    ASSERT_TRUE(file.good());
}

// Written in pieces, a sound's WAV file holds the bytes of its whole image; holes of the resource
// file stay holes, and the comparison finds a single byte changed anywhere.
TEST(SoundWAVStream, WritesAndComparesTheBytesOfTheWholeImage) {
    constexpr std::int64_t piece = SoundWAVStream::PieceSize;
    const std::vector<SparseSoundFile> cases = {
        {0, {}},
        {11, {{0, 11}}},
        {6, {}},
        {piece + 3, {{0, std::size_t(piece + 3)}}},
        // A hole between data, and one at the end of an even body.
        {8 * piece, {{0, 5000}, {3 * piece + 17, 9000}}},
        // Data at the very end of an odd body, behind its pad byte.
        {6 * piece + 1, {{6 * piece - 100, 101}}},
    };
    const testing::TempDir dir;
    for (const SparseSoundFile& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string pigPath = dir.File("sparse.pig");
        const std::string wavPath = dir.File("sparse.wav");
        c.Write(pigPath);
        const std::vector<std::uint8_t> expected = BuildSoundWAV(c.Body());
        const BinaryFile pig = BinaryFile::OpenRead(pigPath);
        TSound sound;
        sound.Header.Length = static_cast<std::int32_t>(c.length);
        sound.Header.DataLength = sound.Header.Length;
        sound.Header.Offset = 10;
        const SoundWAVStream stream(pig, SparseSoundFile::Leading - 10, sound);
        EXPECT_EQ(stream.Size(), std::int64_t(expected.size()));
        EXPECT_EQ(stream.Image(), expected);
        {
            BinaryFile out = BinaryFile::CreateNew(wavPath, 0600);
            stream.WriteTo(out);
        }
        EXPECT_EQ(ReadWholeFile(wavPath, 1 << 30), expected);
        if (c.length > 4 * piece && DiskBytes(pigPath) < c.length / 2) {
            EXPECT_LT(DiskBytes(wavPath), c.length / 2) << "the holes were written out";
        }
        EXPECT_TRUE(stream.SameAs(BinaryFile::OpenRead(wavPath)));
        std::vector<std::int64_t> changes = {0, std::int64_t(expected.size()) - 1};
        if (c.length > 4 * piece) {
            changes.push_back(2 * piece); // inside a hole of both files
        }
        for (const std::int64_t at : changes) {
            FlipByte(wavPath, at);
            EXPECT_FALSE(stream.SameAs(BinaryFile::OpenRead(wavPath))) << at;
            FlipByte(wavPath, at);
        }
        EXPECT_TRUE(stream.SameAs(BinaryFile::OpenRead(wavPath)));
        std::remove(wavPath.c_str());
        testing::WriteFile(wavPath,
                           std::vector<std::uint8_t>(expected.begin(), expected.end() - 1));
        EXPECT_FALSE(stream.SameAs(BinaryFile::OpenRead(wavPath)));
        std::remove(wavPath.c_str());
        std::remove(pigPath.c_str());
    }
}

// A resource file cut short after the body was checked: the read fails, naming the entry and the
// resource file, never taking the missing stretch for a hole.
TEST(SoundWAVStream, AFileCutShortMeanwhileFailsTheWrite) {
    const testing::TempDir dir;
    const std::string pigPath = dir.File("cut.pig");
    const SparseSoundFile layout{3 * SoundWAVStream::PieceSize, {{0, 100}}};
    layout.Write(pigPath);
    const BinaryFile pig = BinaryFile::OpenRead(pigPath);
    TSound sound;
    sound.EntryName = "hum";
    sound.Header.Length = static_cast<std::int32_t>(layout.length);
    sound.Header.DataLength = sound.Header.Length;
    const SoundWAVStream stream(pig, SparseSoundFile::Leading, sound);
    std::filesystem::resize_file(pigPath, SparseSoundFile::Leading + SoundWAVStream::PieceSize);
    BinaryFile out = BinaryFile::CreateNew(dir.File("cut.wav"), 0600);
    try {
        stream.WriteTo(out);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "Sound hum: Read beyond end of file");
        EXPECT_EQ(error.Path(), pigPath);
        EXPECT_TRUE(error.InSourceFile());
    }
    EXPECT_THROW(static_cast<void>(stream.Image()), IoError);
}

// The Sound Manager's Save... of a sound of 1.5 GB, its file sparse: the WAV file is written in
// pieces, in a child process whose peak memory the kernel reports.
TEST(SoundWAVStream, SavingAHugeSoundTakesLittleMemory) {
    const testing::TempDir dir;
    const std::string pigPath = dir.File("huge.pig");
    const std::string wavPath = dir.File("huge.wav");
    const SparseSoundFile layout{1'610'612'736, {{0, 4096}, {1'610'612'736 - 10, 10}}};
    layout.Write(pigPath);
    TSound sound;
    sound.Header.Length = static_cast<std::int32_t>(layout.length);
    sound.Header.DataLength = sound.Header.Length;
    const testing::ProcessResult run = testing::RunForked([&] {
        SaveSoundWAV(wavPath, BinaryFile::OpenRead(pigPath), SparseSoundFile::Leading, sound);
        return 0;
    });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_LT(run.peakKilobytes, 200 * 1024);
    EXPECT_EQ(std::filesystem::file_size(wavPath), std::uintmax_t(44 + layout.length));
    const BinaryFile wav = BinaryFile::OpenRead(wavPath);
    EXPECT_EQ(wav.ReadAt(44, 4096), testing::Pattern(4096));
    EXPECT_EQ(wav.ReadAt(44 + 4096, 4), std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(wav.ReadAt(44 + layout.length - 10, 10), testing::Pattern(10));
    std::filesystem::remove(wavPath);
    std::filesystem::remove(pigPath);
}

TEST(SoundRowText, LengthColumnAndMarks) {
    const std::pair<std::int32_t, const char*> lengths[] = {
        {11025, "  1.00"}, {0, "  0.00"},       {120000, "10.88"},   {136049, "12.34"},
        {551, "  0.05"},   {1102500, "100.00"}, {1361047, "123.45"},
    };
    for (const auto& [length, text] : lengths) {
        EXPECT_EQ(SoundLengthText(length), text) << length;
    }
    TSound sound;
    sound.EntryName = "laser";
    sound.Header.Length = 11025;
    EXPECT_EQ(SoundRowText("Laser fire", sound), "Laser fire\t  1.00\tlaser\t");
    sound.ReplacementData = std::vector<std::uint8_t>(11025);
    EXPECT_EQ(SoundRowText("Laser fire", sound), "Laser fire\t  1.00\tlaser\tR");

    ProgramData data;
    data.SoundDescs = {DescriptionRecord::Make("", '?', "Unknown sound"),
                       DescriptionRecord::Make("laser", 'W', "Laser fire")};
    EXPECT_EQ(SoundRowText(DescriptionIndex(data), sound), "Laser fire\t  1.00\tlaser\tR");
    sound.EntryName = "zap";
    EXPECT_EQ(SoundRowText(DescriptionIndex(data), sound), "Unknown sound\t  1.00\tzap\tR");
}

} // namespace
} // namespace quorvel
