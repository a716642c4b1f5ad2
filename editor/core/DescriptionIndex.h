// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The description lookups of ProgramData for many names at once: FindBitmapDesc and FindSoundDesc
// search the records one by one for each name, which a list of thousands of entries repeats
// thousands of times; this index finds the whole names by hashing and gives the same answers.
// Whoever holds the data file builds it once beside it: the managers and the CLI's lists look
// every description up through it.

#include "editor/core/ProgramData.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvel {

class DescriptionIndex {
public:
    // Refers to the records of `data`, which must outlive the index and stay unchanged.
    explicit DescriptionIndex(const ProgramData& data);
    // The same, with records of the bitmaps' own by name (the later game's, from its data file):
    // a bitmap named there is described by its own record, any other by `data`'s.
    DescriptionIndex(const ProgramData& data,
                     std::unordered_map<std::string, DescriptionRecord> ownBitmaps);

    // FindBitmapDesc(name) and FindSoundDesc(name).
    int Bitmap(const std::string& name) const;
    int Sound(const std::string& name) const;

    // The bitmap's own record, else the record Bitmap(name) names.
    const DescriptionRecord& BitmapRecord(const std::string& name) const;

    const ProgramData& Data() const { return data_; }

private:
    const ProgramData& data_;
    // The first record of each whole name: bitmaps from record 9 on, sounds from 1 on.
    std::unordered_map<std::string_view, int> bitmapNames_;
    std::unordered_map<std::string_view, int> soundNames_;
    std::unordered_map<std::string, DescriptionRecord> ownBitmaps_;
};

} // namespace quorvel
