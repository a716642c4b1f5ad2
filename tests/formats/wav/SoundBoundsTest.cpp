// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DataError.h"
#include "formats/wav/SoundFileDecode.h"
#include "formats/wav/SoundImport.h"
#include "formats/wav/SoundResample.h"
#include "formats/wav/WavCheck.h"
#include "formats/wav/WavImport.h"
#include "testkit/ChildProcess.h"
#include "testkit/SoundFileFixtures.h"
#include "testkit/WavFixtures.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace quorvel {
namespace {

using testing::Bytes;
using testing::Chunk;
using testing::Pattern;
using testing::WavFile;

constexpr long PeakKilobytesAllowed = 200 * 1024;

// What the import makes of a file: "samples N", or the fault's text ("refused" for a silent
// refusal), as the editor's and the command-line program's replace do it: the check, then the
// conversion.
std::string Outcome(const Bytes& file) {
    try {
        const Checked check = IsPCMWave(file);
        if (const InputFault* fault = check.Fault()) {
            return fault->Silent() ? "refused" : fault->Text;
        }
        const Parsed<std::vector<std::uint8_t>> samples = ConvertSoundFile(file);
        if (const InputFault* fault = samples.Fault()) {
            return fault->Text;
        }
        return "samples " + std::to_string(samples->size());
    } catch (const DataError& error) {
        return error.what();
    }
}

struct Bounded {
    std::string name;
    std::function<Bytes()> build; // run in the child, so that its memory is measured there
    std::string expected;
};

// 24-bit PCM goes to the audio library whatever its chunks.
WavFile Wide24(std::vector<std::uint8_t> data) {
    return WavFile{.blockAlign = 3, .bits = 24, .data = std::move(data)};
}

// A chunk header claiming `size` bytes, the file ending soon after.
Bytes WithChunkRunningPastTheEnd(Bytes file, const char* id, std::uint32_t size, std::size_t tail) {
    file.insert(file.end(), id, id + 4);
    testing::AppendU32(file, size);
    const Bytes rest = Pattern(tail);
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

// The format chunk alone (a data chunk further on is what the library would look for).
Bytes FormatOnly(std::uint16_t tag, std::uint16_t blockAlign, std::uint16_t bits) {
    Bytes file = WavFile{.formatTag = tag, .blockAlign = blockAlign, .bits = bits}.Bytes();
    file.resize(36);
    return file;
}

// A Vorbis file of a one-second tone at 44,100 with its header's rate set to `rate`.
Bytes VorbisAtRate(std::uint32_t rate) {
    std::vector<std::int16_t> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = static_cast<std::int16_t>(8000 * std::sin(double(i) / 7));
    }
    Bytes ogg = testing::EncodedSound(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, tone);
    testing::PatchVorbisRate(ogg, rate);
    return ogg;
}

// The most a file may ask for: 768,000 frames a second, 2 channels of 24 bits, 6 seconds.
Bytes LongestAtTheHighestRate() {
    const std::size_t frames = 6 * MaxSoundFileRate;
    Bytes data(frames * 6);
    for (std::size_t i = 0; i < frames; ++i) {
        data[i * 6 + 2] = static_cast<std::uint8_t>(i / 997);
    }
    return WavFile{.channels = 2,
                   .rate = MaxSoundFileRate,
                   .blockAlign = 6,
                   .bits = 24,
                   .data = std::move(data)}
        .Bytes();
}

TEST(SoundInputs, EndQuicklyInLittleMemoryWithARefusalOrTheRightLength) {
    const std::string pastTheFile =
        UnreadableSoundText("the chunk at byte 36 runs past the end of the file");
    const Bounded cases[] = {
        // 127 bytes: "fmt " then a "LIST" chunk of nearly 4 GB; the library looped on it.
        {"list past the end",
         [] { return WithChunkRunningPastTheEnd(FormatOnly(1, 3, 24), "LIST", 0xFFFFFF00, 83); },
         pastTheFile},
        // What the fuzzer found: the same behind other format tags, which the check lets
        // through for the library to read.
        {"a-law, list past the end",
         [] { return WithChunkRunningPastTheEnd(FormatOnly(6, 2, 8), "LIST", 0xFFFFFFFF, 60); },
         pastTheFile},
        {"float, list past the end",
         [] { return WithChunkRunningPastTheEnd(FormatOnly(3, 4, 32), "LIST", 0x7FFFFFFF, 60); },
         pastTheFile},
        {"a list's item past the list",
         [] {
             WavFile wav = Wide24(Pattern(30));
             wav.moreChunks = {
                 Chunk{"LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 0xFF, 0xFF, 0, 0}}};
             return wav.Bytes();
         },
         UnreadableSoundText("the chunk at byte 48 runs past the end of its list")},
        {"sample data cut short",
         [] {
             WavFile wav = Wide24(Pattern(30));
             wav.dataSize = 3000;
             return wav.Bytes();
         },
         "samples 10"},
        {"vorbis at 369 MHz", [] { return VorbisAtRate(369000000); }, BadSampleRateText},
        {"vorbis at 2^31-1", [] { return VorbisAtRate(0x7FFFFFFF); }, BadSampleRateText},
        {"aiff at an infinite rate",
         [] {
             return testing::Aiff16(1, {1, 2, 3}, {0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0});
         },
         BadSampleRateText},
        {"aiff at 0",
         [] {
             return testing::Aiff16(1, {1, 2, 3}, Bytes(10, 0));
         },
         BadSampleRateText},
        {"65 channels",
         [] {
             return WavFile{.channels = 65, .blockAlign = 195, .bits = 24, .data = Bytes(195 * 4)}
                 .Bytes();
         },
         UnreadableSoundText("it has 65 channels, more than 64")},
        {"the longest at the highest rate", LongestAtTheHighestRate, "samples 64000"},
    };
    for (const Bounded& c : cases) {
        const testing::ProcessResult run = testing::RunForked(
            [&] {
                std::cout << Outcome(c.build()) << std::flush;
                return 0;
            },
            {.timeLimit = std::chrono::seconds(60)});
        EXPECT_FALSE(run.timedOut) << c.name;
        EXPECT_EQ(run.status, 0) << c.name << run.err;
        EXPECT_EQ(run.out, c.expected) << c.name;
        EXPECT_LT(run.peakKilobytes, PeakKilobytesAllowed) << c.name;
    }
}

} // namespace
} // namespace quorvel
