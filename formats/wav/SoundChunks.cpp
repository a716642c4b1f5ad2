// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/SoundChunks.h"

#include "formats/wav/SoundFileDecode.h"
#include "formats/wav/WavImport.h"

#include <cmath>
#include <string>
#include <string_view>

namespace quorvel {

namespace {

constexpr std::size_t HeaderSize = 12; // "RIFF"/"FORM", the size, the form type
constexpr std::size_t ChunkHeaderSize = 8;
constexpr std::size_t CommonRateAt = 8; // AIFF "COMM": channels, frames, sample size, then rate
constexpr std::size_t ExtendedSize = 10;

struct Layout {
    bool bigEndian = false;
    bool aiff = false;
};

std::string_view IdAt(std::span<const std::uint8_t> file, std::size_t at) {
    return {reinterpret_cast<const char*>(file.data() + at), 4};
}

std::uint32_t SizeAt(std::span<const std::uint8_t> file, std::size_t at, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t byte = bigEndian ? i : 3 - i;
        value = (value << 8) | file[at + byte];
    }
    return value;
}

// The 80-bit IEEE extended number of an AIFF sample rate, big-endian: sign and a 15-bit exponent
// biased by 16,383, then a 64-bit mantissa with an explicit integer bit.
bool IsRateOfAtLeastOne(std::span<const std::uint8_t> extended) {
    const unsigned signAndExponent = (unsigned{extended[0]} << 8) | extended[1];
    if ((signAndExponent & 0x8000U) != 0 || signAndExponent == 0x7FFFU) {
        return false; // negative, infinite or not a number
    }
    std::uint64_t mantissa = 0;
    for (std::size_t i = 2; i < ExtendedSize; ++i) {
        mantissa = (mantissa << 8) | extended[i];
    }
    const long double value = std::ldexp(static_cast<long double>(mantissa),
                                         static_cast<int>(signAndExponent) - 16383 - 63);
    return value >= 1.0L;
}

std::string ChunkAt(std::size_t at) {
    return "the chunk at byte " + std::to_string(at);
}

bool IsSampleData(std::string_view id, const Layout& layout) {
    return id == (layout.aiff ? "SSND" : "data");
}

// The chunks from `from` to `to`; `inside` names what holds them, for a nested walk.
Checked WalkChunks(std::span<const std::uint8_t> file, const Layout& layout, std::size_t from,
                   std::size_t to, const char* inside) {
    std::size_t at = from;
    while (to - at >= ChunkHeaderSize) {
        const std::string_view id = IdAt(file, at);
        const std::uint32_t size = SizeAt(file, at + 4, layout.bigEndian);
        const std::size_t body = at + ChunkHeaderSize;
        if (size > to - body) {
            if (inside == nullptr && IsSampleData(id, layout)) {
                return Passed{};
            }
            return InputFault{UnreadableSoundText(ChunkAt(at) + " runs past the end of " +
                                                  (inside != nullptr ? inside : "the file"))};
        }
        const std::size_t end = body + size;
        if (inside == nullptr && !layout.aiff && id == "LIST" && size >= 4) {
            if (Checked list = WalkChunks(file, layout, body + 4, end, "its list"); !list) {
                return list;
            }
        }
        if (inside == nullptr && layout.aiff && id == "COMM" &&
            size >= CommonRateAt + ExtendedSize &&
            !IsRateOfAtLeastOne(file.subspan(body + CommonRateAt, ExtendedSize))) {
            return InputFault{BadSampleRateText};
        }
        // A chunk of odd size is followed by a pad byte; the last one may lack it.
        at = end + (size % 2);
        if (at > to) {
            break;
        }
    }
    return Passed{};
}

} // namespace

Checked CheckSoundChunks(std::span<const std::uint8_t> file) {
    if (file.size() < HeaderSize) {
        return Passed{};
    }
    const std::string_view container = IdAt(file, 0);
    const std::string_view form = IdAt(file, 8);
    Layout layout;
    if ((container == "RIFF" || container == "RF64") && form == "WAVE") {
        layout = Layout{.bigEndian = false, .aiff = false};
    } else if (container == "RIFX" && form == "WAVE") {
        layout = Layout{.bigEndian = true, .aiff = false};
    } else if (container == "FORM" && (form == "AIFF" || form == "AIFC")) {
        layout = Layout{.bigEndian = true, .aiff = true};
    } else {
        return Passed{};
    }
    return WalkChunks(file, layout, HeaderSize, file.size(), nullptr);
}

} // namespace quorvel
