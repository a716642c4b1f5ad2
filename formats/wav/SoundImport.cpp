// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/SoundImport.h"

#include "common/ByteReader.h"
#include "formats/wav/SoundFileDecode.h"
#include "formats/wav/SoundResample.h"
#include "formats/wav/WavCheck.h"

#include <algorithm>
#include <string>

namespace quorvel {

namespace {

constexpr std::size_t FormatFieldsEnd = 36; // the 12-byte RIFF header and 24 bytes of "fmt "

bool TagAt(std::span<const std::uint8_t> file, std::size_t at, const char (&tag)[5]) {
    if (file.size() < at + 4) {
        return false;
    }
    ByteReader in(file);
    in.Seek(at);
    return in.Tag(tag);
}

std::uint32_t U32At(std::span<const std::uint8_t> file, std::size_t at) {
    ByteReader in(file);
    in.Seek(at);
    return in.U32();
}

std::uint16_t U16At(std::span<const std::uint8_t> file, std::size_t at) {
    ByteReader in(file);
    in.Seek(at);
    return in.U16();
}

// True for the files ConvertWave reads correctly, and for those whose faults it names (a
// header or chunk cut short): 8- or 16-bit PCM whose data chunk lies behind the format chunk or
// behind one other chunk. ConvertWave does not compare the identifier behind that one chunk, so a
// second chunk there (as "fact" then "LIST") goes to the library instead.
bool ConvertWaveReadsIt(std::span<const std::uint8_t> file) {
    if (file.size() < FormatFieldsEnd || !TagAt(file, 0, "RIFF") || !TagAt(file, 8, "WAVE") ||
        !TagAt(file, 12, "fmt ") || U16At(file, 20) != 1) {
        return false;
    }
    const std::uint16_t bits = U16At(file, 34);
    if (bits != 8 && bits != 16) {
        return false;
    }
    const auto formatSize = static_cast<std::int32_t>(U32At(file, 16));
    const std::uint64_t first =
        FormatFieldsEnd + (formatSize > 16 ? static_cast<std::uint64_t>(formatSize - 16) : 0);
    if (first + 8 > file.size() || TagAt(file, static_cast<std::size_t>(first), "data")) {
        return true;
    }
    const std::uint64_t second = first + 8 + U32At(file, static_cast<std::size_t>(first + 4));
    return second + 4 > file.size() || TagAt(file, static_cast<std::size_t>(second), "data");
}

// The frames that 64,000 output samples are made from, or the refusal of a shape whose decoding
// would cost more than the output is worth.
Parsed<std::int64_t> FramesForLongestSound(const SoundShape& shape, std::int32_t targetRate) {
    if (shape.rate > MaxSoundFileRate) {
        return InputFault{BadSampleRateText};
    }
    if (shape.channels > MaxSoundFileChannels) {
        return InputFault{UnreadableSoundText("it has " + std::to_string(shape.channels) +
                                              " channels, more than " +
                                              std::to_string(MaxSoundFileChannels))};
    }
    return SourceFramesFor(MaxSamplesAt(targetRate), shape.rate, targetRate);
}

} // namespace

Parsed<ConvertedSound> ConvertSoundFileWithSource(std::span<const std::uint8_t> file,
                                                  std::int32_t targetRate) {
    if (ConvertWaveReadsIt(file)) {
        return ConvertWaveWithSource(file, targetRate);
    }
    const Parsed<FirstChannel> decoded =
        DecodeFirstChannel(file, [targetRate](const SoundShape& shape) {
            return FramesForLongestSound(shape, targetRate);
        });
    if (const InputFault* fault = decoded.Fault()) {
        return *fault;
    }
    const auto frames = static_cast<std::int64_t>(decoded->samples.size());
    Parsed<std::vector<std::uint8_t>> samples =
        GameSamples(decoded->samples, decoded->rate,
                    GameSampleCount(frames, decoded->rate, targetRate), targetRate);
    if (const InputFault* fault = samples.Fault()) {
        return *fault;
    }
    // The decoding stops where the output needs no more; the library knows the whole length.
    return ConvertedSound{
        std::move(*samples),
        {std::max(frames, decoded->fileFrames), decoded->rate, decoded->channels}};
}

Parsed<std::vector<std::uint8_t>> ConvertSoundFile(std::span<const std::uint8_t> file,
                                                   std::int32_t targetRate) {
    return SamplesOf(ConvertSoundFileWithSource(file, targetRate));
}

Parsed<ConvertedSound> ImportSoundFile(std::span<const std::uint8_t> file,
                                       std::int32_t targetRate) {
    if (const Checked wave = IsPCMWave(file); !wave) {
        const InputFault& fault = *wave.Fault();
        return fault.Silent() ? InputFault{NotRiffWaveText} : fault;
    }
    return ConvertSoundFileWithSource(file, targetRate);
}

} // namespace quorvel
