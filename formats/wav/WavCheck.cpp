// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/WavCheck.h"

#include "common/ByteReader.h"
#include "formats/wav/SoundFileDecode.h"

namespace quorvel {

namespace {

// Sorts files for import: a RIFF WAVE file with its format chunk first and format tag 1 passes on
// its header alone, and IsReadableSoundFile decides on the others that are long enough.
constexpr std::size_t ShortestWave = 44;

} // namespace

Checked IsPCMWave(std::span<const std::uint8_t> file) {
    if (file.size() < ShortestWave) {
        return InputFault{};
    }
    ByteReader in(file);
    const bool riff = in.Tag("RIFF");
    in.Skip(4);
    const bool wave = in.Tag("WAVE");
    if (!riff || !wave || !in.Tag("fmt ")) {
        return IsReadableSoundFile(file) ? Checked(Passed{}) : Checked(InputFault{});
    }
    in.Skip(4);
    // Tag 1 passes without asking the library.
    if (in.U16() != 1 && !IsReadableSoundFile(file)) {
        return InputFault{NotPCMWaveText};
    }
    return Passed{};
}

} // namespace quorvel
