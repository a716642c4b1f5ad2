// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/WavImport.h"

#include "common/ByteReader.h"
#include "formats/wav/SoundResample.h"

#include <algorithm>

namespace quorvel {

namespace {

// The fields the conversion uses, from the 36 bytes up to the bits-per-sample field.
struct WaveFormat {
    std::int32_t formatSize = 0;
    std::uint16_t channels = 0;
    std::int32_t rate = 0;
    std::uint16_t blockAlign = 0;
};

constexpr std::size_t FormatPartSize = 36;
constexpr std::int32_t WindowTarget = 64000;

WaveFormat ReadFormat(ByteReader& source) {
    ByteReader part(source.Take(FormatPartSize));
    WaveFormat format;
    part.Seek(16);
    format.formatSize = part.I32();
    part.Skip(2);
    format.channels = part.U16();
    format.rate = part.I32();
    part.Skip(4);
    format.blockAlign = part.U16();
    return format;
}

// Behind the format chunk: the data chunk, or one other chunk and then the data chunk, whose
// identifier is taken without a look. Returns the data size.
std::int32_t SkipToData(ByteReader& source, const WaveFormat& format) {
    if (format.formatSize > 16) {
        source.Skip(static_cast<std::uint32_t>(format.formatSize - 16));
    }
    if (!source.Tag("data")) {
        source.Skip(source.U32());
        source.Skip(4);
    }
    return source.I32();
}

// The data, read window by window. A window holds whole frames, so that no frame straddles two.
class SampleWindows {
public:
    SampleWindows(ByteReader& source, std::int32_t dataSize, std::uint16_t blockAlign)
        : source_(source), framesPerWindow_(std::max(WindowTarget / blockAlign, 1)),
          windowBytes_(framesPerWindow_ * blockAlign), remaining_(dataSize), window_() {
        Next();
    }

    bool Exhausted() const { return valid_ == 0 && remaining_ == 0; }

    std::span<const std::uint8_t> Valid() const { return window_; }

    // Replaces the window by the next bytes of the data (none at its end).
    void Next() {
        valid_ = std::min(remaining_, windowBytes_);
        window_ = source_.Take(static_cast<std::size_t>(valid_));
        remaining_ -= valid_;
    }

private:
    ByteReader& source_;
    std::int32_t framesPerWindow_;
    std::int32_t windowBytes_;
    std::int32_t remaining_;
    std::span<const std::uint8_t> window_;
    std::int32_t valid_ = 0;
};

// The first channel of the first `frames` frames in full scale: an 8-bit sample (unsigned) as
// (u - 128) / 128, a 16-bit one (block alignment = 2 x channels) as s / 32,768, so that its high
// byte is what the game's sample keeps. Windows are read only as far as the frames reach.
std::vector<double> FirstChannel(SampleWindows& windows, const WaveFormat& format,
                                 std::int64_t frames) {
    const bool wide = std::int32_t{format.channels} * 2 == format.blockAlign;
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(frames));
    for (;;) {
        const std::span<const std::uint8_t> window = windows.Valid();
        for (std::size_t at = 0;
             at + (wide ? 1 : 0) < window.size() && static_cast<std::int64_t>(out.size()) < frames;
             at += format.blockAlign) {
            out.push_back(wide ? static_cast<std::int16_t>(window[at] | (window[at + 1] << 8)) /
                                     32768.0
                               : (window[at] - 128) / 128.0);
        }
        if (static_cast<std::int64_t>(out.size()) >= frames || windows.Exhausted()) {
            return out;
        }
        windows.Next();
    }
}

Parsed<ConvertedSound> Convert(ByteReader& source, std::int32_t targetRate) {
    const WaveFormat format = ReadFormat(source);
    if (format.blockAlign == 0) {
        return InputFault{ZeroBlockAlignText};
    }
    if (format.rate <= 0 || format.rate > MaxSoundFileRate) {
        return InputFault{BadSampleRateText};
    }
    const std::int32_t dataSize = SkipToData(source, format);
    if (dataSize < 0) {
        return InputFault{NegativeDataSizeText};
    }
    SampleWindows windows(source, dataSize, format.blockAlign);
    const std::int32_t frames = dataSize / format.blockAlign;
    const std::size_t count = GameSampleCount(frames, format.rate, targetRate);
    const std::int64_t taken =
        std::min<std::int64_t>(frames, SourceFramesFor(count, format.rate, targetRate));
    Parsed<std::vector<std::uint8_t>> samples =
        GameSamples(FirstChannel(windows, format, taken), format.rate, count, targetRate);
    if (const InputFault* fault = samples.Fault()) {
        return *fault;
    }
    return ConvertedSound{std::move(*samples), {frames, format.rate, format.channels}};
}

} // namespace

Parsed<ConvertedSound> ConvertWaveWithSource(std::span<const std::uint8_t> file,
                                             std::int32_t targetRate) {
    ByteReader source(file);
    return Convert(source, targetRate);
}

Parsed<std::vector<std::uint8_t>> ConvertWave(std::span<const std::uint8_t> file,
                                              std::int32_t targetRate) {
    return SamplesOf(ConvertWaveWithSource(file, targetRate));
}

} // namespace quorvel
