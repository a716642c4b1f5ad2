// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/PigIdentity.h"

#include "common/ByteReader.h"

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

// Tells what kind of resource file is at hand from two short stretches of bytes and the file's
// size; nothing here reads the file itself. A caller first gives the leading bytes to
// DirectoryOffsetOf to learn where the counts lie, then hands both stretches to IdentifyPig. That
// runs the first game's test and turns to the later game's only after a refusal and a matching
// signature; without the match, the first refusal stands.
constexpr std::size_t WordSize = 4;

// The acceptance test alone; the later game's signature is looked at only for a file it refuses,
// so that a file it accepts is read as it always was.
PigIdentity AcceptanceTest(std::span<const std::uint8_t> leading,
                           std::span<const std::uint8_t> counts, std::int64_t fileSize) {
    PigIdentity identity;
    if (fileSize < MinPigFileSize || leading.size() < WordSize) {
        identity.Refusal = PigRefusal::TooShort;
        return identity;
    }
    identity.DirectoryOffset = DirectoryOffsetOf(leading);
    // Summed in 64 bits, as an offset near 2147483647 plus the counts' size would overflow an
    // int32. The size of `counts` is checked as well, because the reader below takes its words
    // from there.
    if (std::int64_t{identity.DirectoryOffset} + std::int64_t{DirectoryCountsSize} > fileSize ||
        counts.size() < DirectoryCountsSize) {
        identity.Refusal = PigRefusal::CountsOutside;
        return identity;
    }
    ByteReader reader(counts);
    identity.BitmapCount = reader.I32();
    identity.SoundCount = reader.I32();
    if (identity.BitmapCount > MaxBitmapCount) {
        identity.Refusal = PigRefusal::TooManyBitmaps;
    } else if (identity.SoundCount > MaxSoundCount) {
        identity.Refusal = PigRefusal::TooManySounds;
    } else {
        // DirectoryOffsetOf gives 0 or at least 10000, so 0 can only mean version 1.0.
        identity.Kind = identity.DirectoryOffset == 0 ? PigKind::Version10 : PigKind::Version14;
    }
    return identity;
}

// The later game's file: signature, version, count, and every header inside the file.
PigIdentity LaterGameTest(std::span<const std::uint8_t> leading, std::int64_t fileSize) {
    PigIdentity identity;
    identity.Kind = PigKind::LaterGame;
    if (leading.size() < LaterDirectoryStartSize ||
        fileSize < std::int64_t{LaterDirectoryStartSize}) {
        identity.Refusal = PigRefusal::TooShort;
        return identity;
    }
    ByteReader reader(leading.subspan(WordSize));
    identity.Version = reader.I32();
    identity.BitmapCount = reader.I32();
    if (identity.Version != LaterGameVersion) {
        identity.Refusal = PigRefusal::UnknownVersion;
    } else if (identity.BitmapCount < 0 ||
               std::int64_t{LaterDirectoryStartSize} +
                       std::int64_t{LaterBitmapHeaderSize} * identity.BitmapCount >
                   fileSize) {
        // With 18-byte headers, a count of 2 needs 12 + 18 x 2 = 48 bytes.
        identity.Refusal = PigRefusal::HeadersOutside;
    }
    return identity;
}

} // namespace

std::int32_t DirectoryOffsetOf(std::span<const std::uint8_t> leading) {
    if (leading.size() < WordSize) {
        return 0;
    }
    const std::int32_t firstWord = ByteReader(leading).I32();
    // A first word of 9999, or a negative one, gives 0; 10000 gives 10000.
    return firstWord < Version14Threshold ? 0 : firstWord;
}

PigIdentity IdentifyPig(std::span<const std::uint8_t> leading, std::span<const std::uint8_t> counts,
                        std::int64_t fileSize) {
    PigIdentity identity = AcceptanceTest(leading, counts, fileSize);
    // The size has to be tested before the comparison, which reads four bytes of `leading`.
    if (!identity.Accepted() && leading.size() >= WordSize &&
        std::equal(LaterGameSignature.begin(), LaterGameSignature.end(), leading.begin())) {
        return LaterGameTest(leading, fileSize);
    }
    return identity;
}

} // namespace quorvel
