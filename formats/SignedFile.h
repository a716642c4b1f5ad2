// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start that the later game's files share: a 4-character signature, then an int32 version
// (the texture patch "DPOG", the sound file "DSND", the data file "HAM!").

#include "formats/InputFault.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quorvel {

// The bytes the signature and the version take.
inline constexpr std::size_t SignedFileStartSize = 8;

// The version of a file that begins with `tag`. Refused: another start ("Not a NOUN (it does not
// start with "TAG")"), a file that ends before its version ("The NOUN ends before its version").
// `noun` is how the user knows the file: "texture patch", "sound file".
Parsed<std::int32_t> SignedFileVersion(std::span<const std::uint8_t> bytes, const char (&tag)[5],
                                       const std::string& noun);

} // namespace quorvel
