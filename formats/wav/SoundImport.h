// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Converts a sound file that passed IsPCMWave into the samples of a game sound: 8-bit unsigned
// mono at 11,025 per second, at most 64,000 of them.
//
// An 8- or 16-bit PCM WAV whose data chunk lies where ConvertWave looks for it (right behind the
// format chunk, or behind one other chunk) goes through ConvertWave, with its faults. Every other
// file is decoded by the audio library (24/32-bit integer, float, extensible headers, chunks
// anywhere, AIFF, FLAC, Ogg Vorbis): its first channel, no further than the output needs, then
// the same length rule and conversion (GameSamples) at its rate.

#include "formats/InputFault.h"
#include "formats/wav/SoundWav.h"
#include "formats/wav/WavImport.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// The most channels a sound file read through the library may have: the library decodes all of
// them, so their number bounds the work as the rate does.
inline constexpr std::int32_t MaxSoundFileChannels = 64;

// The samples, or a fault: ConvertWave's, DecodeFirstChannel's, BadSampleRateText for a rate
// above MaxSoundFileRate, or UnreadableSoundText for more than MaxSoundFileChannels channels
// (all of these before a sample is decoded), or GameSamples's. At `targetRate` in place of
// 11,025: the later game's 22,050 sound file.
Parsed<std::vector<std::uint8_t>> ConvertSoundFile(std::span<const std::uint8_t> file,
                                                   std::int32_t targetRate = GameSampleRate);
// The same, with what the samples were made from.
Parsed<ConvertedSound> ConvertSoundFileWithSource(std::span<const std::uint8_t> file,
                                                  std::int32_t targetRate = GameSampleRate);

// What a file that IsPCMWave refuses without a text of its own is told (it is no sound file at
// all: a text file, a picture, a file too short for a WAV header).
inline constexpr const char* NotRiffWaveText =
    "This file is not a RIFF WAVE file with its format chunk first";

// The import of a chosen sound file: IsPCMWave, then ConvertSoundFileWithSource; a refusal
// always has a text (NotRiffWaveText for IsPCMWave's silent one).
Parsed<ConvertedSound> ImportSoundFile(std::span<const std::uint8_t> file,
                                       std::int32_t targetRate = GameSampleRate);

} // namespace quorvel
