// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundRow.h"

#include "common/TextRoutines.h"
#include "editor/core/BodyCheck.h"
#include "formats/wav/SoundWav.h"

#include <cmath>

namespace quorvel {

// IntToTextZero supplies at least three digits, so one always stands before the point. 100
// hundredths give "100", padded to " 100", and come out as "  1.00"; 1234 give "12.34".
std::string SoundLengthText(std::int32_t length) {
    // The double divisor keeps the fraction that an integer division would drop before the
    // rounding.
    const auto hundredths =
        static_cast<std::int32_t>(std::lround(length / double{GameSampleRate} * 100.0));
    std::string digits = IntToTextZero(hundredths, 3);
    if (digits.size() < 4) {
        digits.insert(0, 4 - digits.size(), ' ');
    }
    // A padded digit gets a second space here, since one digit is as wide as two spaces in the
    // list's font.
    std::string text = digits[0] == ' ' ? " " : "";
    text += digits.substr(0, digits.size() - 2) + "." + RightText(digits, 2);
    return text;
}

std::string SoundRowText(const std::string& description, const TSound& sound) {
    std::string row = description + "\t" + SoundLengthText(sound.Header.Length) + "\t";
    row += sound.EntryName + "\t";
    // The replacement is tested first, so a replaced sound shows "R" whatever the state of its
    // body in the file.
    if (sound.ReplacementData) {
        row += "R";
    } else if (ShowsDamaged(sound)) {
        row += DamagedMark;
    }
    if (sound.Packed()) {
        row += "\tP";
    }
    return row;
}

std::string SoundDescriptionOf(const DescriptionIndex& descriptions, const TSound& sound) {
    // A negative index would turn into a huge one here and fail the bounds check below, which
    // yields an empty description.
    const auto index = static_cast<std::size_t>(descriptions.Sound(sound.EntryName));
    const std::vector<DescriptionRecord>& records = descriptions.Data().SoundDescs;
    return index < records.size() ? records[index].DescText() : std::string();
}

std::string SoundRowText(const DescriptionIndex& descriptions, const TSound& sound) {
    return SoundRowText(SoundDescriptionOf(descriptions, sound), sound);
}

} // namespace quorvel
