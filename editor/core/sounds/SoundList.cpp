// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundList.h"

#include "common/TextRoutines.h"
#include "editor/core/sounds/SoundRow.h"

#include <algorithm>

namespace quorvel {

std::string SoundCategoryOf(const DescriptionIndex& descriptions, const TSound& sound) {
    const auto index = static_cast<std::size_t>(descriptions.Sound(sound.EntryName));
    const std::vector<DescriptionRecord>& records = descriptions.Data().SoundDescs;
    return index < records.size() ? records[index].DescCategory() : std::string();
}

bool SoundRowBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return LowerLetter(x) < LowerLetter(y);
    });
}

std::vector<SoundListRow> SoundRowsOf(const std::vector<TSound>& sounds,
                                      const DescriptionIndex& descriptions, std::size_t category,
                                      const ListFilter& filter) {
    if (category == SoundCategoryAll) {
        std::vector<SoundListRow> all;
        for (std::size_t each = 0; each < SoundCategoryLetters.size(); ++each) {
            const std::vector<SoundListRow> rows = SoundRowsOf(sounds, descriptions, each, filter);
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }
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

SoundButtonStates SoundButtonStatesFor(std::size_t rowCount) {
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
