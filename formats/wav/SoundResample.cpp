// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/SoundResample.h"

#include "formats/wav/LoadedLibrary.h"
#include "formats/wav/SoundWav.h"
#include "formats/wav/WavImport.h"

#include <algorithm>
#include <cmath>
#include <soxr.h>
#include <string>

namespace quorvel {

namespace {

// The resampler's filter reaches this many output periods ahead of the sample it makes (its
// half length at the high quality below is about 40).
constexpr std::int64_t FilterReach = 256;

struct Resampler {
    decltype(&soxr_oneshot) oneshot = nullptr;
    decltype(&soxr_io_spec) ioSpec = nullptr;
    decltype(&soxr_quality_spec) qualitySpec = nullptr;
    decltype(&soxr_runtime_spec) runtimeSpec = nullptr;
    std::string failure; // why the library cannot be used; empty when it can
};

const Resampler& Library() {
    static const Resampler library = [] {
        LoadedLibrary loaded(QUORVEL_RESAMPLER_LIBRARY, "the resampling library");
        Resampler bound;
        loaded.Bind("soxr_oneshot", bound.oneshot);
        loaded.Bind("soxr_io_spec", bound.ioSpec);
        loaded.Bind("soxr_quality_spec", bound.qualitySpec);
        loaded.Bind("soxr_runtime_spec", bound.runtimeSpec);
        bound.failure = loaded.Failure();
        return bound;
    }();
    return library;
}

// A sample in full scale as 8-bit unsigned: the high byte of floor(x * 128) as a signed 8-bit
// value, with the sign bit inverted. Beyond full scale is clipped; a NaN is silence.
std::uint8_t EightBitUnsigned(double sample) {
    if (std::isnan(sample)) {
        return SilentSample;
    }
    const double high = std::clamp(std::floor(sample * 128.0), -128.0, 127.0);
    return static_cast<std::uint8_t>(static_cast<int>(high) + 0x80);
}

Parsed<std::vector<double>> Resampled(std::span<const double> source, std::int32_t rate,
                                      std::size_t count, std::int32_t targetRate) {
    if (source.empty() || count == 0) {
        return std::vector<double>{};
    }
    const Resampler& soxr = Library();
    if (!soxr.failure.empty()) {
        return InputFault{UnresampledSoundText(soxr.failure)};
    }
    const soxr_io_spec_t io = soxr.ioSpec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    // High quality: 20-bit precision, linear phase, the pass band flat to 91% of the new Nyquist
    // frequency and everything from that frequency on stopped; far beyond what 8 bits can show.
    const soxr_quality_spec_t quality = soxr.qualitySpec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr.runtimeSpec(1);
    std::vector<double> out(count);
    std::size_t used = 0;
    std::size_t made = 0;
    if (const soxr_error_t error =
            soxr.oneshot(rate, targetRate, 1, source.data(), source.size(), &used, out.data(),
                         out.size(), &made, &io, &quality, &runtime)) {
        return InputFault{UnresampledSoundText(error)};
    }
    out.resize(made);
    return out;
}

} // namespace

std::size_t MaxSamplesAt(std::int32_t targetRate) {
    return static_cast<std::size_t>(std::int64_t{MaxImportedSamples} * targetRate / GameSampleRate);
}

std::size_t GameSampleCount(std::int64_t frames, std::int32_t rate, std::int32_t targetRate) {
    const double exact = static_cast<double>(frames) * (static_cast<double>(targetRate) / rate);
    return static_cast<std::size_t>(
        std::min(std::nearbyint(exact), static_cast<double>(MaxSamplesAt(targetRate))));
}

std::int64_t SourceFramesFor(std::size_t count, std::int32_t rate, std::int32_t targetRate) {
    if (rate == targetRate) {
        return static_cast<std::int64_t>(count);
    }
    return (static_cast<std::int64_t>(count) + FilterReach) * rate / targetRate + 1;
}

std::string UnresampledSoundText(const std::string& reason) {
    return "This sound file cannot be resampled (" + reason + ") and cannot be imported.";
}

Parsed<std::vector<std::uint8_t>> GameSamples(std::span<const double> firstChannel,
                                              std::int32_t rate, std::size_t count,
                                              std::int32_t targetRate) {
    Parsed<std::vector<double>> converted = std::vector<double>{};
    if (rate != targetRate) {
        converted = Resampled(firstChannel, rate, count, targetRate);
        if (const InputFault* fault = converted.Fault()) {
            return *fault;
        }
        firstChannel = *converted;
    }
    std::vector<std::uint8_t> out(count, SilentSample);
    for (std::size_t i = 0; i < std::min(count, firstChannel.size()); ++i) {
        out[i] = EightBitUnsigned(firstChannel[i]);
    }
    return out;
}

} // namespace quorvel
