// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout of a resource file written anew, and the writer of a whole one in memory.
//
// A new file is the leading bytes of a version 1.4 file (none for version 1.0), the directory,
// then every body back to back in list order, bitmaps first: each header's Offset is the sum of
// the sizes of the bodies before it. The leading bytes are carried as they are, but for their
// first word, which is the directory's offset and so their own size. The later game's file has no
// leading bytes and no sounds: its directory, then the bitmap bodies, which end at the end of the
// file.

#include "formats/pig/PigDirectory.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// The Offsets of bodies laid back to back in list order, one after the other.
class PackedOffsets {
public:
    // The Offset of the next body, `size` bytes long. Throws DataError "The resource file would
    // grow beyond 2 GB" when it does not fit a header's int32.
    std::int32_t Next(std::int32_t size);

private:
    std::int64_t next_ = 0;
};

// A resource file to be written whole: every header with its body, in list order. The headers
// are written as given, but for their Offsets; nothing checks that a body is what its header
// says.
struct PigFileContents {
    HeaderLayout Layout = HeaderLayout::FirstGame;
    std::vector<std::uint8_t> Leading; // none: version 1.0; else at least 10,000 bytes
    std::vector<BitmapHeader> Bitmaps;
    std::vector<std::vector<std::uint8_t>> BitmapBodies; // one per bitmap header
    std::vector<SoundHeader> Sounds;
    std::vector<std::vector<std::uint8_t>> SoundBodies; // one per sound header
};

// The directory of the file: at the leading bytes' end, each header's Offset that of its body in
// list order (PackedOffsets). Throws std::invalid_argument for leading bytes of 1 to 9,999 bytes
// (the file would read as another version) or beyond 2 GB, and for a body list whose length is not
// its header list's, or for leading bytes or sounds in the later game's file; DataError for bodies
// beyond 2 GB.
PigDirectory LayOutPigFile(const PigFileContents& contents);

// The bytes before the data area: `leading` with its first word set to the directory's offset,
// then the directory. Throws std::invalid_argument unless the directory's offset is the leading
// bytes' size.
std::vector<std::uint8_t> EncodePigFileStart(std::span<const std::uint8_t> leading,
                                             const PigDirectory& directory);

// The whole file: EncodePigFileStart of LayOutPigFile, then the bodies in list order.
std::vector<std::uint8_t> EncodePigFile(const PigFileContents& contents);

} // namespace quorvel
