// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row of a sound in the Sound Manager's list: description, length in seconds, name, "R" for a
// sound that holds a replacement (DamagedMark for one whose body in the file cannot be read), and
// "P" for one stored packed, separated by tabs.

#include "editor/core/DescriptionIndex.h"
#include "editor/core/ResourceSet.h"

#include <cstdint>
#include <string>

namespace quorvel {

// The Length column: the length in hundredths of a second with the point before the last two
// digits: "12.34", "10.88"; below 10 seconds two spaces in front, which line up with a digit in
// the list's font ("  1.00", "  0.05"); from 100 seconds on every digit stays ("123.45").
std::string SoundLengthText(std::int32_t length);

// `description` is the DescText of the sound's description record. The Packed column comes only
// with its mark ("...\tname\t\tP"), so the rows of plain sounds keep their text; a packed sound
// is never replaced, so its Rep column is empty.
std::string SoundRowText(const std::string& description, const TSound& sound);

// The DescText of the sound's record (record 0 for a name without one).
std::string SoundDescriptionOf(const DescriptionIndex& descriptions, const TSound& sound);

// The row with the DescText of the sound's record (record 0 for a name without one).
std::string SoundRowText(const DescriptionIndex& descriptions, const TSound& sound);

} // namespace quorvel
