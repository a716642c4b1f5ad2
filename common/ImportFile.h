// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The BMP or WAV file the user picks for an import, read whole for the format code, which takes
// bytes and opens no file itself.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quorvel {

// A picture the editor can take is far smaller, and so is a sound of at most 64,000 samples
// unless its data size field lies; a larger file is refused before anything is allocated.
inline constexpr std::int64_t MaxImportFileSize = std::numeric_limits<std::int32_t>::max();

// The whole file; IoError when it cannot be read, or when it is larger than MaxImportFileSize
// ("File too large: PATH").
std::vector<std::uint8_t> ReadImportFile(const std::string& path);

} // namespace quorvel
