// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file is, told from the few bytes an open looks at before it reads anything else.
//
// A resource file of the first game begins with a little-endian int32 X. Below 10000 (signed) the
// file is version 1.0 and X is the bitmap count of its directory at offset 0; from 10000 on it is
// version 1.4 and X is the offset of its directory, the bytes before which belong to no entry. The
// directory begins with its two counts, BitmapCount and SoundCount (int32 each).
//
// The acceptance test: the file is at least 25 bytes long, both counts lie inside it, and they are
// at most 4000 bitmaps and 400 sounds. Signed: a negative count passes here and fails the read of
// the directory (PigDirectory.h). Whether headers and bodies fit is not looked at.
//
// A file that fails that test and begins with the signature "PPIG" is the later game's: int32
// version, then int32 BitmapCount, its bitmaps' 18-byte headers at byte 12 and no sounds. Only
// version 2 is read; its count must be 0 or more and all its headers lie inside the file. (A
// "PPIG" file could pass the first game's test only by being over 1.2 GB long, as the signature
// reads as a version 1.4 directory offset that large: the first game's test goes first, so that
// every file it accepts is read as it always was.)

#include "formats/pig/PigFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel {

enum class PigKind {
    Version10,        // the directory at offset 0
    Version14,        // the directory at the offset the first word gives
    LaterGame,        // the later game's resource file; refused unless Refusal is None
    NotAResourceFile, // Refusal says why
};

// Why the acceptance test refused a file.
enum class PigRefusal {
    None,
    TooShort,       // fewer than 25 bytes
    CountsOutside,  // the directory's counts would lie beyond the file's end
    TooManyBitmaps, // more than 4000
    TooManySounds,  // more than 400
    // The later game's only:
    UnknownVersion, // a version other than 2
    HeadersOutside, // a negative count, or headers beyond the file's end (TooShort: no count)
};

struct PigIdentity {
    PigKind Kind = PigKind::NotAResourceFile;
    PigRefusal Refusal = PigRefusal::None;
    std::int32_t DirectoryOffset = 0; // where the counts lie: 0 for version 1.0 and the later game
    std::int32_t Version = 0;         // the later game's version word, as stored
    std::int32_t BitmapCount = 0;     // as stored; the first game's negative ones pass the test
    std::int32_t SoundCount = 0;

    // A resource file this version reads.
    bool Accepted() const {
        return Refusal == PigRefusal::None &&
               (Kind == PigKind::Version10 || Kind == PigKind::Version14 ||
                Kind == PigKind::LaterGame);
    }
};

inline constexpr std::int32_t Version14Threshold = 10000;
inline constexpr std::int32_t MaxBitmapCount = 4000;
inline constexpr std::int32_t MaxSoundCount = 400;
inline constexpr std::int64_t MinPigFileSize = 25;
inline constexpr std::array<std::uint8_t, 4> LaterGameSignature{'P', 'P', 'I', 'G'};
inline constexpr std::int32_t LaterGameVersion = 2;
// The later game's signature, version and count in front of its headers.
inline constexpr std::size_t LaterDirectoryStartSize = 12;
// The bytes identification reads at each of its two places: the file's start (the later game's
// signature, version and count) and the first game's counts.
inline constexpr std::size_t PigProbeSize = LaterDirectoryStartSize;

// Where the counts lie in a file that begins with `leading`: 0 for version 1.0, X for version
// 1.4; 0 when fewer than 4 bytes are given.
std::int32_t DirectoryOffsetOf(std::span<const std::uint8_t> leading);

// What a file of `fileSize` bytes is, from `leading`, its first PigProbeSize bytes (all of a
// shorter file), and `counts`, the PigProbeSize bytes at DirectoryOffsetOf(leading) (those the
// file has there; for version 1.0 the same bytes as `leading`).
PigIdentity IdentifyPig(std::span<const std::uint8_t> leading, std::span<const std::uint8_t> counts,
                        std::int64_t fileSize);

} // namespace quorvel
