#include "formats/wav/WavImport.h"

#include "common/ByteReader.h"
#include "formats/wav/SoundWav.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

// The data, read window by window. A window holds whole frames, so that no frame straddles two.
class SampleWindows {
public:
    SampleWindows(ByteReader& source, std::int32_t dataSize, std::uint16_t blockAlign)
        : source_(source), framesPerWindow_(std::max(WindowTarget / blockAlign, 1)),
          windowBytes_(framesPerWindow_ * blockAlign), remaining_(dataSize), window_() {
        Next();
    }

    std::int32_t WindowBytes() const { return windowBytes_; }
    std::int32_t FramesPerWindow() const { return framesPerWindow_; }
    bool Exhausted() const { return valid_ == 0 && remaining_ == 0; }

    // The byte at `offset` of the window, or nothing when the data read does not reach it.
    std::optional<std::uint8_t> At(std::int64_t offset) const {
        if (offset < 0 || offset >= valid_) {
            return std::nullopt;
        }
        return window_[static_cast<std::size_t>(offset)];
    }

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

// Nearest-frame resampling of the first channel; samples beyond the data are silent.
void Resample(SampleWindows& windows, const WaveFormat& format, std::vector<std::uint8_t>& out) {
    const bool wide = std::int32_t{format.channels} * 2 == format.blockAlign;
    const double step = format.rate / double{GameSampleRate};
    double position = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int64_t frameStart =
            static_cast<std::int64_t>(RoundHalfEven(position)) * format.blockAlign;
        if (const auto byte = windows.At(wide ? frameStart + 1 : frameStart)) {
            out[i] = wide ? static_cast<std::uint8_t>(*byte + 0x80) : *byte;
        }
        position += step;
        if (i + 1 == out.size()) {
            break;
        }
        while (static_cast<std::int64_t>(RoundHalfEven(position)) * format.blockAlign >=
                   windows.WindowBytes() &&
               !windows.Exhausted()) {
            windows.Next();
            position -= windows.FramesPerWindow();
        }
    }
}

Parsed<std::vector<std::uint8_t>> Convert(ByteReader& source) {
    const WaveFormat format = ReadFormat(source);
    if (format.blockAlign == 0) {
        return InputFault{ZeroBlockAlignText};
    }
    if (format.rate <= 0) {
        return InputFault{BadSampleRateText};
    }
    const std::int32_t dataSize = SkipToData(source, format);
    if (dataSize < 0) {
        return InputFault{NegativeDataSizeText};
    }
    SampleWindows windows(source, dataSize, format.blockAlign);
    const std::int32_t frames = dataSize / format.blockAlign;
    const double exact = frames * (double{GameSampleRate} / format.rate);
    const auto count = static_cast<std::size_t>(
        std::min(RoundHalfEven(exact), static_cast<double>(MaxImportedSamples)));
    std::vector<std::uint8_t> out(count, SilentSample);
    if (format.rate == GameSampleRate && format.blockAlign <= 1) {
        const std::span<const std::uint8_t> data = windows.Valid();
        std::copy_n(data.begin(), std::min(out.size(), data.size()), out.begin());
    } else {
        Resample(windows, format, out);
    }
    return out;
}

} // namespace

Parsed<std::vector<std::uint8_t>> ConvertWave(std::span<const std::uint8_t> file) {
    ByteReader source(file);
    return Convert(source);
}

} // namespace quorvel
