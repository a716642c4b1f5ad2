// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The human-editable source of the description tables (editor/data/descriptions.txt): the
// sections "[sounds]" and "[bitmaps]", one "NAME CATEGORY DESCRIPTION" record per line, "*" for
// record 0, and in [bitmaps] exactly eight prefixes written "NAME*". The parser checks everything
// the data file's layout and look-ups rely on and names the line of the first fault.

#include "editor/core/ProgramData.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::tools {

inline constexpr std::string_view BitmapCategoryLetters = "IWCFTRE?";
inline constexpr std::string_view SoundCategoryLetters = "WEVFD?";
inline constexpr int PrefixRecordCount = 8;

// "<source>:<line>: <what is wrong>".
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DescriptionTables {
    std::vector<DescriptionRecord> SoundDescs; // record 0, then the whole names in source order
    std::vector<DescriptionRecord>
        BitmapDescs; // record 0, the eight prefixes, then the whole names
};

DescriptionTables ParseDescriptionSource(std::string_view text, const std::string& sourceName);

} // namespace quorvel::tools
