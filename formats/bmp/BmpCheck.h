// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The acceptance test for a BMP file that the user picks to replace a bitmap: a Windows BMP with
// an info header of 40, 52, 56, 108 or 124 bytes; 1, 4, 8, 16, 24 or 32 bits per pixel,
// uncompressed, RLE8 (8 bits), RLE4 (4 bits) or with bit fields (16 and 32 bits).

#include "formats/InputFault.h"

#include <cstdint>
#include <span>

namespace quorvel {

inline constexpr const char* BitmapTypeSizeErrorText =
    "This file is not a Windows bitmap (type/size error)";
inline constexpr const char* BitmapOs2ErrorText =
    "This file is an OS/2 bitmap, which is not supported; accepted are Windows bitmaps (info "
    "header of 40, 108 or 124 bytes) and PNG files";
inline constexpr const char* BitmapHeaderErrorText =
    "This file has an unknown bitmap header; accepted are Windows bitmaps (info header of 40, "
    "108 or 124 bytes) and PNG files";
inline constexpr const char* BitmapCompressedErrorText =
    "This bitmap's compression (JPEG, PNG or another) is not supported; accepted are "
    "uncompressed bitmaps, RLE8, RLE4 and bit fields";
inline constexpr const char* BitmapBppErrorText =
    "This bitmap's bits per pixel do not fit its compression; accepted are 1, 4, 8 or 24 bits "
    "uncompressed, 16 or 32 bits uncompressed or with bit fields, 8 bits RLE8 and 4 bits RLE4";

// What a caller tells of IsWindowsBMP's silent refusal, a file too short for a bitmap's headers.
inline constexpr const char* ShortBitmapFileText = "This file is not a Windows bitmap (too short)";

// The test on a whole file in memory. A file shorter than 54 bytes is refused with a silent
// fault (ShortBitmapFileText); the first failing test gives its text: the type is not "BM" or the
// file-size field is neither the length nor half of it (BitmapTypeSizeErrorText), the info header
// is an OS/2 one (12 or 64 bytes) or of another unknown size, the compression is none of the
// accepted, or the bit count does not fit the compression.
Checked IsWindowsBMP(std::span<const std::uint8_t> file);

} // namespace quorvel
