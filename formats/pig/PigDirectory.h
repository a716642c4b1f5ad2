// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directory of a first-game resource file as a value, read from and written to its bytes.
//
// At DirectoryOffset (0 for version 1.0, X for version 1.4): BitmapCount (int32), SoundCount
// (int32), BitmapCount 17-byte bitmap headers, SoundCount 20-byte sound headers. The data area
// follows the last sound header and runs to the end of the file; every Offset counts from its
// start. Real files have their bodies back to back in directory order, but nothing here relies
// on that: a header may point anywhere.
//
// The later game's directory: "PPIG", int32 version 2, int32 BitmapCount, BitmapCount 18-byte
// bitmap headers, no sounds; the data area begins behind the last header (12 + 18 x BitmapCount).

#include "formats/InputFault.h"
#include "formats/pig/PigFormat.h"
#include "formats/pig/PigIdentity.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

struct PigDirectory {
    HeaderLayout Layout = HeaderLayout::FirstGame;
    std::int32_t DirectoryOffset = 0;  // 0 for version 1.0 and the later game; else the leading
                                       // bytes' size
    std::vector<BitmapHeader> Bitmaps; // directory order
    std::vector<SoundHeader> Sounds;   // directory order

    // The directory's bytes in the file: the counts (the later game's signature, version and
    // count) and every header.
    std::int64_t Size() const;
    // DirectoryOffset + Size(), in 64 bits: where the bodies' Offsets count from.
    std::int64_t DataAreaStart() const;

    friend bool operator==(const PigDirectory&, const PigDirectory&) = default;
};

// The bytes of the headers behind the counts of an accepted file: 17 x BitmapCount + 20 x
// SoundCount (the later game's 18 x BitmapCount). A negative count is refused with "List index
// out of bounds", the text users have always seen for it.
Parsed<std::size_t> DirectoryHeadersSize(const PigIdentity& identity);

// Where the headers of an accepted file begin: behind its counts.
std::int64_t DirectoryHeadersStart(const PigIdentity& identity);

// The directory of an accepted file from `headers`, the DirectoryHeadersSize bytes behind its
// counts (whose size the caller has taken: a negative count is std::invalid_argument here). Throws
// DataError "Read beyond end of file" when fewer are given.
PigDirectory ReadPigDirectory(const PigIdentity& identity, std::span<const std::uint8_t> headers);

// The directory's bytes as stored at its offset, for one write. std::invalid_argument for a
// later game's directory with sounds.
std::vector<std::uint8_t> EncodePigDirectory(const PigDirectory& directory);

} // namespace quorvel
