// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A counted table of sounds as the later game stores them, in its sound files and in the sound
// area of its version 2 data file: int32 count, count 20-byte sound headers (the resource file's
// sound header: 8-byte name, int32 sample count, int32 data length, int32 offset counted from the
// end of the headers), then the bodies, unsigned 8-bit mono samples.

#include "formats/InputFault.h"
#include "formats/pig/PigFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

struct StoredSound {
    SoundHeader Header; // as read; the writer sets Offset
    std::vector<std::uint8_t> Body;

    friend bool operator==(const StoredSound&, const StoredSound&) = default;
};

// The sounds of the table at the start of `bytes` (the table's bodies may end before its end).
// `what` names the holder in a refusal ("The sound file", "The game data file's sound area").
// Refused: a count that is negative or whose headers do not fit, a body (SoundHeader::StoredSize
// bytes at its offset) not wholly inside `bytes`.
Parsed<std::vector<StoredSound>> ReadSoundTable(std::span<const std::uint8_t> bytes,
                                                const std::string& what);

// The table's bytes: the headers as given but for their offsets, the bodies back to back in list
// order. Throws std::invalid_argument for a body whose size is not its header's StoredSize, and
// DataError "The sound table would grow beyond 2 GB" when an offset does not fit an int32.
std::vector<std::uint8_t> EncodeSoundTable(std::span<const StoredSound> sounds);

} // namespace quorvel
