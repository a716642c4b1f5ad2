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

// The test on a whole file in memory: false, silently, for a file shorter than 44 bytes or one
// that does not start with "RIFF", "WAVE" at 8 and "fmt " at 12; false after NotPCMWaveText when
// the format tag is not 1 (PCM).
bool IsPCMWave(std::span<const std::uint8_t> file, const WaveMessageHook& report);

} // namespace quorvel
