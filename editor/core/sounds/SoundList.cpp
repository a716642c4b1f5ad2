// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundList.h"

#include "common/TextRoutines.h"
#include "editor/core/BodyCheck.h"
#include "editor/core/sounds/SoundRow.h"

#include <algorithm>

namespace quorvel {

// Turns a set's sounds into the rows of the Sound Manager's list. SoundRowsOf collects them
// category by category from CategoryRows, where they are already sorted by text, and for a chosen
// column sorts them once more by keys that KeyOf takes from the sound, not from the row's text.
// Each row carries the index of its sound, so no sorting or filtering breaks the link to the list
// of sounds. Both sorts are stable, and the order of equal rows rests on that.
std::string SoundCategoryOf(const DescriptionIndex& descriptions, const TSound& sound) {
    const auto index = static_cast<std::size_t>(descriptions.Sound(sound.EntryName));
    const std::vector<DescriptionRecord>& records = descriptions.Data().SoundDescs;
    // A negative index becomes a huge one in the cast above, so this one test covers both ends.
    // The empty text it yields equals no category letter, which leaves the sound out of every
    // list.
    return index < records.size() ? records[index].DescCategory() : std::string();
}

bool SoundRowBefore(const std::string& a, const std::string& b) {
    // Letters are compared folded, and a text that is the beginning of another comes first: "Door"
    // stands before "door 2". "Door" and "door" are equal, neither before the other, as
    // std::stable_sort requires of ties.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return LowerLetter(x) < LowerLetter(y);
    });
}

namespace {

// The rows of one category in the list's own order.
std::vector<SoundListRow> CategoryRows(const std::vector<TSound>& sounds,
                                       const DescriptionIndex& descriptions, std::size_t category,
                                       const ListFilter& filter) {
    // The whole category text must equal this one letter. A category beyond the six throws from
    // at(), so SoundCategoryAll must be split up by the caller, as SoundRowsOf does.
    const std::string letter(1, SoundCategoryLetters.at(category));
    std::vector<SoundListRow> rows;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (SoundCategoryOf(descriptions, sounds[i]) == letter &&
            filter.Matches(sounds[i].EntryName, SoundDescriptionOf(descriptions, sounds[i]))) {
            rows.push_back({SoundRowText(descriptions, sounds[i]), i});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const SoundListRow& a, const SoundListRow& b) {
        return SoundRowBefore(a.text, b.text);
    });
    return rows;
}

// Ends an "All" row in the Category column with the caption of `own`.
void AppendCategoryColumn(std::string& text, std::size_t own) {
    // Behind the Packed column, which a plain sound's row leaves out.
    const auto columns = std::count(text.begin(), text.end(), '\t') + 1;
    // Pads the row up to the Category column, number 5 counted from 0. A row with three tabs has
    // four columns and gets one tab here and one before the caption, which then stands behind the
    // fifth tab; a row with four tabs needs no padding. The max keeps a longer row from turning a
    // negative count into a huge size.
    text.append(
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, SoundColumnCategory - columns)), '\t');
    text += '\t' + CaptionWithoutMnemonic(SoundCategoryCaptions.at(own));
}

// What a row is sorted by in `column`.
struct SoundSortKey {
    std::string text; // folded description or name
    double seconds = 0;
    int marks = 0; // 0 none, 1 damaged, 2 replaced: the order of the Rep column
    bool packed = false;
    std::size_t category = 0;
};

// Builds the key once per row, so the comparisons need not look up or fold anything; the text is
// filled only for the two columns that sort by it.
SoundSortKey KeyOf(const TSound& sound, const DescriptionIndex& descriptions, int column,
                   std::size_t category) {
    SoundSortKey key;
    key.category = category;
    if (column == SoundColumnDescription) {
        key.text = FoldLatin1Case(SoundDescriptionOf(descriptions, sound));
    } else if (column == SoundColumnName) {
        key.text = FoldLatin1Case(sound.EntryName);
    }
    // Length is weighed by rate: 22,050 samples are 2 s at 11,025 but 1 s at 22,050. A rate of 0
    // counts as no length, which avoids the division.
    key.seconds = sound.Rate > 0 ? static_cast<double>(sound.Header.Length) / sound.Rate : 0;
    // A replacement outranks damage, so a sound that has both sorts as replaced.
    key.marks = sound.ReplacementData ? 2 : ShowsDamaged(sound) ? 1 : 0;
    key.packed = sound.Packed();
    return key;
}

// Strictly less in each column, so equal keys give false both ways round. A column not named here
// orders nothing and leaves the rows as they came.
bool KeyLess(const SoundSortKey& a, const SoundSortKey& b, int column) {
    switch (column) {
    case SoundColumnDescription:
    case SoundColumnName:
        return a.text < b.text;
    case SoundColumnLength:
        return a.seconds < b.seconds;
    case SoundColumnMarks:
        return a.marks < b.marks;
    case SoundColumnPacked:
        return a.packed < b.packed;
    case SoundColumnCategory:
        return a.category < b.category;
    default:
        return false;
    }
}

} // namespace

std::string SoundListRowText(const DescriptionIndex& descriptions, const TSound& sound,
                             std::size_t category) {
    std::string text = SoundRowText(descriptions, sound);
    if (category == SoundCategoryAll) {
        const std::string own = SoundCategoryOf(descriptions, sound);
        const auto* letter =
            std::find_if(SoundCategoryLetters.begin(), SoundCategoryLetters.end(),
                         [&own](char each) { return own == std::string(1, each); });
        // "All" lists only the sounds of the six categories; any other has no column to fill.
        if (letter != SoundCategoryLetters.end()) {
            AppendCategoryColumn(text,
                                 static_cast<std::size_t>(letter - SoundCategoryLetters.begin()));
        }
    }
    return text;
}

std::vector<SoundListRow> SoundRowsOf(const std::vector<TSound>& sounds,
                                      const DescriptionIndex& descriptions, std::size_t category,
                                      const ListFilter& filter, ListSort sort) {
    const bool all = category == SoundCategoryAll;
    // An inclusive range: 0 to 5 for "All", and the same number twice for one category, so the
    // loop runs once.
    const std::size_t first = all ? 0 : category;
    const std::size_t last = all ? SoundCategoryLetters.size() - 1 : category;
    std::vector<std::pair<SoundSortKey, SoundListRow>> keyed;
    for (std::size_t each = first; each <= last; ++each) {
        for (SoundListRow& row : CategoryRows(sounds, descriptions, each, filter)) {
            if (all) {
                // Added after CategoryRows has sorted, so the caption plays no part in the order.
                AppendCategoryColumn(row.text, each);
            }
            // std::move only casts here; the row is emptied when the pair is built, after KeyOf
            // has used row.sound.
            keyed.emplace_back(KeyOf(sounds[row.sound], descriptions, sort.column, each),
                               std::move(row));
        }
    }
    if (sort.Sorted()) {
        std::stable_sort(keyed.begin(), keyed.end(), [&sort](const auto& a, const auto& b) {
            // Descending swaps the arguments instead of reversing the result: lengths 1, 2, 2
            // become 2, 2, 1 with the two equal rows still in their earlier order.
            return sort.descending ? KeyLess(b.first, a.first, sort.column)
                                   : KeyLess(a.first, b.first, sort.column);
        });
    }
    std::vector<SoundListRow> rows;
    rows.reserve(keyed.size());
    for (auto& [key, row] : keyed) {
        rows.push_back(std::move(row));
    }
    return rows;
}

SoundButtonStates SoundButtonStatesFor(std::size_t rowCount) {
    // Only the presence of rows counts: a packed sound leaves Play and Save... enabled, and
    // ConversionRefusal supplies the text that refuses them.
    const bool any = rowCount > 0;
    return {any, any, any};
}

std::optional<std::string> ConversionRefusal(const TSound& sound) {
    if (sound.Packed()) {
        return PackedSoundText(sound);
    }
    return std::nullopt;
}

std::string SoundExportFileName(const TSound& sound) {
    return sound.EntryName + ".wav";
}

} // namespace quorvel
