// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/HogFile.h"

#include <algorithm>
#include <span>

namespace quorvel {

// Walks the entries of a HOG archive in file order and hands each header, with at most leadSize
// bytes of its data, to visit. The remaining data is stepped over by the size in the header, not
// read. The result tells how the walk ended and at which offset: that of the entry where it
// stopped or was cut short, or the file's size when complete.
HogFileWalk WalkHogFile(const BinaryFile& file, std::size_t leadSize,
                        const std::function<bool(const HogFileEntry&)>& visit) {
    const std::int64_t size = file.Size();
    const auto signatureSize = std::ssize(formats::HogSignature);
    const std::vector<std::uint8_t> start =
        file.ReadAt(0, static_cast<std::size_t>(std::min(size, signatureSize)));
    if (!formats::StartsWithHogSignature(start)) {
        return {HogFileEnd::NoSignature, 0};
    }
    const auto headerSize = static_cast<std::int64_t>(formats::HogEntryHeaderSize);
    for (std::int64_t at = signatureSize; at < size;) {
        if (size - at < headerSize) {
            return {HogFileEnd::CutShort, at};
        }
        const std::int64_t dataAt = at + headerSize;
        const std::int64_t available = size - dataAt;
        const std::vector<std::uint8_t> bytes = file.ReadAt(
            at, static_cast<std::size_t>(headerSize +
                                         std::min(available, static_cast<std::int64_t>(leadSize))));
        HogFileEntry entry;
        entry.header =
            formats::HogEntryHeader::Decode(std::span(bytes).first<formats::HogEntryHeaderSize>());
        entry.headerOffset = at;
        entry.held = std::min<std::int64_t>(entry.header.size, available);
        // A short entry's read may run into the next entry, so the lead is cut to the data this
        // entry holds.
        const auto lead = std::min<std::int64_t>(entry.held, std::ssize(bytes) - headerSize);
        entry.lead.assign(bytes.begin() + headerSize, bytes.begin() + headerSize + lead);
        const bool goOn = visit(entry);
        // A truncated entry is still visited, and CutShort is reported even when visit asked to
        // stop.
        if (entry.held < entry.header.size) {
            return {HogFileEnd::CutShort, at};
        }
        if (!goOn) {
            return {HogFileEnd::Stopped, at};
        }
        at = dataAt + entry.header.size;
    }
    return {HogFileEnd::Complete, size};
}

} // namespace quorvel
