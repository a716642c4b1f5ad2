// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Sound Manager shows and allows, decided without a widget: the categories of its radio
// group, the rows of one category in list order, which buttons a list enables, and which sounds
// Play and Save... refuse.

#include "editor/core/DescriptionIndex.h"
#include "editor/core/ListFilter.h"
#include "editor/core/ListSort.h"
#include "editor/core/ResourceSet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// The category letter of each item of the radio group: Weapons, Enemies, Voices, Effects, Doors,
// Other.
inline constexpr std::array<char, 6> SoundCategoryLetters{'W', 'E', 'V', 'F', 'D', '?'};
inline constexpr std::array<const char*, 6> SoundCategoryCaptions{"&Weapons", "&Enemies", "&Voices",
                                                                  "E&ffects", "D&oors",   "O&ther"};

// The item after the six categories: every category at once, one after the other in the order of
// the items, each sorted as its own list is.
inline constexpr std::size_t SoundCategoryAll = SoundCategoryLetters.size();

// Tab stops of the list, in dialog units: Length, Name, Rep, Packed and (in "All") Category
// columns behind the description.
inline constexpr std::array<std::int16_t, 5> SoundListTabStops{128, 160, 200, 248, 280};
inline constexpr std::array<const char*, 6> SoundListColumnTitles{
    "Description", "Length", "Name", "Rep", "Packed", "Category"};

// The category text of the sound's description record; a name without a record of its own takes
// record 0's.
std::string SoundCategoryOf(const DescriptionIndex& descriptions, const TSound& sound);

// One row of the list: its text and the index of its sound in the SoundList.
struct SoundListRow {
    std::string text;
    std::size_t sound = 0;

    friend bool operator==(const SoundListRow&, const SoundListRow&) = default;
};

// The columns of the list, as ListSort counts them; the category is shown in "All" only.
enum SoundColumn {
    SoundColumnDescription,
    SoundColumnLength, // by seconds
    SoundColumnName,
    SoundColumnMarks, // replaced, then damaged
    SoundColumnPacked,
    SoundColumnCategory,
    SoundColumnCount
};

// The rows of the category (an index into SoundCategoryLetters, or SoundCategoryAll), sorted by
// their text without regard to case; rows of equal text keep the order of the file. Only the
// sounds whose name or description the filter matches are listed. A sort by a column orders them
// by it instead, rows that compare equal in the order above (descending reverses the column, not
// the ties). In "All" each row ends in a column with its category's caption.
std::vector<SoundListRow> SoundRowsOf(const std::vector<TSound>& sounds,
                                      const DescriptionIndex& descriptions, std::size_t category,
                                      const ListFilter& filter = {}, ListSort sort = {});

// The text of the sound's row in the list of `category`: its SoundRowText, which "All" ends in the
// Category column with the caption of the sound's own category. Whatever sets a row's text again
// (a replacement, a revert, an undo) takes it from here, so the column stays.
std::string SoundListRowText(const DescriptionIndex& descriptions, const TSound& sound,
                             std::size_t category);

// The list's order: true when `a` comes before `b`.
bool SoundRowBefore(const std::string& a, const std::string& b);

// Play, Save... and Replace... act on the selected row, so they need one.
struct SoundButtonStates {
    bool play = false;
    bool save = false;
    bool replace = false;

    friend bool operator==(const SoundButtonStates&, const SoundButtonStates&) = default;
};
SoundButtonStates SoundButtonStatesFor(std::size_t rowCount);

// Play and Save... convert the stored samples, which a packed sound does not have in a form they
// can read: the text that refuses them, nothing when the sound converts. Replace... works on
// every sound.
std::optional<std::string> ConversionRefusal(const TSound& sound);

// The file name the export proposes: the entry name with ".wav".
std::string SoundExportFileName(const TSound& sound);

} // namespace quorvel
