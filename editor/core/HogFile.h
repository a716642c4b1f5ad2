// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A HOG archive on disk walked by its entries' headers with positioned reads: an archive may hold
// hundreds of megabytes, of which a reader of its palette or of its levels' signatures needs a
// few bytes an entry.

#include "common/BinaryFile.h"
#include "formats/hog/Hog.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quorvel {

struct HogFileEntry {
    formats::HogEntryHeader header;
    std::int64_t headerOffset = 0;
    std::int64_t held = 0;          // the bytes of its data the file holds: less when cut short
    std::vector<std::uint8_t> lead; // the first of them, as many as the walk was asked for
};

enum class HogFileEnd {
    NoSignature, // the file does not start with "DHF"
    Complete,    // the last entry ended exactly at the end of the file
    Stopped,     // the visitor asked to stop
    CutShort,    // the file ends inside an entry's header or data
};

struct HogFileWalk {
    HogFileEnd end = HogFileEnd::Complete;
    std::int64_t endOffset = 0; // where the entry the end of the file cuts begins
};

// Reads each entry's header with up to `leadSize` bytes of its data in one read and gives it to
// `visit`, which returns false to stop. An entry whose data the end of the file cuts is visited
// too (held below its size) and ends the walk; a header the end cuts ends it unvisited.
HogFileWalk WalkHogFile(const BinaryFile& file, std::size_t leadSize,
                        const std::function<bool(const HogFileEntry&)>& visit);

} // namespace quorvel
