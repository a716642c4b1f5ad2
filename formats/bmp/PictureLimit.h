// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The largest picture the import reads. A picture is fitted to at most 4095 x 4095 pixels, so
// nothing larger than a photograph needs to be read; a header that declares more is refused before
// a pixel is read or allocated, so a small file cannot cost gigabytes.

#include "formats/InputFault.h"

#include <cstdint>
#include <optional>

namespace quorvel {

inline constexpr std::int64_t MaxPictureSide = 16'384;
inline constexpr std::int64_t MaxPicturePixels = 64'000'000;

// Nothing for a picture of width x height pixels that the import reads; else the fault that names
// its size: "Bitmap too large: 46000 x 46000 pixels; accepted are pictures of at most 16,384
// pixels a side and 64,000,000 pixels in all".
std::optional<InputFault> PictureSizeFault(std::int64_t width, std::int64_t height);

} // namespace quorvel
