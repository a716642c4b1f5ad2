// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/SharedBodies.h"

#include "common/DataError.h"
#include "editor/core/BodyAccess.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace quorvel {

namespace {

// A body's place in the file as a half-open range: `end` is the first byte behind it, so a body of
// 10 bytes at 100 ends at 110 and does not overlap one that starts there.
struct BodyRange {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::size_t entry = 0; // bitmaps first, then sounds
};

// The size of a body in the file, or nothing when it is not there as its header says.
template <typename SizeOf> std::optional<std::int32_t> SizeInFile(SizeOf&& sizeOf) {
    try {
        return sizeOf();
    } catch (const DataError&) {
        // Only a DataError makes a body drop out; an IoError passes through to the caller of
        // SharedBodies.
        return std::nullopt;
    }
}

// Entries are numbered through both lists: with 3 bitmaps, sound 0 becomes entry 3, which Title
// turns back into a sound.
std::vector<BodyRange> RangesInFile(const ResourceSet& set) {
    BodySource source(set.PigFile(), SizeWordReads::ReadingAhead);
    std::vector<BodyRange> ranges;
    const auto add = [&](std::int32_t offset, std::optional<std::int32_t> size, std::size_t entry) {
        if (size && *size > 0) {
            const std::int64_t start = set.DataAreaStart + offset;
            ranges.push_back({start, start + *size, entry});
        }
    };
    for (std::size_t i = 0; i < set.TextureList.size(); ++i) {
        const TTexture& texture = set.TextureList[i];
        if (!texture.ReplacementData) {
            add(texture.Header.Offset,
                SizeInFile([&] { return TextureBodySize(source, set.DataAreaStart, texture); }), i);
        }
    }
    for (std::size_t i = 0; i < set.SoundList.size(); ++i) {
        const TSound& sound = set.SoundList[i];
        if (!sound.ReplacementData) {
            add(sound.Header.Offset,
                SizeInFile([&] { return SoundBodySize(source, set.DataAreaStart, sound); }),
                set.TextureList.size() + i);
        }
    }
    return ranges;
}

std::string Title(const ResourceSet& set, std::size_t entry) {
    const std::size_t bitmaps = set.TextureList.size();
    return entry < bitmaps ? EntryTitle(set.TextureList[entry])
                           : EntryTitle(set.SoundList[entry - bitmaps]);
}

} // namespace

// Sweeps the bodies by start and adds each to the open group while it starts before the furthest
// end seen so far. Overlap is thus passed along: [0, 10), [5, 20) and [15, 30) make one group,
// although the first and the last have no byte in common.
std::vector<SharedBodyGroup> SharedBodies(const ResourceSet& set) {
    std::vector<BodyRange> ranges = RangesInFile(set);
    std::sort(ranges.begin(), ranges.end(), [](const BodyRange& a, const BodyRange& b) {
        return a.start != b.start ? a.start < b.start : a.entry < b.entry;
    });
    std::vector<SharedBodyGroup> groups;
    std::vector<std::size_t> members;
    std::int64_t groupEnd = 0;
    const auto close = [&] {
        if (members.size() > 1) {
            // The sweep gathers members by start, but the titles must come out in directory order.
            std::sort(members.begin(), members.end());
            SharedBodyGroup& group = groups.emplace_back();
            for (const std::size_t entry : members) {
                group.push_back(Title(set, entry));
            }
        }
        members.clear();
    };
    for (const BodyRange& range : ranges) {
        if (!members.empty() && range.start >= groupEnd) {
            close();
        }
        // The furthest end counts, not the latest one: after [0, 100) and [10, 20), a body at 50
        // still overlaps the first.
        groupEnd = members.empty() ? range.end : std::max(groupEnd, range.end);
        members.push_back(range.entry);
    }
    // The loop closes a group only when a later body starts behind it, so the last one is closed
    // here. With no bodies at all this adds nothing.
    close();
    return groups;
}

// Two names are shown even when `named` is 0 or 1, provided the group has them. Four entries with
// `named` 2 give "A, B and 2 more share one body".
std::string SharedBodyText(const SharedBodyGroup& group, std::size_t named) {
    const std::size_t shown = std::min(group.size(), std::max<std::size_t>(named, 2));
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) {
            // The last name gets its "and" only when the whole group is shown; otherwise the "and"
            // belongs to the count behind the names.
            text += i + 1 == shown && shown == group.size() ? " and " : ", ";
        }
        text += group[i];
    }
    if (shown < group.size()) {
        text += " and " + std::to_string(group.size() - shown) + " more";
    }
    return text + " share one body";
}

std::string SharedBodiesNotice(const std::string& path, const std::vector<SharedBodyGroup>& shared,
                               std::size_t groups) {
    std::string text = "Entries of " + path + " share bodies in the file:";
    for (std::size_t i = 0; i < std::min(shared.size(), groups); ++i) {
        text += "\r" + SharedBodyText(shared[i], 6);
    }
    if (shared.size() > groups) {
        const std::size_t more = shared.size() - groups;
        text += "\r(and " + std::to_string(more) + (more == 1 ? " more group)" : " more groups)");
    }
    return text + "\rA save writes a body that entries share whole once; an export writes it for "
                  "each entry.";
}

} // namespace quorvel
