#include "formats/wav/WavImport.h"

#include "common/BinaryFile.h"
#include "common/IoError.h"
#include "common/LittleEndian.h"
#include "formats/wav/SoundWav.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {

namespace {

// Reads the file front to back; skipped bytes are not read.
class WaveSource {
public:
    virtual ~WaveSource() = default;
    // Exactly into.size() bytes, else "Read beyond end of file".
    virtual void Read(std::span<std::uint8_t> into) = 0;
    virtual void Skip(std::uint32_t count) = 0;
};

class MemoryWaveSource final : public WaveSource {
public:
    explicit MemoryWaveSource(std::span<const std::uint8_t> file) : file_(file) {}
    void Read(std::span<std::uint8_t> into) override {
        if (position_ > file_.size() || file_.size() - position_ < into.size()) {
            ThrowReadBeyondEnd();
        }
        std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(position_), into.size(),
                    into.begin());
        position_ += into.size();
    }
    void Skip(std::uint32_t count) override { position_ += count; }

private:
    std::span<const std::uint8_t> file_;
    std::uint64_t position_ = 0;
};

class FileWaveSource final : public WaveSource {
public:
    explicit FileWaveSource(BinaryFile& file) : file_(file) {}
    void Read(std::span<std::uint8_t> into) override { file_.Read(into); }
    void Skip(std::uint32_t count) override { file_.Seek(file_.Position() + count); }

private:
    BinaryFile& file_;
};

// The fields the conversion uses, from the 36 bytes up to the bits-per-sample field.
struct WaveFormat {
    std::int32_t formatSize = 0;
    std::uint16_t channels = 0;
    std::int32_t rate = 0;
    std::uint16_t blockAlign = 0;
};

constexpr std::size_t FormatPartSize = 36;
constexpr std::int32_t WindowTarget = 64000;

WaveFormat ReadFormat(WaveSource& source) {
    std::vector<std::uint8_t> bytes(FormatPartSize);
    source.Read(bytes);
    WaveFormat format;
    format.formatSize = LoadI32(bytes, 16);
    format.channels = LoadU16(bytes, 22);
    format.rate = LoadI32(bytes, 24);
    format.blockAlign = LoadU16(bytes, 32);
    return format;
}

std::uint32_t ReadU32(WaveSource& source) {
    std::uint8_t bytes[4];
    source.Read(bytes);
    return LoadU32(bytes, 0);
}

// Behind the format chunk: the data chunk, or one other chunk and then the data chunk, whose
// identifier is taken without a look. Returns the data size.
std::int32_t SkipToData(WaveSource& source, const WaveFormat& format) {
    if (format.formatSize > 16) {
        source.Skip(static_cast<std::uint32_t>(format.formatSize - 16));
    }
    std::uint8_t id[4];
    source.Read(id);
    if (!HasTag(id, 0, "data")) {
        source.Skip(ReadU32(source));
        source.Read(id);
    }
    return static_cast<std::int32_t>(ReadU32(source));
}

double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

// The data, read window by window. A window holds whole frames, so that no frame straddles two.
class SampleWindows {
public:
    SampleWindows(WaveSource& source, std::int32_t dataSize, std::uint16_t blockAlign)
        : source_(source), framesPerWindow_(std::max(WindowTarget / blockAlign, 1)),
          windowBytes_(framesPerWindow_ * blockAlign), remaining_(dataSize),
          buffer_(static_cast<std::size_t>(std::min(dataSize, windowBytes_))) {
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
        return buffer_[static_cast<std::size_t>(offset)];
    }

    std::span<const std::uint8_t> Valid() const {
        return std::span(buffer_).first(static_cast<std::size_t>(valid_));
    }

    // Replaces the window by the next bytes of the data (none at its end).
    void Next() {
        valid_ = std::min(remaining_, windowBytes_);
        source_.Read(std::span(buffer_).first(static_cast<std::size_t>(valid_)));
        remaining_ -= valid_;
    }

private:
    WaveSource& source_;
    std::int32_t framesPerWindow_;
    std::int32_t windowBytes_;
    std::int32_t remaining_;
    std::vector<std::uint8_t> buffer_;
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

std::optional<std::vector<std::uint8_t>> Convert(WaveSource& source,
                                                 const WaveMessageHook& report) {
    const auto refuse = [&report](const char* text) {
        if (report) {
            report(text);
        }
        return std::nullopt;
    };
    const WaveFormat format = ReadFormat(source);
    if (format.blockAlign == 0) {
        return refuse(ZeroBlockAlignText);
    }
    if (format.rate <= 0) {
        return refuse(BadSampleRateText);
    }
    const std::int32_t dataSize = SkipToData(source, format);
    if (dataSize < 0) {
        return refuse(NegativeDataSizeText);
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

std::optional<std::vector<std::uint8_t>> ConvertWaveFile(const std::string& path,
                                                         const WaveMessageHook& report) {
    BinaryFile file = BinaryFile::OpenRead(path);
    FileWaveSource source(file);
    return Convert(source, report);
}

std::optional<std::vector<std::uint8_t>> ConvertWave(std::span<const std::uint8_t> file,
                                                     const WaveMessageHook& report) {
    MemoryWaveSource source(file);
    return Convert(source, report);
}

} // namespace quorvel
