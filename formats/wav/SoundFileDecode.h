// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound files read through the audio library from memory: every common WAV (8/16/24/32-bit
// integer, 32/64-bit float, extensible headers, chunks in any order) and what else the library
// reads (AIFF, FLAC, Ogg Vorbis).

#include "formats/InputFault.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// The refusal of a file the audio library cannot read, with the reason.
std::string UnreadableSoundText(const std::string& reason);

// The first channel of a sound at the file's own rate, in the library's full scale (-1 to 1;
// integer samples exactly, floating-point ones as stored).
struct FirstChannel {
    std::int32_t rate = 0;
    std::vector<double> samples;
    std::int32_t channels = 0;   // of the file
    std::int64_t fileFrames = 0; // the file's whole length, as the library tells it
};

// What the library says of a file before any sample is decoded.
struct SoundShape {
    std::int32_t rate = 0;     // at least 1
    std::int32_t channels = 0; // at least 1
};

// True when the library recognises the bytes as a sound file it can read, and for a WAV or AIFF
// file whose chunks CheckSoundChunks refuses (without the library: DecodeFirstChannel then
// refuses it with the reason).
bool IsReadableSoundFile(std::span<const std::uint8_t> file);

// How many frames the caller takes of a sound of that shape, or the fault that refuses it.
using FramesNeeded = std::function<Parsed<std::int64_t>(const SoundShape&)>;

// The first channel, decoded no further than the caller needs; or the fault: CheckSoundChunks's,
// framesNeeded's, or UnreadableSoundText with the library's reason (or why the library cannot be
// used).
Parsed<FirstChannel> DecodeFirstChannel(std::span<const std::uint8_t> file,
                                        const FramesNeeded& framesNeeded);

} // namespace quorvel
