#include "formats/wav/SoundResample.h"

#include "formats/wav/SoundWav.h"
#include "formats/wav/WavImport.h"

#include <algorithm>
#include <cmath>
#include <soxr.h>
#include <stdexcept>
#include <string>

namespace quorvel {

namespace {

// The resampler's filter reaches this many output periods ahead of the sample it makes (its
// half length at the high quality below is about 40).
constexpr std::int64_t FilterReach = 256;

// A sample in full scale as 8-bit unsigned: the high byte of floor(x * 128) as a signed 8-bit
// value, with the sign bit inverted. Beyond full scale is clipped; a NaN is silence.
std::uint8_t EightBitUnsigned(double sample) {
    if (std::isnan(sample)) {
        return SilentSample;
    }
    const double high = std::clamp(std::floor(sample * 128.0), -128.0, 127.0);
    return static_cast<std::uint8_t>(static_cast<int>(high) + 0x80);
}

std::vector<double> Resampled(std::span<const double> source, std::int32_t rate,
                              std::size_t count) {
    if (source.empty() || count == 0) {
        return {};
    }
    std::vector<double> out(count);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    // High quality: 20-bit precision, the pass band flat to 91% of the new Nyquist frequency
    // and everything from that frequency on stopped; far beyond what 8 bits can show.
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    std::size_t used = 0;
    std::size_t made = 0;
    if (const soxr_error_t error =
            soxr_oneshot(rate, GameSampleRate, 1, source.data(), source.size(), &used, out.data(),
                         out.size(), &made, &io, &quality, &runtime)) {
        throw std::runtime_error(std::string("sample rate conversion failed: ") + error);
    }
    out.resize(made);
    return out;
}

} // namespace

std::size_t GameSampleCount(std::int64_t frames, std::int32_t rate) {
    const double exact = static_cast<double>(frames) * (double{GameSampleRate} / rate);
    return static_cast<std::size_t>(
        std::min(std::nearbyint(exact), static_cast<double>(MaxImportedSamples)));
}

std::int64_t SourceFramesFor(std::size_t count, std::int32_t rate) {
    if (rate == GameSampleRate) {
        return static_cast<std::int64_t>(count);
    }
    return (static_cast<std::int64_t>(count) + FilterReach) * rate / GameSampleRate + 1;
}

std::vector<std::uint8_t> GameSamples(std::span<const double> firstChannel, std::int32_t rate,
                                      std::size_t count) {
    std::vector<double> converted;
    if (rate != GameSampleRate) {
        converted = Resampled(firstChannel, rate, count);
        firstChannel = converted;
    }
    std::vector<std::uint8_t> out(count, SilentSample);
    for (std::size_t i = 0; i < std::min(count, firstChannel.size()); ++i) {
        out[i] = EightBitUnsigned(firstChannel[i]);
    }
    return out;
}

} // namespace quorvel
