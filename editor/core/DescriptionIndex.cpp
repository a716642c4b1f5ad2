// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/DescriptionIndex.h"

#include <algorithm>

namespace quorvel {

namespace {

// try_emplace keeps the first record of a name that several records share.
std::unordered_map<std::string_view, int>
FirstRecordOfEachName(const std::vector<DescriptionRecord>& records, std::size_t from) {
    // The keys are views of the records' names, not copies, which is why the records must neither
    // move nor change while the map is in use.
    std::unordered_map<std::string_view, int> names;
    names.reserve(records.size());
    // Positions are counted from the start of the table, not from `from`, so a found value indexes
    // the records directly.
    for (std::size_t i = from; i < records.size(); ++i) {
        names.try_emplace(records[i].DescNameView(), static_cast<int>(i));
    }
    return names;
}

} // namespace

DescriptionIndex::DescriptionIndex(const ProgramData& data)
    : data_(data),
      bitmapNames_(FirstRecordOfEachName(data.BitmapDescs, FirstWholeNameBitmapRecord)),
      soundNames_(FirstRecordOfEachName(data.SoundDescs, 1)) {}

DescriptionIndex::DescriptionIndex(const ProgramData& data,
                                   std::unordered_map<std::string, DescriptionRecord> ownBitmaps)
    : DescriptionIndex(data) {
    // The lookup maps are already built by the delegated constructor; this only adds the records
    // that BitmapRecord asks first. Bitmap() does not consult them.
    ownBitmaps_ = std::move(ownBitmaps);
}

int DescriptionIndex::Bitmap(const std::string& name) const {
    // A whole name wins over a prefix, even when a prefix record with a lower number would match
    // as well.
    if (const auto found = bitmapNames_.find(name); found != bitmapNames_.end()) {
        return found->second;
    }
    // The few prefix records are searched as FindBitmapDesc searches them.
    const int last =
        std::min(LastPrefixBitmapRecord, static_cast<int>(data_.BitmapDescs.size()) - 1);
    // The lowest matching prefix record wins. The bound is clamped to the table, so an empty one
    // gives -1 and the loop does not run.
    for (int i = 1; i <= last; ++i) {
        if (std::string_view(name).starts_with(data_.BitmapDescs[std::size_t(i)].DescNameView())) {
            return i;
        }
    }
    // Record 0 is never searched, here or for sounds, so 0 can stand for a name without a match.
    return 0;
}

int DescriptionIndex::Sound(const std::string& name) const {
    const auto found = soundNames_.find(name);
    return found != soundNames_.end() ? found->second : 0;
}

const DescriptionRecord& DescriptionIndex::BitmapRecord(const std::string& name) const {
    if (const auto own = ownBitmaps_.find(name); own != ownBitmaps_.end()) {
        return own->second;
    }
    // A name without a match yields record 0, not an error; only an empty table makes at() throw.
    return data_.BitmapDescs.at(static_cast<std::size_t>(Bitmap(name)));
}

} // namespace quorvel
