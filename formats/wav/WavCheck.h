#pragma once
// The acceptance test for a WAV file that the user picks to replace a sound.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace quorvel {

// Receives a message's text; the window shows it in an information box with OK and Help.
using WaveMessageHook = std::function<void(const std::string& text)>;

inline constexpr const char* NotPCMWaveText = "WAV files must be in standard PCM format.";

// The test on a whole file in memory. A file that starts with "RIFF", "WAVE" at 8 and "fmt " at
// 12 passes with the format tag 1 (PCM), or with another tag the audio library reads (float,
// extensible); else false after NotPCMWaveText. Any other file passes when the library reads it
// (a WAV with its format chunk further on, AIFF, FLAC, Ogg Vorbis), else false, silently, as for
// a file shorter than 44 bytes.
bool IsPCMWave(std::span<const std::uint8_t> file, const WaveMessageHook& report);

} // namespace quorvel
