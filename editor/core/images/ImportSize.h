// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of the import dialog's four number fields and the sizes a replacement may take.

#include "editor/core/ResourceSet.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

// What a number field holds for its text: the number clamped into min..max; text that is no
// number (an empty field included) reads as min.
std::int32_t SpinValueFromText(const std::string& text, std::int32_t min, std::int32_t max);

// Why the resource file cannot hold `target` replaced by a picture `width` pixels wide, or
// nothing when it can. Its header keeps a width in one byte (0..255), and 320 only as the frame
// byte 0x80, which a frame of an animation needs for its frame number.
std::optional<std::string> RefusedImportWidthText(std::int32_t width, const TTexture& target);

} // namespace quorvel
