#pragma once
// Sound files read through the audio library from memory: every common WAV (8/16/24/32-bit
// integer, 32/64-bit float, extensible headers, chunks in any order) and what else the library
// reads (AIFF, FLAC, Ogg Vorbis).

#include "formats/InputFault.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace quorvel {

// The first channel of a sound as 8-bit unsigned samples at the file's own rate: each sample's
// high byte with the sign bit inverted, as the game's samples are.
struct FirstChannel {
    std::int32_t rate = 0;
    std::vector<std::uint8_t> samples;
};

// True when the library recognises the bytes as a sound file it can read.
bool IsReadableSoundFile(std::span<const std::uint8_t> file);

// How many frames the caller takes at a sample rate.
using FramesNeeded = std::function<std::int64_t(std::int32_t rate)>;

// The first channel, decoded no further than the caller needs; or a fault whose text is the
// library's reason for refusing the file, without a closing full stop (or why the library cannot
// be used). Floating-point samples beyond full scale are clipped, not wrapped.
Parsed<FirstChannel> DecodeFirstChannel(std::span<const std::uint8_t> file,
                                        const FramesNeeded& framesNeeded);

} // namespace quorvel
