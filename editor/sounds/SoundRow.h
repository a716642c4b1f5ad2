#pragma once
// The row of a sound in the Sound Manager's list: description, length in seconds, name, and "R"
// for a sound that holds a replacement, separated by tabs.

#include "editor/resfile/ResourceSet.h"

#include <cstdint>
#include <string>

namespace quorvel {

// The Length column: the length in hundredths of a second as at least four characters, the
// point before the last two digits: "  1.00", "  0.05", " 12.34", " 10.88"; from 100 seconds
// on every digit before the point stays ("123.45").
std::string SoundLengthText(std::int32_t length);

// `description` is the DescText of the sound's description record.
std::string SoundRowText(const std::string& description, const TSound& sound);

} // namespace quorvel
